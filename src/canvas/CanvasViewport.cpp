/*
 * Maps between centred image coordinates and client coordinates through a scroll area whose
 * midpoint holds the image centre. Layout sizes the area from the zoom and client size and pulls
 * the scroll position back inside it, so it has to run after either changes. SetZoom does that
 * itself: it reads the anchor's image point under the old zoom, changes the zoom, lays out, then
 * scrolls so that point returns to its client position. Every scroll change goes through ScrollTo,
 * which keeps the position within 0..max.
 */
#include "CanvasViewport.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lumora {

namespace {

// AreaSide caps the zoomed side at this before comparing it with the client size, so an extreme
// zoom cannot overflow the int conversion.
constexpr int kMaxArea = 1 << 30;  // largest scroll area side

// v truncated towards zero, saturated to the int range; NaN gives 0.
int SaturatingTrunc(double v)
{
    // Needed because every comparison with NaN is false, so NaN would fall through to the int cast
    // below.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    // Within range the cast truncates towards zero: 2.7 gives 2, -2.7 gives -2.
    return int(v);
}

// 5 % per step: 1.05^steps. Far beyond the limits it overflows to infinity
// or underflows to 0, never to NaN, so the clamp below picks the right end.
double ZoomFactor(double steps)
{
    // Steps may be fractional; 2 steps gives 1.1025, taking 100 % to 110.25 %.
    return std::pow(1.05, steps);
}

// The zoom that the wheel and the up-down allow.
float ClampStepZoom(float z)
{
    // The negated tests send NaN to the upper bound, 1000.
    if (!(z < 1000.0f))
        return 1000.0f;
    if (!(z > 5.0f))
        return 5.0f;
    return z;
}

// Scroll-area side for an image side: five times the zoomed image, at least
// the client size, with the parity of the image side minus one.
int AreaSide(int32_t imageSide, int clientSide, float zoom)
{
    // The multiplication by 5 is done in 64 bits, so a large side cannot overflow. Side 400 at 50
    // % gives 1000.
    const float product = float(int64_t(imageSide) * 5) * zoom / 100.0f;
    // A NaN or negative product fails both tests and gives 0.
    const int zoomed = product >= float(kMaxArea) ? kMaxArea : product > 0.0f ? int(product) : 0;
    int area = std::max(clientSide, zoomed);
    // For side 400 the area becomes 1001 and the origin 500.5, so pixel centres at ±0.5, ±1.5 from
    // the image centre fall on whole area coordinates.
    if ((area & 1) != ((int64_t(imageSide) - 1) & 1))
        ++area;
    return area;
}

}  // namespace

float CanvasViewport::ZoomedLength(float length) const
{
    return length * m_zoom / 100.0f;
}

PointF CanvasViewport::ImageToArea(float x, float y) const
{
    return PointF{m_originX + ZoomedLength(x), m_originY + ZoomedLength(y)};
}

PointF CanvasViewport::ImageToClient(float x, float y) const
{
    const PointF area = ImageToArea(x, y);
    return PointF{area.x - float(m_scrollX), area.y - float(m_scrollY)};
}

PointF CanvasViewport::ClientToImage(float x, float y) const
{
    const float scale = m_zoom / 100.0f;
    // m_zoom is only ever 100 or a value clamped to kMinZoom and above, so the scale is never
    // zero.
    return PointF{(float(m_scrollX) + x - m_originX) / scale, (float(m_scrollY) + y - m_originY) / scale};
}

PointF CanvasViewport::ClientCentre() const
{
    return PointF{float(m_clientWidth) * 0.5f, float(m_clientHeight) * 0.5f};
}

void CanvasViewport::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void CanvasViewport::Reset()
{
    m_scrollX = 0;
    m_scrollY = 0;
    m_zoom = 100.0f;
}

void CanvasViewport::Layout(std::optional<ImageSize> image)
{
    // Without an image the area equals the client, so there is nothing to scroll.
    m_areaWidth = image ? AreaSide(image->width, m_clientWidth, m_zoom) : m_clientWidth;
    m_areaHeight = image ? AreaSide(image->height, m_clientHeight, m_zoom) : m_clientHeight;
    m_originX = float(m_areaWidth) * 0.5f;
    m_originY = float(m_areaHeight) * 0.5f;
    m_maxScrollX = std::max(m_areaWidth - m_clientWidth, 0);
    m_maxScrollY = std::max(m_areaHeight - m_clientHeight, 0);
    m_scrollX = std::min(m_scrollX, m_maxScrollX);
    m_scrollY = std::min(m_scrollY, m_maxScrollY);
}

void CanvasViewport::SetZoom(float zoom, const ZoomAnchor& anchor, ImageSize image)
{
    const PointF client = anchor.kind == ZoomAnchor::CLIENT_POINT ? anchor.point : ClientCentre();
    const PointF fixed = ClientToImage(client.x, client.y);
    // The explicit NaN test is needed because std::clamp passes NaN through unchanged.
    m_zoom = std::isnan(zoom) ? kMinZoom : std::clamp(zoom, kMinZoom, kMaxZoom);
    // Layout comes before placing because the origin and scroll range depend on the new zoom.
    Layout(image);
    if (anchor.kind == ZoomAnchor::CENTRE_IMAGE)
        CentreImage();
    else
        PlaceImagePoint(fixed, client);
}

float CanvasViewport::SteppedZoom(double steps) const
{
    return ClampStepZoom(float(double(m_zoom) * ZoomFactor(steps)));
}

float CanvasViewport::FitZoom(float extentWidth, float extentHeight) const
{
    // The 10 pixels are the two 5-pixel margins. A 1600 x 1200 extent in an 810 x 610 client gives
    // 50 % for both axes; a zero extent gives infinity and so 100 %.
    const float zx = float(std::max(m_clientWidth - 10, 0)) * 100.0f / extentWidth;
    const float zy = float(std::max(m_clientHeight - 10, 0)) * 100.0f / extentHeight;
    const float z = std::min(zx, zy);
    // NaN, or a client 10 pixels or narrower, ends up at 5 %.
    if (!(z >= 5.0f))
        return 5.0f;
    return std::min(z, 100.0f);
}

bool CanvasViewport::ScrollTo(int x, int y)
{
    const int clampedX = std::clamp(x, 0, m_maxScrollX);
    const int clampedY = std::clamp(y, 0, m_maxScrollY);
    const bool moved = clampedX != m_scrollX || clampedY != m_scrollY;
    m_scrollX = clampedX;
    m_scrollY = clampedY;
    return moved;
}

void CanvasViewport::CentreImage()
{
    // When the client is larger than the area the value is negative and ScrollTo makes it 0.
    ScrollTo((m_areaWidth - m_clientWidth) / 2, (m_areaHeight - m_clientHeight) / 2);
}

void CanvasViewport::PlaceImagePoint(PointF image, PointF client)
{
    const PointF area = ImageToArea(image.x, image.y);
    // Area point minus client point puts the image point on the client point; at high zoom the
    // float can exceed int, hence the saturation before ScrollTo clamps.
    ScrollTo(SaturatingTrunc(double(area.x - client.x)), SaturatingTrunc(double(area.y - client.y)));
}

}  // namespace lumora
