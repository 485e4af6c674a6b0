#include "CVantelCtrl.h"

#include <algorithm>
#include <climits>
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

constexpr int kLineStep = 8;          // scroll bar line step in pixels
constexpr float kTolerance = 3.0f;    // hit distance in client pixels
constexpr int kMaxArea = 1 << 30;     // largest scroll area side
constexpr int kMinImageSide = 8;      // smallest size a resize drag leaves
constexpr int kWheelNotch = 120;

// v truncated towards zero, saturated to the int range; NaN gives 0.
int SaturatingTrunc(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int32_t SaturatingInt32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A new scroll position: below 1 becomes 0, then the maximum applies.
int ClampScroll(int pos, int maxPos)
{
    return std::min(pos < 1 ? 0 : pos, maxPos);
}

// 5 % per step: 1.05^steps. Far beyond the limits it overflows to infinity
// or underflows to 0, never to NaN, so the clamp below picks the right end.
double ZoomFactor(double steps)
{
    return std::pow(1.05, steps);
}

// The zoom that the wheel and the up-down allow.
float ClampStepZoom(float z)
{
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
    const float product = float(int64_t(imageSide) * 5) * zoom / 100.0f;
    const int zoomed = product >= float(kMaxArea) ? kMaxArea : product > 0.0f ? int(product) : 0;
    int area = std::max(clientSide, zoomed);
    if ((area & 1) != ((int64_t(imageSide) - 1) & 1))
        ++area;
    return area;
}

// Which edge or corner of the rectangle (l, t, r, b) lies within the
// tolerance of (x, y), as a HitSide, or -1. Ties go to the right and bottom.
int HitRect(float l, float t, float r, float b, float x, float y)
{
    bool left = false;
    bool right = false;
    const float dl = std::fabs(l - x);
    const float dr = std::fabs(r - x);
    if (t - kTolerance <= y && y <= b + kTolerance) {
        left = dl <= kTolerance;
        right = dr <= kTolerance;
        if (left && right) {
            left = dl < dr;
            right = !left;
        }
    }
    if (l - kTolerance <= x && x <= r + kTolerance) {
        const float dt = std::fabs(t - y);
        const float db = std::fabs(b - y);
        const bool top = dt <= kTolerance;
        const bool bottom = db <= kTolerance;
        if (top && (!bottom || db > dt))
            return left ? SIDE_TOPLEFT : right ? SIDE_TOPRIGHT : SIDE_TOP;
        if (bottom)
            return left ? SIDE_BOTTOMLEFT : right ? SIDE_BOTTOMRIGHT : SIDE_BOTTOM;
    }
    if (left)
        return SIDE_LEFT;
    if (right)
        return SIDE_RIGHT;
    return -1;
}

QPoint PixelOf(const QPointF& pos)
{
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

void SetBar(QScrollBar* bar, int maxPos, int page, int pos)
{
    bar->setRange(0, maxPos);
    bar->setPageStep(std::max(page, 1));
    bar->setValue(pos);
    bar->setEnabled(maxPos > 0);
}

// One side of a resize: the new size and the shift of the image centre for
// a side dragged by d image pixels. sign is -1 for the left and top sides,
// +1 for the right and bottom sides.
void ResizeSide(float d, int32_t size, int sign, int32_t& newSize, float& shift)
{
    if (d == 0.0f || !std::isfinite(d))
        return;
    const int64_t n = std::llround(std::fabs(double(d)));
    const int64_t s = d < 0.0f ? -1 : 1;
    newSize = SaturatingInt32(int64_t(size) + sign * s * n);
    shift = float(s * n) / 2.0f;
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
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(m_cursors.ForHit(HIT_NONE, m_geoType));
    // The bars belong to the canvas: the wheel over them acts as over the
    // canvas.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
}

CVantelCtrl::~CVantelCtrl() = default;

std::shared_ptr<CVantelData> CVantelCtrl::Current() const
{
    return m_doc.GetCurrent();
}

// ---- Mapping ----

PointF CVantelCtrl::ClientToImage(int x, int y) const
{
    const float scale = m_zoom / 100.0f;
    return PointF{(float(x + m_scrollX) - m_originX) / scale, (float(y + m_scrollY) - m_originY) / scale};
}

PointF CVantelCtrl::ImageToClient(float x, float y) const
{
    return PointF{m_originX + x * m_zoom / 100.0f - float(m_scrollX),
                  m_originY + y * m_zoom / 100.0f - float(m_scrollY)};
}

RectF CVantelCtrl::RectFromPoints(PointF a, PointF b)
{
    return RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

// ---- Scroll area and zoom ----

void CVantelCtrl::UpdateScrollRanges()
{
    if (const auto data = Current()) {
        m_areaWidth = AreaSide(data->m_width, m_clientWidth, m_zoom);
        m_areaHeight = AreaSide(data->m_height, m_clientHeight, m_zoom);
    } else {
        m_areaWidth = m_clientWidth;
        m_areaHeight = m_clientHeight;
    }
    m_originX = float(m_areaWidth) * 0.5f;
    m_originY = float(m_areaHeight) * 0.5f;
    m_maxScrollX = std::max(m_areaWidth - m_clientWidth, 0);
    m_maxScrollY = std::max(m_areaHeight - m_clientHeight, 0);
    m_scrollX = std::min(m_scrollX, m_maxScrollX);
    m_scrollY = std::min(m_scrollY, m_maxScrollY);
    SetScrollBarPositions();
}

void CVantelCtrl::SetScrollBarPositions()
{
    m_settingBars = true;
    SetBar(horizontalScrollBar(), m_maxScrollX, m_clientWidth, m_scrollX);
    SetBar(verticalScrollBar(), m_maxScrollY, m_clientHeight, m_scrollY);
    m_settingBars = false;
}

void CVantelCtrl::CentreImage()
{
    m_scrollX = std::clamp((m_areaWidth - m_clientWidth) / 2, 0, m_maxScrollX);
    m_scrollY = std::clamp((m_areaHeight - m_clientHeight) / 2, 0, m_maxScrollY);
    SetScrollBarPositions();
}

void CVantelCtrl::RepaintNow()
{
    viewport()->repaint();
}

void CVantelCtrl::RefreshGeometry()
{
    const auto data = Current();
    if (!data)
        return;
    m_geoType = data->m_type;
    if (m_geoType == Diagonal) {
        const auto line = data->GetLine();
        m_geoLine[0] = line.first;
        m_geoLine[1] = line.second;
    } else if (m_geoType == Radial) {
        data->GetEllipse(m_geoEllipse, m_geoCenter);
    }
}

void CVantelCtrl::SetZoom(float zoom, int anchorX, int anchorY, bool updateText)
{
    if (!Current())
        return;
    zoom = std::isnan(zoom) ? kMinZoom : std::clamp(zoom, kMinZoom, kMaxZoom);
    const float ax = anchorX < 0 ? float(m_clientWidth) * 0.5f : float(anchorX);
    const float ay = anchorY < 0 ? float(m_clientHeight) * 0.5f : float(anchorY);
    const float px = (float(m_scrollX) + ax - m_originX) / (m_zoom / 100.0f);
    const float py = (float(m_scrollY) + ay - m_originY) / (m_zoom / 100.0f);
    m_zoom = zoom;
    if (updateText)
        UpdateZoomText();
    UpdateScrollRanges();
    const int sx = anchorX == -2 ? (m_areaWidth - m_clientWidth) / 2
                                 : SaturatingTrunc(double(m_zoom * px / 100.0f + m_originX - ax));
    const int sy = anchorY == -2 ? (m_areaHeight - m_clientHeight) / 2
                                 : SaturatingTrunc(double(m_zoom * py / 100.0f + m_originY - ay));
    m_scrollX = ClampScroll(sx, m_maxScrollX);
    m_scrollY = ClampScroll(sy, m_maxScrollY);
    SetScrollBarPositions();
    RepaintNow();
}

void CVantelCtrl::ZoomBySteps(int n)
{
    SetZoom(ClampStepZoom(float(ZoomFactor(n) * double(m_zoom))), -1, -1, true);
}

float CVantelCtrl::FitZoom() const
{
    const auto data = Current();
    if (!data)
        return 100.0f;
    const float w = float(data->m_width);
    const float h = float(data->m_height);
    float ex = w;
    float ey = h;
    if (data->m_type == Radial) {
        RectF rect;
        PointF center;
        data->GetEllipse(rect, center);
        ex = 2.0f * std::max({w / 2.0f, std::fabs(rect.x), std::fabs(rect.x + rect.width)});
        ey = 2.0f * std::max({h / 2.0f, std::fabs(rect.y), std::fabs(rect.y + rect.height)});
    }
    const float zx = float(std::max(m_clientWidth - 10, 0)) * 100.0f / ex;
    const float zy = float(std::max(m_clientHeight - 10, 0)) * 100.0f / ey;
    const float z = std::min(zx, zy);
    if (!(z >= 5.0f))
        return 5.0f;
    return std::min(z, 100.0f);
}

void CVantelCtrl::UpdateZoomText()
{
    m_view.Bar().ShowZoomText(QString::asprintf("%f", double(m_zoom)));
}

void CVantelCtrl::OnBackgroundChanged()
{
    viewport()->update();
}

void CVantelCtrl::ResetView()
{
    m_scrollX = 0;
    m_scrollY = 0;
    m_zoom = 100.0f;
    UpdateZoomText();
    UpdateScrollRanges();
    if (Current()) {
        m_scrollX = (m_areaWidth - m_clientWidth) / 2;
        m_scrollY = (m_areaHeight - m_clientHeight) / 2;
        SetScrollBarPositions();
    }
    // Until the canvas is first painted, its size is not final: a window
    // manager maximises the window after the first layout. Each size it
    // gets until then centres the image again.
    m_centrePending = !m_painted;
    viewport()->update();
}

void CVantelCtrl::OnDocUpdate(UpdateHint hint)
{
    AbandonDrag();
    if (HintHas(hint, HINT_SIZE)) {
        UpdateScrollRanges();
        CentreImage();
    }
    RefreshGeometry();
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
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CVantelCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_clientWidth = viewport()->width();
    m_clientHeight = viewport()->height();
    UpdateScrollRanges();
    if (m_centrePending)
        CentreImage();
}

void CVantelCtrl::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    if (m_settingBars)
        return;
    m_scrollX = horizontalScrollBar()->value();
    m_scrollY = verticalScrollBar()->value();
    RepaintNow();
}

void CVantelCtrl::paintEvent(QPaintEvent* /*event*/)
{
    if (m_clientWidth <= 0 || m_clientHeight <= 0)
        return;
    m_painted = true;
    m_centrePending = false;
    const auto data = Current();
    const BackgroundPattern& pattern = m_view.Patterns().Current();
    CanvasFrame frame;
    frame.width = m_clientWidth;
    frame.height = m_clientHeight;
    frame.scrollX = m_scrollX;
    frame.scrollY = m_scrollY;
    frame.originX = m_originX;
    frame.originY = m_originY;
    frame.zoom = m_zoom;
    frame.color1 = PatternColorToArgb(pattern.color1);
    frame.color2 = PatternColorToArgb(pattern.color2);
    const QImage& picture = m_raster.Compose(frame, data.get());
    QPainter painter(viewport());
    painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, m_clientWidth, m_clientHeight));
    if (data && m_hover)
        DrawOverlay(painter, *data);
}

void CVantelCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDown(PixelOf(event->position()));
    else if (event->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CVantelCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // A drag whose button came up elsewhere ends as if released.
    if (m_dragMode != DRAG_NONE && !(event->buttons() & Qt::LeftButton))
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
    if (delta != 0)
        OnWheel(delta, (event->modifiers() & Qt::ControlModifier) != 0, point);
    event->accept();
}

void CVantelCtrl::CancelMode()
{
    OnLeftButtonUp();
}

void CVantelCtrl::hideEvent(QHideEvent* event)
{
    CancelMode();
    QAbstractScrollArea::hideEvent(event);
}

void CVantelCtrl::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason)
        CancelMode();
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Overlay ----

void CVantelCtrl::DrawOverlay(QPainter& painter, const CVantelData& data)
{
    DrawFrame(painter, data);
    if (m_geoType == Diagonal && m_dragMode == DRAG_LINE)
        DrawDirectionLine(painter);
    if (m_geoType == Radial && m_dragMode != DRAG_RESIZE)
        DrawEllipseAndCentre(painter);
}

void CVantelCtrl::DrawFrame(QPainter& painter, const CVantelData& data)
{
    const float w = float(data.m_width);
    const float h = float(data.m_height);
    const auto zoomed = [this](float v) { return v * m_zoom / 100.0f; };
    const float left = m_originX + zoomed(w * -0.5f) - float(m_scrollX) + zoomed(m_edgeDelta[0]);
    const float top = m_originY + zoomed(h * -0.5f) - float(m_scrollY) + zoomed(m_edgeDelta[2]);
    const float right = m_originX + zoomed(w * 0.5f) - float(m_scrollX) + zoomed(m_edgeDelta[1]);
    const float bottom = m_originY + zoomed(h * 0.5f) - float(m_scrollY) + zoomed(m_edgeDelta[3]);
    m_overlay.DrawRect(painter, left, top, right - left, bottom - top);
    m_hitFrame[0] = left;
    m_hitFrame[1] = top;
    m_hitFrame[2] = right;
    m_hitFrame[3] = bottom;
}

void CVantelCtrl::DrawDirectionLine(QPainter& painter)
{
    const PointF a = ImageToClient(m_geoLine[0].x, m_geoLine[0].y);
    const PointF b = ImageToClient(m_geoLine[1].x, m_geoLine[1].y);
    m_overlay.DrawLine(painter, a.x, a.y, b.x, b.y);
    m_overlay.DrawStartHandle(painter, a.x, a.y);
    m_overlay.DrawEndHandle(painter, b.x, b.y);
}

void CVantelCtrl::DrawEllipseAndCentre(QPainter& painter)
{
    const RectF& e = m_geoEllipse;
    const float x = m_originX + m_zoom * e.x / 100.0f - float(m_scrollX);
    const float y = m_originY + m_zoom * e.y / 100.0f - float(m_scrollY);
    const float width = (m_originX + m_zoom * (e.x + e.width) / 100.0f - float(m_scrollX)) - x;
    const float height = (m_originY + m_zoom * (e.y + e.height) / 100.0f - float(m_scrollY)) - y;
    m_overlay.DrawEllipse(painter, x, y, width, height);
    m_overlay.DrawRect(painter, x, y, width, height);
    m_hitEllipse = RectF{x, y, width, height};
    m_hitCenter = ImageToClient(m_geoCenter.x, m_geoCenter.y);
    m_overlay.DrawCenterMarker(painter, m_hitCenter.x, m_hitCenter.y);
}

// ---- Hit testing ----

HitCode CVantelCtrl::HitTest(int mx, int my) const
{
    const float x = float(mx);
    const float y = float(my);
    if (m_geoType == Radial) {
        if (std::fabs(m_hitCenter.x - x) <= kTolerance && std::fabs(m_hitCenter.y - y) <= kTolerance)
            return HIT_CENTER;
        const RectF& e = m_hitEllipse;
        const int side = HitRect(e.x, e.y, e.x + e.width, e.y + e.height, x, y);
        if (side >= 0)
            return HitCode(HIT_ELLIPSE_TOP + side);
    }
    const int side = HitRect(m_hitFrame[0], m_hitFrame[1], m_hitFrame[2], m_hitFrame[3], x, y);
    return side >= 0 ? HitCode(HIT_FRAME_TOP + side) : HIT_NONE;
}

// ---- Mouse editing ----

void CVantelCtrl::OnLeftButtonDown(QPoint point)
{
    m_lastMouse = point;
    if (m_dragMode == DRAG_NONE) {
        m_pressPoint = ClientToImage(point.x(), point.y());
        m_moved = false;
        m_pressHit = HitTest(point.x(), point.y());
        ChooseDrag();
    }
    setFocus(Qt::MouseFocusReason);
}

void CVantelCtrl::ChooseDrag()
{
    const float l = m_geoEllipse.x;
    const float t = m_geoEllipse.y;
    const float r = l + m_geoEllipse.width;
    const float b = t + m_geoEllipse.height;
    switch (m_pressHit) {
    case HIT_NONE:
        if (m_geoType == Diagonal) {
            m_dragMode = DRAG_LINE;
        } else if (m_geoType == Radial) {
            m_dragMode = DRAG_ELLIPSE_CORNER;
            m_anchor = m_pressPoint;
        }
        break;
    case HIT_ELLIPSE_TOP:
        m_dragMode = DRAG_ELLIPSE_Y;
        m_edgeA = {l, b};
        m_edgeB = {r, b};
        break;
    case HIT_ELLIPSE_TOPRIGHT:
        m_dragMode = DRAG_ELLIPSE_CORNER;
        m_anchor = {l, b};
        break;
    case HIT_ELLIPSE_RIGHT:
        m_dragMode = DRAG_ELLIPSE_X;
        m_edgeA = {l, t};
        m_edgeB = {l, b};
        break;
    case HIT_ELLIPSE_BOTTOMRIGHT:
        m_dragMode = DRAG_ELLIPSE_CORNER;
        m_anchor = {l, t};
        break;
    case HIT_ELLIPSE_BOTTOM:
        m_dragMode = DRAG_ELLIPSE_Y;
        m_edgeA = {l, t};
        m_edgeB = {r, t};
        break;
    case HIT_ELLIPSE_BOTTOMLEFT:
        m_dragMode = DRAG_ELLIPSE_CORNER;
        m_anchor = {r, t};
        break;
    case HIT_ELLIPSE_LEFT:
        m_dragMode = DRAG_ELLIPSE_X;
        m_edgeA = {r, t};
        m_edgeB = {r, b};
        break;
    case HIT_ELLIPSE_TOPLEFT:
        m_dragMode = DRAG_ELLIPSE_CORNER;
        m_anchor = {r, b};
        break;
    case HIT_CENTER:
        m_dragMode = DRAG_CENTER;
        break;
    default:  // the frame's edges and corners
        m_dragMode = DRAG_RESIZE;
        break;
    }
}

void CVantelCtrl::OnMouseMove(QPoint point)
{
    m_lastMouse = point;
    const PointF p = ClientToImage(point.x(), point.y());
    HitCode hit = m_pressHit;
    if (m_dragMode != DRAG_NONE) {
        const bool first = !m_moved;
        if (first) {
            m_moved = true;
            m_doc.BeginContinuousEdit(&m_view);
        }
        if (const auto data = Current())
            DragTo(*data, p, first);
        RefreshGeometry();
        RepaintNow();
    } else {
        hit = HitTest(point.x(), point.y());
    }
    viewport()->setCursor(m_cursors.ForHit(hit, m_geoType));
    if (!m_hover) {
        m_hover = true;
        if (m_dragMode == DRAG_NONE)
            RepaintNow();
    }
}

void CVantelCtrl::DragTo(CVantelData& data, PointF p, bool first)
{
    switch (m_dragMode) {
    case DRAG_LINE:
        if (first)
            data.m_lineStart = m_pressPoint;
        data.m_lineEnd = p;
        break;
    case DRAG_ELLIPSE_CORNER:
        if (first && m_pressHit == HIT_NONE)
            data.m_center = PointF{UNSET_COORD, UNSET_COORD};
        data.m_ellipse = RectFromPoints(m_anchor, p);
        break;
    case DRAG_ELLIPSE_X:
        data.m_ellipse = RectFromPoints(PointF{p.x, m_edgeA.y}, m_edgeB);
        break;
    case DRAG_ELLIPSE_Y:
        data.m_ellipse = RectFromPoints(PointF{m_edgeA.x, p.y}, m_edgeB);
        break;
    case DRAG_CENTER:
        data.m_center = p;
        break;
    case DRAG_RESIZE:
        ResizeTo(data, p);
        break;
    case DRAG_NONE:
        break;
    }
}

void CVantelCtrl::ResizeTo(const CVantelData& data, PointF p)
{
    const float w = float(data.m_width);
    const float h = float(data.m_height);
    const float hw = w * 0.5f;
    const float hh = h * 0.5f;
    const int side = m_pressHit - HIT_FRAME_TOP;
    if (side == SIDE_TOP || side == SIDE_TOPLEFT || side == SIDE_TOPRIGHT)
        m_edgeDelta[2] = std::min(p.y + hh, h - kMinImageSide);
    if (side == SIDE_BOTTOM || side == SIDE_BOTTOMLEFT || side == SIDE_BOTTOMRIGHT)
        m_edgeDelta[3] = std::max(p.y - hh, -(h - kMinImageSide));
    if (side == SIDE_RIGHT || side == SIDE_TOPRIGHT || side == SIDE_BOTTOMRIGHT)
        m_edgeDelta[1] = std::max(p.x - hw, -(w - kMinImageSide));
    if (side == SIDE_LEFT || side == SIDE_TOPLEFT || side == SIDE_BOTTOMLEFT)
        m_edgeDelta[0] = std::min(p.x + hw, w - kMinImageSide);
    const ResizeResult size = ComputeResize(data);
    m_doc.SetLiveSize(&m_view, size.width, size.height);
}

CVantelCtrl::ResizeResult CVantelCtrl::ComputeResize(const CVantelData& data) const
{
    ResizeResult r;
    r.width = data.m_width;
    r.height = data.m_height;
    ResizeSide(m_edgeDelta[0], data.m_width, -1, r.width, r.shift.x);
    ResizeSide(m_edgeDelta[1], data.m_width, 1, r.width, r.shift.x);
    ResizeSide(m_edgeDelta[2], data.m_height, -1, r.height, r.shift.y);
    ResizeSide(m_edgeDelta[3], data.m_height, 1, r.height, r.shift.y);
    return r;
}

void CVantelCtrl::ApplyResize()
{
    const auto data = Current();
    if (!data)
        return;
    const ResizeResult r = ComputeResize(*data);
    const float noteX = (float(m_scrollX) + float(m_clientWidth) * 0.5f - m_originX) / (m_zoom / 100.0f);
    const float noteY = (float(m_scrollY) + float(m_clientHeight) * 0.5f - m_originY) / (m_zoom / 100.0f);
    data->m_width = r.width;
    data->m_height = r.height;
    if (!IsUnset(data->m_ellipse.x)) {
        data->m_ellipse.x -= r.shift.x;
        data->m_ellipse.y -= r.shift.y;
    }
    if (!IsUnset(data->m_center.x)) {
        data->m_center.x -= r.shift.x;
        data->m_center.y -= r.shift.y;
    }
    RefreshGeometry();
    m_doc.SetLiveSize(&m_view, 0, 0);
    std::fill(std::begin(m_edgeDelta), std::end(m_edgeDelta), 0.0f);
    UpdateScrollRanges();
    const float sx = m_zoom * (noteX - r.shift.x) / 100.0f + m_originX - float(m_clientWidth) * 0.5f;
    const float sy = m_zoom * (noteY - r.shift.y) / 100.0f + m_originY - float(m_clientHeight) * 0.5f;
    m_scrollX = std::clamp(SaturatingTrunc(double(sx)), 0, m_maxScrollX);
    m_scrollY = std::clamp(SaturatingTrunc(double(sy)), 0, m_maxScrollY);
    SetScrollBarPositions();
    RepaintNow();
    m_doc.UpdateAllViews(&m_view, HINT_SIZE);
}

void CVantelCtrl::OnLeftButtonUp()
{
    if (m_dragMode == DRAG_NONE)
        return;
    // Cleared first: the calls below may reach this again (cancel on focus
    // or activation changes) and must not close the edit twice.
    const DragMode mode = m_dragMode;
    m_dragMode = DRAG_NONE;
    if (!m_moved)
        return;
    if (mode == DRAG_RESIZE)
        ApplyResize();
    m_doc.EndContinuousEdit(&m_view, HINT_GEOMETRY);
    viewport()->update();
}

// The document changed from elsewhere during a drag (a new or opened
// document, an undo before the first movement): the snapshot and the geometry
// the drag works from are no longer current, so it ends without a write.
void CVantelCtrl::AbandonDrag()
{
    if (m_dragMode == DRAG_NONE)
        return;
    m_dragMode = DRAG_NONE;
    std::fill(std::begin(m_edgeDelta), std::end(m_edgeDelta), 0.0f);
    m_doc.SetLiveSize(&m_view, 0, 0);
}

void CVantelCtrl::OnMouseLeave()
{
    const bool had = m_hover;
    m_hover = false;
    if (m_dragMode == DRAG_NONE && had)
        RepaintNow();
}

void CVantelCtrl::OnWheel(int delta, bool ctrl, QPoint point)
{
    if (ctrl) {
        const double k = double(delta) / kWheelNotch;
        SetZoom(ClampStepZoom(float(double(m_zoom) * ZoomFactor(k))), point.x(), point.y(), true);
    } else {
        const int y = std::clamp(m_scrollY - delta / 5, 0, m_maxScrollY);
        if (y != m_scrollY) {
            m_scrollY = y;
            SetScrollBarPositions();
            RepaintNow();
        }
    }
    OnMouseMove(m_lastMouse);
}

}  // namespace lumora
