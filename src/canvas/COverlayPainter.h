#pragma once

#include <QImage>
#include <QPen>

class QPainter;

namespace lumora {

// Draws the canvas overlay: dashed shapes (each drawn with the light pen,
// then with the dark pen, giving alternating 4-pixel dashes) and the 7 x 7
// handle images. Coordinates are client pixels with pixel centres on whole
// numbers; shapes with a coordinate that is not finite are skipped.
class COverlayPainter {
public:
    COverlayPainter();

    void DrawRect(QPainter& p, float x, float y, float width, float height) const;
    void DrawEllipse(QPainter& p, float x, float y, float width, float height) const;
    void DrawLine(QPainter& p, float x1, float y1, float x2, float y2) const;
    void DrawStartHandle(QPainter& p, float x, float y) const { DrawImage(p, m_startHandle, x, y); }
    void DrawEndHandle(QPainter& p, float x, float y) const { DrawImage(p, m_endHandle, x, y); }
    void DrawCenterMarker(QPainter& p, float x, float y) const { DrawImage(p, m_centerMarker, x, y); }
    // A round handle of radius r filled with the ARGB colour (over a
    // checkerboard where it is translucent), ringed dark and light so that
    // it shows on any picture; a selected one has a second, wider ring.
    void DrawPointHandle(QPainter& p, float x, float y, float r, uint32_t color, bool selected) const;

private:
    template <typename Draw>
    void Stroke(QPainter& p, Draw draw) const;
    // The image with its middle pixel on the pixel nearest to (x, y).
    static void DrawImage(QPainter& p, const QImage& image, float x, float y);

    QPen m_lightPen;
    QPen m_darkPen;
    QImage m_startHandle;
    QImage m_endHandle;
    QImage m_centerMarker;
};

}  // namespace lumora
