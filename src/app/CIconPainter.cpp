/*
 * Draws the toolbar's command icons and the application icon with QPainter on a 24-unit grid. Draw
 * makes a transparent square pixmap of the asked size, scales the painter so the grid fills it,
 * and calls one paint function, chosen for a command by PainterFor or fixed to PaintApp;
 * CommandIcon and AppIcon collect such pixmaps at several sizes into one QIcon. The icon functions
 * build on shared helpers (page, tile, arrow, centre dot, reset badge), each of which sets its own
 * pen and brush before it draws. The application icon's square, gradient and edge are constants
 * read by both PaintApp and AppSvg, so the pixmaps and the SVG show one picture.
 */
#include "CIconPainter.h"

#include <cmath>
#include <utility>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "CommandIds.h"

namespace lumora {

namespace {

// The palette every drawing takes its colours from; kInk is InkPen's default colour.
const QColor kInk(0x37, 0x47, 0x4F);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kFold(0xD5, 0xDC, 0xE2);
const QColor kTeal(0x4E, 0xC0, 0xBB);
const QColor kTealDark(0x23, 0x86, 0x80);
const QColor kBlue(0x2F, 0x6F, 0xC8);
const QColor kBlueDark(0x1F, 0x4F, 0x96);
const QColor kFolderBack(0xE0, 0x9E, 0x32);
const QColor kFolderFront(0xF7, 0xCB, 0x62);
const QColor kFolderEdge(0x9C, 0x6A, 0x16);
const QColor kOrange(0xE4, 0x5F, 0x2B);

// Drawings use coordinates from 0 to kGrid; Draw scales by size / kGrid, so at 48 px the factor is
// 2 and the centre (12, 12) lands on pixel (24, 24). AppSvg writes it as the SVG's width, height
// and viewBox.
constexpr qreal kGrid = 24.0;

// The application icon: a rounded square filled with a diagonal gradient.
// PaintApp draws it and AppSvg writes it, so both show the same picture.
constexpr QRectF kAppSquare(2.5, 2.5, 19.0, 19.0);
constexpr qreal kAppCornerRadius = 4.0;
constexpr qreal kAppEdgeWidth = 1.0;
constexpr QPointF kAppGradientFrom(3.0, 3.0);
constexpr QPointF kAppGradientTo(21.0, 21.0);
// Offsets ascend from 0 to 1; PaintApp sets them as gradient stops and AppSvg writes them as stop
// elements.
const std::pair<qreal, QColor> kAppStops[] = {{0.0, kPaper}, {0.55, kTeal}, {1.0, kBlue}};
const QColor& kAppEdge = kTealDark;

// Round caps and joins keep line ends and corners smooth when a drawing is shrunk to 16 or 24 px.
QPen InkPen(qreal width = 1.0, const QColor& color = kInk)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Paper at `from`, teal at `to`; beyond either end the end colour carries on, so the vector only
// sets the direction and span of the fade.
QLinearGradient StartingGradient(QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, kPaper);
    g.setColorAt(1.0, kTeal);
    return g;
}

}  // namespace

// Both pixmaps are transparent for a command PainterFor does not know, so the icon is blank rather
// than missing.
QIcon CIconPainter::CommandIcon(int32_t command)
{
    QIcon icon;
    for (int size : {24, 48})
        icon.addPixmap(CommandPixmap(command, size));
    return icon;
}

QIcon CIconPainter::AppIcon()
{
    QIcon icon;
    for (int size : kAppIconSizes)
        icon.addPixmap(AppPixmap(size));
    return icon;
}

// Each chained arg replaces the lowest-numbered placeholder still in the text, so the calls follow
// the order %1 to %13; %1 and %11 occur twice and both copies get the same value. Numbers are
// written in the shortest form, 2.5 as "2.5" and 19.0 as "19".
QString CIconPainter::AppSvg()
{
    QString stops;
    for (const auto& [offset, color] : kAppStops)
        stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>").arg(offset).arg(color.name());
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
               "<defs><linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" "
               "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">%6</linearGradient></defs>\n"
               "<rect x=\"%7\" y=\"%8\" width=\"%9\" height=\"%10\" rx=\"%11\" ry=\"%11\" fill=\"url(#fill)\" "
               "stroke=\"%12\" stroke-width=\"%13\" stroke-linejoin=\"round\"/>\n"
               "</svg>\n")
        .arg(kGrid)
        .arg(kAppGradientFrom.x())
        .arg(kAppGradientFrom.y())
        .arg(kAppGradientTo.x())
        .arg(kAppGradientTo.y())
        .arg(stops)
        .arg(kAppSquare.x())
        .arg(kAppSquare.y())
        .arg(kAppSquare.width())
        .arg(kAppSquare.height())
        .arg(kAppCornerRadius)
        .arg(kAppEdge.name())
        .arg(kAppEdgeWidth);
}

QPixmap CIconPainter::CommandPixmap(int32_t command, int size)
{
    return Draw(size, PainterFor(command));
}

QPixmap CIconPainter::AppPixmap(int size)
{
    return Draw(size, &CIconPainter::PaintApp);
}

// The transparent fill comes first so a null paint function, and whatever a drawing leaves
// uncovered, stays see-through.
QPixmap CIconPainter::Draw(int size, void (*paint)(QPainter&))
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    if (paint) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / kGrid, size / kGrid);
        paint(p);
    }
    return pixmap;
}

// Returns a pointer to one of the static paint functions, or nullptr for any other command, which
// Draw turns into a blank pixmap.
void (*CIconPainter::PainterFor(int32_t command))(QPainter&)
{
    switch (command) {
    case ID_FILE_NEW: return &CIconPainter::PaintNew;
    case ID_FILE_OPEN: return &CIconPainter::PaintOpen;
    case ID_FILE_SAVE: return &CIconPainter::PaintSave;
    case ID_EDIT_UNDO: return &CIconPainter::PaintUndo;
    case ID_EDIT_REDO: return &CIconPainter::PaintRedo;
    case ID_EDIT_COPY: return &CIconPainter::PaintCopy;
    case ID_TYPE_TOP_TO_BOTTOM: return &CIconPainter::PaintTopToBottom;
    case ID_TYPE_LEFT_TO_RIGHT: return &CIconPainter::PaintLeftToRight;
    case ID_TYPE_DIAGONAL: return &CIconPainter::PaintDiagonal;
    case ID_TYPE_RADIAL: return &CIconPainter::PaintRadial;
    case ID_SHAPE_CONIC: return &CIconPainter::PaintConic;
    case ID_SHAPE_DIAMOND: return &CIconPainter::PaintDiamond;
    case ID_SHAPE_SQUARE: return &CIconPainter::PaintSquare;
    case ID_SHAPE_SPIRAL: return &CIconPainter::PaintSpiral;
    case ID_SHAPE_FREEFORM: return &CIconPainter::PaintFreeform;
    case ID_RESET_ELLIPSE: return &CIconPainter::PaintResetEllipse;
    case ID_RESET_CENTER: return &CIconPainter::PaintResetCenter;
    default: return nullptr;
    }
}

// ---- Shared parts ----

void CIconPainter::PaintPage(QPainter& p, const QRectF& r, const QBrush& fill)
{
    // The page's top-right corner is cut off by `fold` units; the triangle drawn next fills the
    // cut in kFold and keeps the ink pen from the outline.
    const qreal fold = 4.0;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(InkPen());
    p.setBrush(fill);
    p.drawPath(page);

    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(kFold);
    p.drawPath(corner);
}

// The shaft runs from the lower right up and left, ending at x 9.5 inside the head, which spans x
// 3 to 10, so the shaft's round cap is hidden under the head. PaintRedo draws this same path
// mirrored.
void CIconPainter::PaintCurvedArrow(QPainter& p)
{
    QPainterPath shaft;
    shaft.moveTo(19.0, 19.5);
    shaft.cubicTo(19.0, 12.5, 15.5, 9.0, 9.5, 9.0);
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);

    const QPointF head[] = {{3.0, 9.0}, {10.0, 3.0}, {10.0, 15.0}};
    p.setPen(InkPen(1.0, kBlue));
    p.setBrush(kBlue);
    p.drawPolygon(head, 3);
}

void CIconPainter::PaintGradientTile(QPainter& p, const QBrush& fill)
{
    p.setPen(InkPen());
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17.0, 17.0), 2.0, 2.0);
}

// `from` and `to` must differ, because `length` is the divisor. For (12, 7) to (12, 17.5): unit
// (0, 1), normal (-1, 0), base (12, 13), head corners (8.8, 13) and (15.2, 13). The shaft stops
// half a unit past the base so its round cap ends under the head.
void CIconPainter::PaintArrow(QPainter& p, QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    const qreal headLength = 4.5;
    const qreal headHalfWidth = 3.2;
    const QPointF base = to - unit * headLength;

    p.setPen(InkPen(2.0));
    p.drawLine(from, base + unit * 0.5);
    const QPointF head[] = {to, base + normal * headHalfWidth, base - normal * headHalfWidth};
    p.setPen(InkPen(1.0));
    p.setBrush(kInk);
    p.drawPolygon(head, 3);
}

// The paper disc blanks out the icon beneath the badge so the orange mark stays readable over any
// drawing.
void CIconPainter::PaintResetBadge(QPainter& p)
{
    const QPointF centre(18.0, 18.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(centre, 5.8, 5.8);

    // Three quarters of a circle turning anticlockwise from the top, with
    // the head at the right pointing up.
    const QRectF ring(centre.x() - 3.5, centre.y() - 3.5, 7.0, 7.0);
    // arcMoveTo puts the start on the ring; without it arcTo would add a line from the path's
    // current point. The 250-degree sweep leaves the upper-right gap where the head sits.
    QPainterPath arc;
    arc.arcMoveTo(ring, 90.0);
    arc.arcTo(ring, 90.0, 250.0);
    p.setPen(QPen(kOrange, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    const QPointF head[] = {{21.5, 14.6}, {19.0, 18.6}, {24.0, 18.6}};
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(head, 3);
}

// ---- Icons ----

void CIconPainter::PaintNew(QPainter& p)
{
    // The disc's paper-coloured pen separates it from the page outline it overlaps at the lower
    // right.
    PaintPage(p, QRectF(4.5, 2.5, 14.0, 19.0), kPaper);
    p.setPen(QPen(kPaper, 1.0));
    p.setBrush(kTealDark);
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    p.setPen(QPen(kPaper, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(17.5, 14.5), QPointF(17.5, 20.5));
    p.drawLine(QPointF(14.5, 17.5), QPointF(20.5, 17.5));
}

void CIconPainter::PaintOpen(QPainter& p)
{
    const QPointF back[] = {{2.5, 4.5}, {9.5, 4.5}, {11.5, 6.5}, {19.5, 6.5}, {19.5, 19.5}, {2.5, 19.5}};
    p.setPen(InkPen(1.0, kFolderEdge));
    p.setBrush(kFolderBack);
    p.drawPolygon(back, 6);

    const QPointF front[] = {{2.5, 19.5}, {6.5, 10.5}, {22.5, 10.5}, {19.5, 19.5}};
    p.setBrush(kFolderFront);
    p.drawPolygon(front, 4);
}

void CIconPainter::PaintSave(QPainter& p)
{
    const QPointF body[] = {{3.5, 3.5}, {17.5, 3.5}, {20.5, 6.5}, {20.5, 20.5}, {3.5, 20.5}};
    p.setPen(InkPen(1.0, kBlueDark));
    p.setBrush(kBlue);
    p.drawPolygon(body, 5);

    p.setBrush(QColor(0xDD, 0xE6, 0xF0));
    p.drawRect(QRectF(7.5, 3.5, 9.0, 6.0));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueDark);
    p.drawRect(QRectF(13.0, 4.5, 2.0, 4.0));

    p.setPen(InkPen(1.0, kBlueDark));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 12.5, 11.0, 8.0));
    p.setPen(QPen(kFold, 1.0));
    p.drawLine(QPointF(8.5, 15.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
}

void CIconPainter::PaintUndo(QPainter& p)
{
    PaintCurvedArrow(p);
}

// Mirrors x to 24 - x, so the undo arrow's tip at x 3 lands at x 21 and the arrow points right.
void CIconPainter::PaintRedo(QPainter& p)
{
    p.translate(kGrid, 0.0);
    p.scale(-1.0, 1.0);
    PaintCurvedArrow(p);
}

void CIconPainter::PaintCopy(QPainter& p)
{
    PaintPage(p, QRectF(3.5, 2.5, 11.0, 14.0), kPaper);
    // Drawn second, so this page lies over the first where they overlap.
    PaintPage(p, QRectF(9.5, 7.5, 11.0, 14.0), StartingGradient({0.0, 8.0}, {0.0, 21.0}));
}

void CIconPainter::PaintTopToBottom(QPainter& p)
{
    PaintGradientTile(p, StartingGradient({0.0, 4.0}, {0.0, 20.0}));
    PaintArrow(p, {12.0, 7.0}, {12.0, 17.5});
}

void CIconPainter::PaintLeftToRight(QPainter& p)
{
    PaintGradientTile(p, StartingGradient({4.0, 0.0}, {20.0, 0.0}));
    PaintArrow(p, {6.5, 12.0}, {17.0, 12.0});
}

void CIconPainter::PaintDiagonal(QPainter& p)
{
    PaintGradientTile(p, StartingGradient({4.0, 4.0}, {20.0, 20.0}));
    PaintArrow(p, {7.5, 7.5}, {16.5, 16.5});
}

void CIconPainter::PaintRadial(QPainter& p)
{
    QRadialGradient g(QPointF(12.0, 12.0), 9.0);
    g.setColorAt(0.0, kPaper);
    g.setColorAt(1.0, kTeal);
    PaintGradientTile(p, g);
    PaintCentreDot(p);
}

void CIconPainter::PaintCentreDot(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12.0, 12.0), 1.5, 1.5);
}

void CIconPainter::PaintConic(QPainter& p)
{
    // Qt turns counter-clockwise from three o'clock: from straight up,
    // clockwise, the colours run from paper to teal.
    QConicalGradient g(QPointF(12.0, 12.0), 90.0);
    g.setColorAt(0.0, kTeal);
    g.setColorAt(1.0, kPaper);
    PaintGradientTile(p, g);
    p.setPen(InkPen(1.5));
    // The line points straight up, along the seam where the paper end meets the teal start.
    p.drawLine(QPointF(12.0, 12.0), QPointF(12.0, 4.5));
    PaintCentreDot(p);
}

// The outline shrunk towards the icon's centre in steps from teal to paper.
void CIconPainter::PaintNested(QPainter& p, const QPointF* outline, int corners)
{
    // The full-size step is not drawn; the teal tile stands for it. Step 1 scales the outline by
    // 0.75 at mix 1/3, step 2 by 0.5 at 2/3, and step 3 by 0.25 in pure paper. Each ring is
    // smaller and is drawn over the last. The diamond's corner (12, 2) becomes 12 - 10 * 0.75 =
    // 4.5 in step 1, inside the tile.
    PaintGradientTile(p, kTeal);
    const QPointF centre(12.0, 12.0);
    constexpr int kSteps = 4;
    p.setPen(Qt::NoPen);
    for (int step = 1; step < kSteps; ++step) {
        const qreal scale = 1.0 - qreal(step) / kSteps;
        QPolygonF ring;
        for (int k = 0; k < corners; ++k)
            ring << centre + (outline[k] - centre) * scale;
        const qreal mix = qreal(step) / (kSteps - 1);
        p.setBrush(QColor::fromRgbF(kTeal.redF() + (kPaper.redF() - kTeal.redF()) * mix,
                                    kTeal.greenF() + (kPaper.greenF() - kTeal.greenF()) * mix,
                                    kTeal.blueF() + (kPaper.blueF() - kTeal.blueF()) * mix));
        p.drawPolygon(ring);
    }
    PaintCentreDot(p);
}

void CIconPainter::PaintDiamond(QPainter& p)
{
    const QPointF rhombus[] = {{12.0, 2.0}, {22.0, 12.0}, {12.0, 22.0}, {2.0, 12.0}};
    PaintNested(p, rhombus, 4);
}

void CIconPainter::PaintSquare(QPainter& p)
{
    const QPointF square[] = {{3.5, 3.5}, {20.5, 3.5}, {20.5, 20.5}, {3.5, 20.5}};
    PaintNested(p, square, 4);
}

void CIconPainter::PaintSpiral(QPainter& p)
{
    QRadialGradient g(QPointF(12.0, 12.0), 9.0);
    g.setColorAt(0.0, kPaper);
    g.setColorAt(1.0, kTeal);
    PaintGradientTile(p, g);
    // Two turns, the distance from the centre growing with the angle.
    QPainterPath path(QPointF(12.0, 12.0));
    // turn runs from 0 to 2 over 48 points and r from 0 to 7.6. The angle goes clockwise from
    // straight up, since x uses sin and y uses -cos; at i = 12, turn is 0.5, the angle is pi and r
    // is 1.9, giving (12, 13.9).
    constexpr int kPoints = 48;
    for (int i = 1; i <= kPoints; ++i) {
        const qreal turn = 2.0 * qreal(i) / kPoints;
        const qreal angle = turn * 2.0 * 3.14159265358979323846;
        const qreal r = 3.8 * turn;
        path.lineTo(12.0 + r * std::sin(angle), 12.0 - r * std::cos(angle));
    }
    p.setPen(InkPen(1.5, kTealDark));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    PaintCentreDot(p);
}

// Three colour points on paper, each fading out from its place, with the
// round handles the canvas shows.
void CIconPainter::PaintFreeform(QPainter& p)
{
    PaintGradientTile(p, kPaper);
    const struct {
        QPointF at;
        QColor color;
    } points[] = {{{6.5, 7.0}, kTeal}, {{17.5, 9.0}, kOrange}, {{11.0, 17.5}, kBlue}};
    // The clip lies just inside the tile's 1-unit outline, so the fades, drawn over a larger
    // square, stay within the border; restore drops the clip before the handles are drawn.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4.0, 4.0, 16.0, 16.0), 1.5, 1.5);
    p.save();
    p.setClipPath(tile);
    p.setPen(Qt::NoPen);
    for (const auto& point : points) {
        QRadialGradient g(point.at, 11.0);
        // Each point fades to its own colour at zero alpha rather than to black, so the three
        // layers blend where they overlap.
        QColor clear = point.color;
        clear.setAlpha(0);
        g.setColorAt(0.0, point.color);
        g.setColorAt(1.0, clear);
        p.setBrush(g);
        p.drawRect(QRectF(2.0, 2.0, 20.0, 20.0));
    }
    p.restore();
    p.setPen(InkPen(1.0));
    for (const auto& point : points) {
        p.setBrush(point.color);
        p.drawEllipse(point.at, 2.0, 2.0);
    }
}

void CIconPainter::PaintResetEllipse(QPainter& p)
{
    // Qt counts the dash pattern in pen widths, so dashes are 3 units long with 2.25-unit gaps at
    // this width.
    QPen dashed(kTealDark, 1.5, Qt::CustomDashLine, Qt::FlatCap);
    dashed.setDashPattern({2.0, 1.5});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11.0, 10.0), 8.5, 6.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(11.0, 10.0), 1.5, 1.5);
    PaintResetBadge(p);
}

void CIconPainter::PaintResetCenter(QPainter& p)
{
    p.setPen(InkPen(1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 10.5), 4.5, 4.5);
    p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 7.0));
    p.drawLine(QPointF(10.5, 14.0), QPointF(10.5, 18.5));
    p.drawLine(QPointF(2.5, 10.5), QPointF(7.0, 10.5));
    p.drawLine(QPointF(14.0, 10.5), QPointF(18.5, 10.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(10.5, 10.5), 1.5, 1.5);
    PaintResetBadge(p);
}

void CIconPainter::PaintApp(QPainter& p)
{
    // The same constants AppSvg writes, so the pixmaps match the SVG document.
    QLinearGradient g(kAppGradientFrom, kAppGradientTo);
    for (const auto& [offset, color] : kAppStops)
        g.setColorAt(offset, color);
    p.setPen(InkPen(kAppEdgeWidth, kAppEdge));
    p.setBrush(g);
    p.drawRoundedRect(kAppSquare, kAppCornerRadius, kAppCornerRadius);
}

}  // namespace lumora
