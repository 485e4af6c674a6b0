#pragma once

#include <cstdint>
#include <memory>

#include <QAbstractScrollArea>

#include "CCanvasCursors.h"
#include "CCanvasRaster.h"
#include "COverlayPainter.h"
#include "DragMode.h"
#include "HitCode.h"
#include "document/UpdateHint.h"
#include "model/Geometry.h"
#include "model/GradientType.h"

namespace lumora {

class CVantelData;
class CVantelDoc;
class CVantelView;

// The canvas: the current snapshot zoomed and scrolled over the background
// pattern, centred in a scroll area five times the size of the zoomed image,
// with the overlay and the mouse editing of the image size, the direction
// line, the ellipse and the centre.
//
// Client coordinates have pixel centres on whole numbers: at 100 % the image
// pixel (i, j) is drawn on the client pixel whose centre is the pixel's centre.
class CVantelCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Typed zoom values are kept within this range, so that the scroll area
    // stays within integer range.
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 100000.0f;

    explicit CVantelCtrl(CVantelView& view, QWidget* parent = nullptr);
    ~CVantelCtrl() override;

    void ResetView();
    void OnDocUpdate(UpdateHint hint);
    // anchorX, anchorY: client point that keeps its image point; negative
    // for the client centre, -2 to centre the image afterwards.
    void SetZoom(float zoom, int anchorX, int anchorY, bool updateText);
    void ZoomBySteps(int n);
    float FitZoom() const;
    void UpdateZoomText();
    // A new background pattern was chosen: repaints.
    void OnBackgroundChanged();
    // Ends a drag under way as if the button had been released (the mouse
    // capture was lost, the canvas is hidden or goes away).
    void CancelMode();

    HitCode HitTest(int mx, int my) const;
    static RectF RectFromPoints(PointF a, PointF b);

    // Mapping between client and centred image coordinates.
    PointF ClientToImage(int x, int y) const;
    PointF ImageToClient(float x, float y) const;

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
    DragMode CurrentDrag() const { return m_dragMode; }
    bool IsHovering() const { return m_hover; }
    const CCanvasCursors& Cursors() const { return m_cursors; }
    const COverlayPainter& Overlay() const { return m_overlay; }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct ResizeResult {
        int32_t width = 0;
        int32_t height = 0;
        PointF shift{0.0f, 0.0f};
    };

    std::shared_ptr<CVantelData> Current() const;
    void UpdateScrollRanges();
    void RefreshGeometry();
    void SetScrollBarPositions();
    void CentreImage();
    void RepaintNow();

    void DrawOverlay(QPainter& painter, const CVantelData& data);
    void DrawFrame(QPainter& painter, const CVantelData& data);
    void DrawDirectionLine(QPainter& painter);
    void DrawEllipseAndCentre(QPainter& painter);

    void OnLeftButtonDown(QPoint point);
    void ChooseDrag();
    void OnMouseMove(QPoint point);
    void DragTo(CVantelData& data, PointF p, bool first);
    void ResizeTo(const CVantelData& data, PointF p);
    void OnLeftButtonUp();
    void AbandonDrag();
    void OnMouseLeave();
    void OnWheel(int delta, bool ctrl, QPoint point);
    ResizeResult ComputeResize(const CVantelData& data) const;
    void ApplyResize();

    CVantelView& m_view;
    CVantelDoc& m_doc;

    // Display.
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    int m_maxScrollX = 0;
    int m_maxScrollY = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    float m_zoom = 100.0f;
    GradientType m_geoType = TopToBottom;
    PointF m_geoLine[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    RectF m_geoEllipse{0.0f, 0.0f, 0.0f, 0.0f};
    PointF m_geoCenter{0.0f, 0.0f};
    bool m_centrePending = false;   // ResetView ran before the first paint
    bool m_painted = false;         // the canvas has been on screen
    bool m_settingBars = false;     // the bars are being set from the members
    CCanvasRaster m_raster;

    // Editing.
    QPoint m_lastMouse;
    DragMode m_dragMode = DRAG_NONE;
    PointF m_pressPoint{0.0f, 0.0f};
    HitCode m_pressHit = HIT_NONE;
    bool m_moved = false;
    bool m_hover = false;
    PointF m_anchor{0.0f, 0.0f};
    PointF m_edgeA{0.0f, 0.0f};
    PointF m_edgeB{0.0f, 0.0f};
    float m_edgeDelta[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, right, top, bottom
    float m_hitFrame[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // left, top, right, bottom
    RectF m_hitEllipse{0.0f, 0.0f, 0.0f, 0.0f};
    PointF m_hitCenter{0.0f, 0.0f};
    COverlayPainter m_overlay;
    CCanvasCursors m_cursors;
};

}  // namespace lumora
