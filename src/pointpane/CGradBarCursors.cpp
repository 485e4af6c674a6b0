#include "CGradBarCursors.h"

#include <vector>

#include <QPainter>
#include <QRect>

// The pictures are pixel art on a 32 x 32 grid: black shapes with a one-pixel
// white outline, scaled without smoothing at 2x so that they stay sharp.

namespace lumora {

namespace {

constexpr int kSide = 32;

using Shape = std::vector<QRect>;

// A triangle pointing up with its tip at (x, y), rows 0 .. height - 1 below it.
void AddUpHead(Shape& s, int x, int y, int height)
{
    for (int r = 0; r < height; ++r)
        s.emplace_back(x - r, y + r, 2 * r + 1, 1);
}

// A triangle pointing left (dir -1) or right (dir 1) with its tip at (x, y).
void AddSideHead(Shape& s, int x, int y, int dir, int length)
{
    for (int c = 0; c < length; ++c)
        s.emplace_back(x - dir * c, y - c, 1, 2 * c + 1);
}

// A plus sign of arm length 3 around (x, y).
void AddPlus(Shape& s, int x, int y)
{
    s.emplace_back(x - 3, y, 7, 1);
    s.emplace_back(x, y - 3, 1, 7);
}

Shape AddShape()
{
    Shape s;
    AddUpHead(s, 10, 5, 6);
    s.emplace_back(9, 11, 3, 9);  // shaft
    AddPlus(s, 19, 17);
    return s;
}

Shape MoveShape()
{
    Shape s;
    s.emplace_back(8, 1, 1, 15);   // left bar
    s.emplace_back(10, 1, 1, 15);  // right bar
    AddSideHead(s, 1, 8, -1, 4);
    s.emplace_back(5, 8, 3, 1);    // left shaft
    AddSideHead(s, 17, 8, 1, 4);
    s.emplace_back(11, 8, 3, 1);   // right shaft
    return s;
}

Shape ShapeOf(CGradBarCursors::Kind kind)
{
    switch (kind) {
    case CGradBarCursors::ADD:
        return AddShape();
    case CGradBarCursors::COPY: {
        Shape s = MoveShape();
        AddPlus(s, 18, 19);
        return s;
    }
    default:
        return MoveShape();
    }
}

QPoint HotSpot(CGradBarCursors::Kind kind)
{
    return kind == CGradBarCursors::ADD ? QPoint(10, 5) : QPoint(9, 8);
}

int ScaleIndex(qreal devicePixelRatio) { return devicePixelRatio > 1.5 ? 1 : 0; }

}  // namespace

QPixmap CGradBarCursors::Picture(Kind kind, int scale)
{
    QPixmap pixmap(kSide * scale, kSide * scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.scale(scale, scale);
        const Shape shape = ShapeOf(kind);
        for (const QRect& r : shape)
            p.fillRect(r.adjusted(-1, -1, 1, 1), Qt::white);
        for (const QRect& r : shape)
            p.fillRect(r, Qt::black);
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

CGradBarCursors::CGradBarCursors() : m_arrow(Qt::ArrowCursor)
{
    for (Kind kind : {ADD, MOVE, COPY}) {
        const QPoint hot = HotSpot(kind);  // in logical pixels at either scale
        for (int scale : {1, 2})
            m_drawn[kind - ADD][scale - 1] = QCursor(Picture(kind, scale), hot.x(), hot.y());
    }
}

const QCursor& CGradBarCursors::For(Kind kind, qreal devicePixelRatio) const
{
    if (kind == ARROW)
        return m_arrow;
    return m_drawn[kind - ADD][ScaleIndex(devicePixelRatio)];
}

}  // namespace lumora
