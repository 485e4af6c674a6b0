#pragma once

#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QTimer>

#include "CCanvasCursors.h"
#include "CCanvasRaster.h"
#include "COverlayPainter.h"
#include "CanvasDrag.h"
#include "CanvasViewport.h"
#include "document/UpdateHint.h"

namespace lumora {

class CVantelData;
class CVantelDoc;
class CVantelView;

// The canvas: the current snapshot zoomed and scrolled over the background
// pattern, centred in a scroll area five times the size of the zoomed image,
// with the overlay and the mouse editing of the image size, the direction
// line, the ellipse and the centre. The viewport holds the zoom and scroll
// position, the drag the editing; the canvas paints and turns Qt's events
// into their calls.
class CVantelCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVantelCtrl(CVantelView& view, QWidget* parent = nullptr);
    ~CVantelCtrl() override;

    void ResetView();
    void OnDocUpdate(UpdateHint hint);
    void SetZoom(float zoom, const ZoomAnchor& anchor, bool updateText);
    void ZoomBySteps(int n);
    float FitZoom() const;
    void UpdateZoomText();
    // A new background pattern was chosen: repaints.
    void OnBackgroundChanged();
    // Ends a drag under way as if the button had been released (the mouse
    // capture was lost, the canvas is hidden or goes away).
    void CancelMode();

    HitCode HitTest(int x, int y) const;

    const CanvasViewport& Viewport() const { return m_viewport; }
    DragMode CurrentDrag() const { return m_drag.Mode(); }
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
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::shared_ptr<CVantelData> Current() const;
    std::optional<ImageSize> CurrentSize() const;
    void UpdateScrollRanges();
    void SetScrollBarPositions();
    void CentreImage();
    void RepaintNow();
    void UpdateCursor(HitCode hit);

    void DrawOverlay(QPainter& painter, const CVantelData& data);
    void DrawDirectionLine(QPainter& painter, const CVantelData& data);
    void DrawEllipseAndCentre(QPainter& painter, const CVantelData& data);

    // The freeform shape (CVantelCtrl_Freeform.cpp): its point handles, the
    // press on one (selects it) or on an empty place (adds a point there on
    // release), the Delete key, and the coarser picture while a point moves.
    void DrawFreeformPoints(QPainter& painter, const CVantelData& data);
    void PressFreeform(const CVantelData& data, QPoint point);
    void AddPointAt(QPoint point);
    bool DeleteSelectedPoints();
    // How many client pixels a side of each sample covers while a point is
    // dragged: 1 once the mouse rests.
    int SampleStep(const CVantelData& data) const;
    void OnLeftButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void DragTo(CVantelData& data, QPoint point, bool first);
    void OnLeftButtonUp();
    void ApplyResize();
    void AbandonDrag();
    void OnMouseLeave();
    void OnWheel(int delta, bool ctrl, QPoint point);

    CVantelView& m_view;
    CVantelDoc& m_doc;

    // Display.
    CanvasViewport m_viewport;
    bool m_centrePending = false;   // ResetView ran before the first paint
    bool m_painted = false;         // the canvas has been on screen
    bool m_settingBars = false;     // the bars are being set from the viewport
    CCanvasRaster m_raster;
    COverlayPainter m_overlay;
    CCanvasCursors m_cursors;
    const QCursor* m_shownCursor = nullptr;  // the one of m_cursors last set

    // Editing.
    CanvasDrag m_drag;
    QPoint m_lastMouse;
    bool m_hover = false;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_addPending = false;  // a press on an empty place of the freeform shape
    QPoint m_addPress;          // where that press was
    QTimer m_refine;            // runs while a dragged point moves: coarse samples
};

}  // namespace lumora
