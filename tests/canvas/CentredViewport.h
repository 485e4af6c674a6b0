#pragma once

#include "canvas/CanvasViewport.h"

// The 400 x 400 image of the viewport tests.
inline constexpr lumora::ImageSize kImage{400, 400};

// An 800 x 600 client with kImage centred at the zoom. At 100 % the area is
// 2001 x 2001 with the origin at 1000.5, scrolled to (600, 700): client
// (x, y) shows image (x - 400.5, y - 300.5).
inline lumora::CanvasViewport CentredAt(float zoom)
{
    lumora::CanvasViewport v;
    v.SetClientSize(800, 600);
    v.Layout(kImage);
    v.SetZoom(zoom, lumora::ZoomAnchor::CentredImage(), kImage);
    return v;
}
