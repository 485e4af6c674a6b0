/*
 * The canvas widget: a scroll area whose viewport shows the document's current gradient, composed
 * by m_raster, and draws an overlay while the pointer is over it. m_viewport holds the client
 * size, zoom and scroll and converts between client and image coordinates. The scroll bars mirror
 * m_viewport, and m_settingBars stops their programmatic changes from coming back through
 * scrollContentsBy. Left-button presses start a mode in m_drag; the first movement opens a
 * continuous edit on the document, and the release closes it, applying a resize first. Hiding,
 * losing focus to a popup or window deactivation end a drag as a release does, while document
 * updates abandon it without writing.
 */
#include "CVantelCtrl.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "CVantelView.h"
#include "CVantelViewBar.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "model/CVantelData.h"

namespace lumora {

namespace {

constexpr int kLineStep = 8;  // scroll bar line step in pixels
// One wheel notch in Qt's angleDelta units.
constexpr int kWheelNotch = 120;
constexpr int kRefineDelayMs = 120;  // a dragged point at rest this long is drawn in full

QPoint PixelOf(const QPointF& pos)
{
    // floor, not truncation, so a position of -0.5 becomes pixel -1 and not 0.
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

void SetBar(QScrollBar* bar, int maxPos, int page, int pos)
{
    // The page step is at least 1, and a bar is disabled when there is no room to scroll.
    bar->setRange(0, maxPos);
    bar->setPageStep(std::max(page, 1));
    bar->setValue(pos);
    bar->setEnabled(maxPos > 0);
}

// The extent that a fitting zoom shows: the image, and with Radial the
// ellipse's rectangle too (not drawn by the freeform shape), symmetric about
// the image centre.
PointF FitExtent(const CVantelData& data)
{
    const float w = float(data.m_width);
    const float h = float(data.m_height);
    // Example: a 100 x 80 image whose ellipse rectangle runs from x -70 to 30 gives 2 x max(50,
    // 70, 30) = 140 wide, symmetric about the centre.
    if (data.m_type != Radial || data.DrawnShape() == GradientShape::Freeform)
        return PointF{w, h};
    RectF rect;
    PointF center;
    data.GetEllipse(rect, center);
    return PointF{2.0f * std::max({w / 2.0f, std::fabs(rect.x), std::fabs(rect.x + rect.width)}),
                  2.0f * std::max({h / 2.0f, std::fabs(rect.y), std::fabs(rect.y + rect.height)})};
}

}  // namespace

CVantelCtrl::CVantelCtrl(CVantelView& view, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view), m_doc(view.Document())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(tr("キャンバス"));
    setAccessibleDescription(tr("グラデーション画像のプレビュー。ドラッグで画像の大きさ、方向線、楕円と中心を変えます"));
    viewport()->setMouseTracking(true);
    // paintEvent covers the whole viewport, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    UpdateCursor(HIT_NONE);
    // The bars belong to the canvas: the wheel over them acts as over the
    // canvas.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    // Restarted on every point-drag move, so it fires only after the pointer has rested for the
    // delay. Its timeout schedules a repaint.
    m_refine.setSingleShot(true);
    m_refine.setInterval(kRefineDelayMs);
    connect(&m_refine, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
}

CVantelCtrl::~CVantelCtrl() = default;

std::shared_ptr<CVantelData> CVantelCtrl::Current() const
{
    return m_doc.GetCurrent();
}

std::optional<ImageSize> CVantelCtrl::CurrentSize() const
{
    if (const auto data = Current())
        return ImageSize{data->m_width, data->m_height};
    return std::nullopt;
}

// ---- Scroll area and zoom ----

void CVantelCtrl::UpdateScrollRanges()
{
    // The layout is recomputed from the current size first, then the bars are made to match it.
    m_viewport.Layout(CurrentSize());
    SetScrollBarPositions();
}

void CVantelCtrl::SetScrollBarPositions()
{
    // Qt calls scrollContentsBy when a bar's value changes. The flag keeps those calls from
    // writing the bar values back into m_viewport while the bars are being set from it.
    m_settingBars = true;
    SetBar(horizontalScrollBar(), m_viewport.MaxScrollX(), m_viewport.ClientWidth(), m_viewport.ScrollX());
    SetBar(verticalScrollBar(), m_viewport.MaxScrollY(), m_viewport.ClientHeight(), m_viewport.ScrollY());
    m_settingBars = false;
}

void CVantelCtrl::CentreImage()
{
    m_viewport.CentreImage();
    SetScrollBarPositions();
}

void CVantelCtrl::RepaintNow()
{
    viewport()->repaint();
}

void CVantelCtrl::SetZoom(float zoom, const ZoomAnchor& anchor, bool updateText)
{
    const std::optional<ImageSize> size = CurrentSize();
    // Without an image nothing is zoomed, and the zoom text and bars stay as they were.
    if (!size)
        return;
    m_viewport.SetZoom(zoom, anchor, *size);
    if (updateText)
        UpdateZoomText();
    SetScrollBarPositions();
    RepaintNow();
}

void CVantelCtrl::ZoomBySteps(int n)
{
    // Keyboard or button zoom keeps the client centre fixed.
    SetZoom(m_viewport.SteppedZoom(n), ZoomAnchor::ClientCentre(), true);
}

float CVantelCtrl::FitZoom() const
{
    const auto data = Current();
    // 100 percent when there is no image to fit.
    if (!data)
        return 100.0f;
    const PointF extent = FitExtent(*data);
    return m_viewport.FitZoom(extent.x, extent.y);
}

void CVantelCtrl::UpdateZoomText()
{
    // "%f" writes six decimal places, for example 100.000000.
    m_view.Bar().ShowZoomText(QString::asprintf("%f", double(m_viewport.Zoom())));
}

void CVantelCtrl::OnBackgroundChanged()
{
    viewport()->update();
}

void CVantelCtrl::ResetView()
{
    m_viewport.Reset();
    UpdateZoomText();
    UpdateScrollRanges();
    if (Current())
        CentreImage();
    // Until the canvas is first painted, its size is not final: a window
    // manager maximises the window after the first layout. Each size it
    // gets until then centres the image again.
    m_centrePending = !m_painted;
    viewport()->update();
}

void CVantelCtrl::OnDocUpdate(UpdateHint hint)
{
    // Any drag is abandoned first, since its snapshot no longer matches the document.
    AbandonDrag();
    // Only a size change moves the scroll ranges and re-centres the image.
    if (HintHas(hint, HINT_SIZE)) {
        UpdateScrollRanges();
        CentreImage();
    }
    RepaintNow();
}

// ---- Events ----

bool CVantelCtrl::event(QEvent* event)
{
    // Child widgets learn of their window's deactivation from WindowDeactivate
    // (ActivationChange reaches only the window itself).
    if (event->type() == QEvent::WindowDeactivate)
        CancelMode();
    return QAbstractScrollArea::event(event);
}

bool CVantelCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        OnMouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
}

bool CVantelCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Handled here, so the scroll bar does not also scroll by itself.
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CVantelCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport size, which excludes the always-shown bars, is the client size.
    m_viewport.SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollRanges();
    if (m_centrePending)
        CentreImage();
}

void CVantelCtrl::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // The scroll deltas are ignored: the new position is read from both bars at once.
    if (m_settingBars)
        return;
    m_viewport.ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    RepaintNow();
}

void CVantelCtrl::paintEvent(QPaintEvent* /*event*/)
{
    const int width = m_viewport.ClientWidth();
    const int height = m_viewport.ClientHeight();
    // A zero-sized viewport paints nothing and does not count as the first paint, so a pending
    // centring survives it.
    if (width <= 0 || height <= 0)
        return;
    m_painted = true;
    m_centrePending = false;
    const auto data = Current();
    const BackgroundPattern& pattern = m_view.Patterns().Current();
    CanvasFrame frame;
    frame.width = width;
    frame.height = height;
    frame.scrollX = m_viewport.ScrollX();
    frame.scrollY = m_viewport.ScrollY();
    frame.originX = m_viewport.OriginX();
    frame.originY = m_viewport.OriginY();
    frame.zoom = m_viewport.Zoom();
    frame.color1 = PatternColorToArgb(pattern.color1);
    frame.color2 = PatternColorToArgb(pattern.color2);
    // Without data the step is 1; Compose then draws background only.
    const QImage& picture = m_raster.Compose(frame, data.get(), data ? SampleStep(*data) : 1);
    QPainter painter(viewport());
    // Only the frame area is copied, since the buffer can be larger than the viewport.
    painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, width, height));
    if (data && m_hover)
        DrawOverlay(painter, *data);
}

void CVantelCtrl::mousePressEvent(QMouseEvent* event)
{
    m_pressModifiers = event->modifiers();
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDown(PixelOf(event->position()));
    else if (event->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CVantelCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // A drag whose button came up elsewhere ends as if released.
    if (m_drag.Mode() != DRAG_NONE && !(event->buttons() & Qt::LeftButton))
        CancelMode();
    OnMouseMove(PixelOf(event->position()));
    event->accept();
}

void CVantelCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastMouse = PixelOf(event->position());
        OnLeftButtonUp();
    }
    event->accept();
}

// The second press of a double click starts no drag: only single presses do.
void CVantelCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CVantelCtrl::wheelEvent(QWheelEvent* event)
{
    // From the screen point: the event may come from a scroll bar.
    const QPoint point = PixelOf(viewport()->mapFromGlobal(event->globalPosition()));
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement does nothing.
    if (delta != 0)
        OnWheel(delta, (event->modifiers() & Qt::ControlModifier) != 0, point);
    event->accept();
}

void CVantelCtrl::CancelMode()
{
    // Clears a pending point add first, so that OnLeftButtonUp ends the drag instead of adding a
    // point.
    m_addPending = false;
    OnLeftButtonUp();
}

void CVantelCtrl::hideEvent(QHideEvent* event)
{
    CancelMode();
    QAbstractScrollArea::hideEvent(event);
}

void CVantelCtrl::focusOutEvent(QFocusEvent* event)
{
    // Only a popup taking focus cancels the drag; other focus changes leave it running.
    if (event->reason() == Qt::PopupFocusReason)
        CancelMode();
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Overlay ----

void CVantelCtrl::DrawOverlay(QPainter& painter, const CVantelData& data)
{
    // The frame is always drawn. The direction line appears only while it is being dragged, and
    // the ellipse is hidden during a resize.
    const Edges frame = m_drag.ClientFrame(m_viewport, data);
    m_overlay.DrawRect(painter, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    if (data.m_type == Diagonal && m_drag.Mode() == DRAG_LINE)
        DrawDirectionLine(painter, data);
    if (data.DrawnShape() == GradientShape::Freeform)
        DrawFreeformPoints(painter, data);
    else if (data.m_type == Radial && m_drag.Mode() != DRAG_RESIZE)
        DrawEllipseAndCentre(painter, data);
}

void CVantelCtrl::DrawDirectionLine(QPainter& painter, const CVantelData& data)
{
    const auto line = data.GetLine();
    const PointF a = m_viewport.ImageToClient(line.first.x, line.first.y);
    const PointF b = m_viewport.ImageToClient(line.second.x, line.second.y);
    m_overlay.DrawLine(painter, a.x, a.y, b.x, b.y);
    m_overlay.DrawStartHandle(painter, a.x, a.y);
    m_overlay.DrawEndHandle(painter, b.x, b.y);
}

void CVantelCtrl::DrawEllipseAndCentre(QPainter& painter, const CVantelData& data)
{
    const ClientEllipse e = CanvasDrag::ClientEllipseOf(m_viewport, data);
    // With an angle handle, only the line from the centre to the handle and the two markers are
    // drawn, without the box.
    if (CanvasDrag::HasAngleHandle(data)) {
        const PointF end = CanvasDrag::AngleHandleEnd(data);
        const PointF b = m_viewport.ImageToClient(end.x, end.y);
        m_overlay.DrawLine(painter, e.centre.x, e.centre.y, b.x, b.y);
        m_overlay.DrawEndHandle(painter, b.x, b.y);
        m_overlay.DrawCenterMarker(painter, e.centre.x, e.centre.y);
        return;
    }
    const float width = e.box.right - e.box.left;
    const float height = e.box.bottom - e.box.top;
    if (data.DrawnShape() == GradientShape::Diamond) {
        // A diamond joins the midpoints of the box's edges; a square shows only the box; other
        // shapes show an ellipse inside the box.
        const float mx = e.box.left + width * 0.5f;
        const float my = e.box.top + height * 0.5f;
        m_overlay.DrawLine(painter, mx, e.box.top, e.box.right, my);
        m_overlay.DrawLine(painter, e.box.right, my, mx, e.box.bottom);
        m_overlay.DrawLine(painter, mx, e.box.bottom, e.box.left, my);
        m_overlay.DrawLine(painter, e.box.left, my, mx, e.box.top);
    } else if (data.DrawnShape() != GradientShape::Square) {
        m_overlay.DrawEllipse(painter, e.box.left, e.box.top, width, height);
    }
    m_overlay.DrawRect(painter, e.box.left, e.box.top, width, height);
    m_overlay.DrawCenterMarker(painter, e.centre.x, e.centre.y);
}

// ---- Mouse editing ----

HitCode CVantelCtrl::HitTest(int x, int y) const
{
    const auto data = Current();
    return data ? m_drag.HitTest(m_viewport, *data, float(x), float(y)) : HIT_NONE;
}

void CVantelCtrl::UpdateCursor(HitCode hit)
{
    const auto data = Current();
    // Without data the cursor is chosen as for a TopToBottom gradient.
    const QCursor& cursor = m_cursors.ForHit(hit, data ? data->m_type : TopToBottom);
    // Set on a change only: Qt passes a pixmap cursor such as the cross-hair
    // to the window system each time it is set, and this runs on every move.
    if (&cursor == m_shownCursor)
        return;
    m_shownCursor = &cursor;
    viewport()->setCursor(cursor);
}

void CVantelCtrl::OnLeftButtonDown(QPoint point)
{
    m_lastMouse = point;
    // A press during a drag that is already running starts nothing new.
    if (m_drag.Mode() == DRAG_NONE) {
        if (const auto data = Current()) {
            m_drag.Press(m_viewport, *data, float(point.x()), float(point.y()));
            PressFreeform(*data, point);
        }
    }
    setFocus(Qt::MouseFocusReason);
}

void CVantelCtrl::OnMouseMove(QPoint point)
{
    m_lastMouse = point;
    // During a drag the cursor stays the one for the hit that was pressed.
    HitCode hit = m_drag.PressHit();
    if (m_drag.Mode() != DRAG_NONE) {
        const bool first = m_drag.StartMoving();
        // StartMoving is true only on the first movement, so the continuous edit opens once per
        // drag.
        if (first)
            m_doc.BeginContinuousEdit(&m_view);
        if (const auto data = Current())
            DragTo(*data, point, first);
        if (m_drag.Mode() == DRAG_POINT)
            m_refine.start();
        RepaintNow();
    } else {
        hit = HitTest(point.x(), point.y());
    }
    UpdateCursor(hit);
    // The first move after entering shows the overlay. During a drag the repaint above has already
    // done so.
    if (!m_hover) {
        m_hover = true;
        if (m_drag.Mode() == DRAG_NONE)
            RepaintNow();
    }
}

void CVantelCtrl::DragTo(CVantelData& data, QPoint point, bool first)
{
    // Each move is passed on in image coordinates. A resize also shows its pending size on the
    // document as it goes.
    m_drag.MoveTo(data, m_viewport.ClientToImage(float(point.x()), float(point.y())), first);
    if (m_drag.Mode() != DRAG_RESIZE)
        return;
    const ResizeResult size = m_drag.PendingResize(data);
    m_doc.SetLiveSize(&m_view, size.width, size.height);
}

void CVantelCtrl::OnLeftButtonUp()
{
    // A pending point add takes this release instead of ending a drag.
    if (m_addPending) {
        m_addPending = false;
        AddPointAt(m_lastMouse);
        return;
    }
    m_refine.stop();
    const DragMode mode = m_drag.Mode();
    if (mode == DRAG_NONE)
        return;
    // Released first: the calls below may reach this again (cancel on focus
    // or activation changes) and must not close the edit twice.
    m_drag.Release();
    // A press without movement opened no edit, so there is none to close.
    if (!m_drag.Moved())
        return;
    // The resize is applied before the edit closes, so the new size is part of it.
    if (mode == DRAG_RESIZE)
        ApplyResize();
    m_doc.EndContinuousEdit(&m_view, HINT_GEOMETRY);
    viewport()->update();
}

// The picture stays where it was on the client: the image point at the
// client centre, moved with the image centre, stays at the client centre.
void CVantelCtrl::ApplyResize()
{
    const auto data = Current();
    if (!data)
        return;
    const PointF centre = m_viewport.ClientCentre();
    const PointF noted = m_viewport.ClientToImage(centre.x, centre.y);
    const ResizeResult r = m_drag.ApplyResize(*data);
    m_doc.SetLiveSize(&m_view, 0, 0);
    UpdateScrollRanges();
    // Example: an image point 50 at the client centre with a shift of 20 is placed at 30, so the
    // same content stays under the centre.
    m_viewport.PlaceImagePoint(PointF{noted.x - r.shift.x, noted.y - r.shift.y}, centre);
    SetScrollBarPositions();
    RepaintNow();
    // Other views learn of the new size only once it has been applied.
    m_doc.UpdateAllViews(&m_view, HINT_SIZE);
}

// The document changed from elsewhere during a drag (a new or opened
// document, an undo before the first movement): the snapshot and the geometry
// the drag works from are no longer current, so it ends without a write.
void CVantelCtrl::AbandonDrag()
{
    if (m_drag.Mode() == DRAG_NONE)
        return;
    m_drag.Abandon();
    // The live size is reset to 0 x 0, as after a resize.
    m_doc.SetLiveSize(&m_view, 0, 0);
}



void CVantelCtrl::OnMouseLeave()
{
    const bool had = m_hover;
    m_hover = false;
    // Repaints only when the overlay was showing and no drag is running.
    if (m_drag.Mode() == DRAG_NONE && had)
        RepaintNow();
}

void CVantelCtrl::OnWheel(int delta, bool ctrl, QPoint point)
{
    if (ctrl) {
        // delta / 120 gives one zoom step per notch, and fractions for finer wheels. The zoom
        // keeps the point under the pointer fixed.
        SetZoom(m_viewport.SteppedZoom(double(delta) / kWheelNotch), ZoomAnchor::At(point.x(), point.y()), true);
    } else if (m_viewport.ScrollTo(m_viewport.ScrollX(), m_viewport.ScrollY() - delta / 5)) {
        SetScrollBarPositions();
        RepaintNow();
    }
    // The picture moved under the pointer, so the cursor and any drag are updated as for a move at
    // the same place.
    OnMouseMove(m_lastMouse);
}

}  // namespace lumora
