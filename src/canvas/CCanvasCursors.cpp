#include "CCanvasCursors.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>

namespace lumora {

namespace {

constexpr int kCrossHot = 9;   // hot spot in x and y
constexpr int kCrossArm = 9;   // arm length from the hot spot
constexpr int kCrossGap = 2;   // free pixels around the centre dot

// Fills the pixel rectangle (x0, y0) .. (x1, y1), both inclusive.
void FillPixels(QPainter& p, int x0, int y0, int x1, int y1, const QColor& c)
{
    p.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), c);
}

// One arm pair of the cross-hair along x (horizontal) or y, with a white
// outline around black.
void DrawArms(QPainter& p, bool horizontal, const QColor& c, int grow)
{
    const int h = kCrossHot;
    const int inner = kCrossGap + 1;
    for (int sign : {-1, 1}) {
        const int a = h + sign * inner;
        const int b = h + sign * kCrossArm;
        const int lo = std::min(a, b) - grow;
        const int hi = std::max(a, b) + grow;
        if (horizontal)
            FillPixels(p, lo, h - grow, hi, h + grow, c);
        else
            FillPixels(p, h - grow, lo, h + grow, hi, c);
    }
}

}  // namespace

QPixmap CCanvasCursors::CrossHairPixmap()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    DrawArms(p, true, white, 1);
    DrawArms(p, false, white, 1);
    FillPixels(p, kCrossHot - 1, kCrossHot - 1, kCrossHot + 1, kCrossHot + 1, white);
    DrawArms(p, true, black, 0);
    DrawArms(p, false, black, 0);
    FillPixels(p, kCrossHot, kCrossHot, kCrossHot, kCrossHot, black);
    return pixmap;
}

CCanvasCursors::CCanvasCursors()
    : m_arrow(Qt::ArrowCursor),
      m_cross(CrossHairPixmap(), kCrossHot, kCrossHot),
      m_sizeNS(Qt::SizeVerCursor),
      m_sizeNESW(Qt::SizeBDiagCursor),
      m_sizeWE(Qt::SizeHorCursor),
      m_sizeNWSE(Qt::SizeFDiagCursor),
      m_move(Qt::SizeAllCursor)
{
}

const QCursor& CCanvasCursors::ForHit(int32_t hit, GradientType type) const
{
    if (hit == HIT_NONE)
        return type == Diagonal || type == Radial ? m_cross : m_arrow;
    if (hit == HIT_CENTER || hit == HIT_ANGLE || hit == HIT_POINT)
        return m_move;
    if (hit < HIT_FRAME_TOP || hit > HIT_CENTER)
        return m_arrow;
    switch ((hit - HIT_FRAME_TOP) % 4) {
    case 0:
        return m_sizeNS;    // top, bottom
    case 1:
        return m_sizeNESW;  // top-right, bottom-left
    case 2:
        return m_sizeWE;    // right, left
    default:
        return m_sizeNWSE;  // bottom-right, top-left
    }
}

}  // namespace lumora
