#pragma once

#include <cstdint>
#include <optional>

#include "model/Geometry.h"

namespace lumora {

// Side lengths of the image the scroll area is sized for.
struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What a zoom change keeps in place.
struct ZoomAnchor {
    enum Kind : int32_t {
        CLIENT_CENTRE,  // the image point at the client centre stays there
        CLIENT_POINT,   // the image point at `point` stays there
        CENTRE_IMAGE,   // the image is centred afterwards
    };
    Kind kind = CLIENT_CENTRE;
    PointF point{0.0f, 0.0f};

    static ZoomAnchor ClientCentre() { return {CLIENT_CENTRE, {0.0f, 0.0f}}; }
    static ZoomAnchor At(int x, int y) { return {CLIENT_POINT, {float(x), float(y)}}; }
    static ZoomAnchor CentredImage() { return {CENTRE_IMAGE, {0.0f, 0.0f}}; }
};

// The canvas's zoom and scroll position. The image lies centred in a scroll
// area five times the size of the zoomed image (at least the client size);
// the client shows the part of the area at the scroll position.
//
// Image coordinates are centred: (0, 0) is the middle of the image. Client
// coordinates have pixel centres on whole numbers: at 100 % the image pixel
// (i, j) is drawn on the client pixel whose centre is the pixel's centre.
class CanvasViewport {
public:
    // Typed zoom values are kept within this range, so that the scroll area
    // stays within integer range.
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 100000.0f;

    // The mapping between image and client coordinates.
    PointF ImageToClient(float x, float y) const;
    PointF ClientToImage(float x, float y) const;
    // An image distance in client pixels.
    float ZoomedLength(float length) const;
    PointF ClientCentre() const;

    void SetClientSize(int width, int height);
    // Zoom 100 %, scrolled to the top left; Layout follows.
    void Reset();
    // Sizes the scroll area for the image (none: the client size) and keeps
    // the scroll position within it.
    void Layout(std::optional<ImageSize> image);
    // The zoom clamped to the typed range, the area laid out for the image,
    // and the anchor's image point back under it.
    void SetZoom(float zoom, const ZoomAnchor& anchor, ImageSize image);
    // The zoom `steps` steps of 5 % away from the current one, within the
    // range the wheel and the up-down allow.
    float SteppedZoom(double steps) const;
    // The zoom at which an extent fits the client with a 5-pixel margin on
    // each side, within 5 % .. 100 %.
    float FitZoom(float extentWidth, float extentHeight) const;

    // Scrolls to (x, y) clamped to the scroll range; true when it moved.
    bool ScrollTo(int x, int y);
    void CentreImage();
    // Scrolls so that the image point lies on the client point, as near as
    // the scroll range allows.
    void PlaceImagePoint(PointF image, PointF client);

    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    int AreaWidth() const { return m_areaWidth; }
    int AreaHeight() const { return m_areaHeight; }
    float OriginX() const { return m_originX; }
    float OriginY() const { return m_originY; }
    int MaxScrollX() const { return m_maxScrollX; }
    int MaxScrollY() const { return m_maxScrollY; }
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    float Zoom() const { return m_zoom; }

private:
    // The scroll-area point of an image point.
    PointF ImageToArea(float x, float y) const;

    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    float m_originX = 0.0f;  // the image centre in the scroll area
    float m_originY = 0.0f;
    int m_maxScrollX = 0;
    int m_maxScrollY = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    float m_zoom = 100.0f;
};

}  // namespace lumora
