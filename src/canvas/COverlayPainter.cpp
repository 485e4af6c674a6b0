/*
 * Draws the canvas overlay in client pixel coordinates. The constructor builds the two dashed pens
 * and the three 7 x 7 handle images once. Each Draw method skips coordinates that are not finite
 * and moves pixel centres by half a pixel into QPainter coordinates. Dashed shapes go through
 * Stroke, which draws them with the light pen and then with the dark pen. Handles are placed as
 * images centred on the nearest pixel, while point handles are painted as antialiased circles.
 */
#include "COverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QPainter>

namespace lumora {

namespace {

// Odd, so the handle images have a middle pixel, 3 pixels in from each edge.
constexpr int kHandleSize = 7;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClear = 0x00000000u;

QPen DashPen(const QColor& color, qreal offset)
{
    // Both pens are translucent, with alpha 0x60.
    QPen pen(color);
    pen.setWidthF(1.0);
    // A cosmetic pen stays 1 pixel wide under any transform. Dash lengths are in pen widths, so
    // this gives 4-pixel dashes and 4-pixel gaps. An offset of 4 moves one pen's dashes into the
    // other's gaps.
    pen.setCosmetic(true);
    pen.setDashPattern({4.0, 4.0});
    pen.setDashOffset(offset);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A square with a one-pixel border of `border` around `inside`.
QImage BorderedSquare(uint32_t border, uint32_t inside)
{
    // ARGB32, so the clear pixels of the plus sign leave the picture under them visible.
    QImage image(kHandleSize, kHandleSize, QImage::Format_ARGB32);
    for (int y = 0; y < kHandleSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kHandleSize; ++x) {
            const bool edge = x == 0 || y == 0 || x == kHandleSize - 1 || y == kHandleSize - 1;
            row[x] = edge ? border : inside;
        }
    }
    return image;
}

// A black plus sign with a white outline on a transparent square.
QImage PlusSign()
{
    // K marks black pixels, W white pixels and '.' transparent ones.
    static const char* const rows[kHandleSize] = {
        "..WKW..", "..WKW..", "WWWKWWW", "KKKKKKK", "WWWKWWW", "..WKW..", "..WKW..",
    };
    QImage image(kHandleSize, kHandleSize, QImage::Format_ARGB32);
    for (int y = 0; y < kHandleSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kHandleSize; ++x)
            row[x] = rows[y][x] == 'K' ? kBlack : rows[y][x] == 'W' ? kWhite : kClear;
    }
    return image;
}

bool AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Far-away coordinates moved to a distance that the painter handles and
// that still lies outside any window.
double OnScreen(double v)
{
    // Finite values that are still huge are clamped, because a painter coordinate that large is
    // beyond what it can handle.
    return std::clamp(v, -1e8, 1e8);
}

// Client coordinates have pixel centres on whole numbers; QPainter has them
// on halves.
QPointF ToPaint(float x, float y) { return QPointF(double(x) + 0.5, double(y) + 0.5); }

QRectF ToPaint(float x, float y, float width, float height)
{
    // Only the corner is moved by half a pixel; the size is kept.
    return QRectF(ToPaint(x, y), QSizeF(width, height));
}

}  // namespace

// The light pen starts its dashes at 0 and the dark pen at 4, so they alternate. The start handle
// is white with a black border and the end handle is the reverse.
COverlayPainter::COverlayPainter()
    : m_lightPen(DashPen(QColor(255, 255, 255, 0x60), 0.0)),
      m_darkPen(DashPen(QColor(0, 0, 0, 0x60), 4.0)),
      m_startHandle(BorderedSquare(kBlack, kWhite)),
      m_endHandle(BorderedSquare(kWhite, kBlack)),
      m_centerMarker(PlusSign())
{
}

template <typename Draw>
void COverlayPainter::Stroke(QPainter& p, Draw draw) const
{
    // save and restore keep the caller's pen, brush and hints. Antialiasing is off so that 1-pixel
    // dashes land on whole pixels.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(m_lightPen);
    draw();
    p.setPen(m_darkPen);
    draw();
    p.restore();
}

void COverlayPainter::DrawRect(QPainter& p, float x, float y, float width, float height) const
{
    if (!AllFinite({x, y, width, height}))
        return;
    // On the pixels just outside the rectangle: the last one before each
    // left or top edge, the first one after each right or bottom edge.
    const double left = OnScreen(std::ceil(double(x)) - 1.0);
    const double top = OnScreen(std::ceil(double(y)) - 1.0);
    const double right = OnScreen(std::ceil(double(x) + double(width)));
    const double bottom = OnScreen(std::ceil(double(y) + double(height)));
    // Example: x 10.3, width 5: left is 10 and right is ceil(15.3) = 16, so the outline runs
    // through pixels 10 and 16 around image pixels 11–15.
    const QRectF r(left + 0.5, top + 0.5, right - left, bottom - top);
    Stroke(p, [&] { p.drawRect(r); });
}

void COverlayPainter::DrawEllipse(QPainter& p, float x, float y, float width, float height) const
{
    if (!AllFinite({x, y, width, height}))
        return;
    // Unlike DrawRect, the ellipse keeps fractional coordinates and is not clamped.
    const QRectF r = ToPaint(x, y, width, height);
    Stroke(p, [&] { p.drawEllipse(r); });
}

void COverlayPainter::DrawPointHandle(QPainter& p, float x, float y, float r, uint32_t color, bool selected) const
{
    if (!AllFinite({x, y}))
        return;
    const QPointF c = ToPaint(x, y);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A translucent colour first gets a white disc with two grey quadrants (0–90 and 180–270
    // degrees, in Qt's sixteenths of a degree), so its translucency shows.
    if ((color >> 24) != 0xFFu) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 90 * 16);
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180 * 16, 90 * 16);
    }
    // The fill with a black ring at radius r, then a white ring at r + 1, so the handle shows on
    // both dark and light pictures.
    p.setBrush(QColor::fromRgba(color));
    p.setPen(QPen(Qt::black, 1.0));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.0));
    p.drawEllipse(c, r + 1.0, r + 1.0);
    if (selected) {
        p.setPen(QPen(Qt::black, 2.0));
        p.drawEllipse(c, r + 3.0, r + 3.0);
        p.setPen(QPen(Qt::white, 1.0));
        p.drawEllipse(c, r + 4.5, r + 4.5);
    }
    p.restore();
}

void COverlayPainter::DrawLine(QPainter& p, float x1, float y1, float x2, float y2) const
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    const QLineF line(ToPaint(x1, y1), ToPaint(x2, y2));
    Stroke(p, [&] { p.drawLine(line); });
}

void COverlayPainter::DrawImage(QPainter& p, const QImage& image, float x, float y)
{
    // Images past the clamp range are skipped instead of moved, which also keeps the int
    // conversions below in range.
    if (!AllFinite({x, y}) || OnScreen(x) != double(x) || OnScreen(y) != double(y))
        return;
    const int half = kHandleSize / 2;
    // Rounds to the nearest pixel and subtracts half the handle size. Example: x 10.6 gives pixel
    // 11 and a left edge of 8.
    const QPoint topLeft(int(std::floor(x + 0.5f)) - half, int(std::floor(y + 0.5f)) - half);
    p.drawImage(topLeft, image);
}

}  // namespace lumora
