#pragma once

#include <cstdint>

#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QPointF;

namespace lumora {

// Draws the toolbar's command icons and the application icon as vector
// drawings on a 24-unit grid, so that each pixmap size is drawn sharp.
class CIconPainter {
public:
    // Toolbar sizes: 24 px, and 48 px for high-density screens.
    static QIcon CommandIcon(int32_t command);
    // The application icon's pixel sizes, 16 to 256 px.
    static constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
    static QIcon AppIcon();
    // The application icon as a scalable SVG document.
    static QString AppSvg();
    // One drawing at size x size device pixels; transparent for a command
    // without an icon.
    static QPixmap CommandPixmap(int32_t command, int size);
    static QPixmap AppPixmap(int size);

private:
    static QPixmap Draw(int size, void (*paint)(QPainter&));
    static void (*PainterFor(int32_t command))(QPainter&);

    static void PaintNew(QPainter& p);
    static void PaintOpen(QPainter& p);
    static void PaintSave(QPainter& p);
    static void PaintUndo(QPainter& p);
    static void PaintRedo(QPainter& p);
    static void PaintCopy(QPainter& p);
    static void PaintTopToBottom(QPainter& p);
    static void PaintLeftToRight(QPainter& p);
    static void PaintDiagonal(QPainter& p);
    static void PaintRadial(QPainter& p);
    static void PaintConic(QPainter& p);
    static void PaintDiamond(QPainter& p);
    static void PaintSquare(QPainter& p);
    static void PaintSpiral(QPainter& p);
    static void PaintFreeform(QPainter& p);
    static void PaintNested(QPainter& p, const QPointF* outline, int corners);
    static void PaintCentreDot(QPainter& p);
    static void PaintResetEllipse(QPainter& p);
    static void PaintResetCenter(QPainter& p);
    static void PaintApp(QPainter& p);

    // Shared parts.
    static void PaintPage(QPainter& p, const QRectF& rect, const QBrush& fill);
    static void PaintCurvedArrow(QPainter& p);
    static void PaintGradientTile(QPainter& p, const QBrush& fill);
    static void PaintArrow(QPainter& p, QPointF from, QPointF to);
    static void PaintResetBadge(QPainter& p);
};

}  // namespace lumora
