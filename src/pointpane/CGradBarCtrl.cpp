#include "CGradBarCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include "colorctrls/ArgbText.h"
#include "colorctrls/KeyStepping.h"
#include "document/CBackgroundPatterns.h"
#include "model/CVantelData.h"
#include "model/GradientShape.h"
#include "render/BlendOver.h"
#include "render/ColorRamp.h"
#include "render/RowShader.h"

// Decisions:
// - The strip's colours come from the image renderer's ramp (the stops as
//   drawn, with the interpolation method's knots) and kernels:
//   strip column i has t = i / (width - 1), so position 0 lies on the first
//   column and 100 on the last.
// - The strip is rebuilt when the bar's size changes, not only in SetData:
//   layouts size the bar after the owner has handed it its first snapshot,
//   and the colour a click adds must be the one shown under the pointer.
// - Transparent strip colours are blended over the checkerboard with the
//   canvas's straight-alpha blend; every strip pixel is exact.
// - A marker at a fractional place is resampled here, linearly between its
//   two neighbouring whole places: the raster engine snaps images drawn
//   with a pure translation to whole pixels, smoothing or not.
// - A marker whose image would lie outside the client area, or whose
//   position is not a finite number, is not drawn (positions in a project
//   file may be anything).
// - ListMode's bands are drawn by the same ramp and kernels, from two stops
//   a band: point i's colour from i / n to (i + 1) / n, hard edges between.

namespace lumora {

namespace {

constexpr int kStripLeft = 3;
constexpr int kMaxStripWidth = 301;
constexpr int kMarkerSide = 7;
constexpr int kPreferredStripHeight = 20;
constexpr double kHitDistance = 4.0;  // pixels from a marker's tip that still hit it

// Coverage of the marker image, rows from the top: a smoothed triangle
// pointing up, its tip in column 3.
constexpr float kMarkerCoverage[kMarkerSide][kMarkerSide] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0, 0},
    {0, 0, 0.6f, 1, 0.6f, 0, 0},
    {0, 0.2f, 1, 1, 1, 0.2f, 0},
    {0, 0.8f, 1, 1, 1, 0.8f, 0},
    {0.4f, 1, 1, 1, 1, 1, 0.4f},
    {1, 1, 1, 1, 1, 1, 1},
};

QImage MakeMarker(uint32_t argb)
{
    QImage image(kMarkerSide, kMarkerSide, QImage::Format_ARGB32);
    const uint32_t alpha = argb >> 24;
    for (int y = 0; y < kMarkerSide; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kMarkerSide; ++x) {
            const float c = kMarkerCoverage[y][x];
            const uint32_t a = uint32_t(float(alpha) * c + 0.5f);
            row[x] = c == 0.0f ? 0u : (a << 24) | (argb & 0xFFFFFFu);
        }
    }
    return image;
}

// The strip's row of colours: the renderer's uniform-rows path along a line
// from the centre of row 0 to the centre of row width - 1 gives row i exactly
// t = i / (width - 1).
std::vector<uint32_t> StripRow(const std::vector<float>& positions, const std::vector<uint32_t>& colors, int width)
{
    const ColorRamp ramp(positions, colors);
    const float half = (float(width) - 1.0f) * 0.5f;
    const RowShader shader = RowShader::Linear(ramp, 1, width, PointF{0.0f, -half}, PointF{0.0f, half});
    std::vector<uint32_t> row(static_cast<size_t>(width));
    shader.ShadeRowColors(0, row.size(), row.data());
    return row;
}

// image moved right by fraction (0 <= fraction < 1) of a pixel, one column
// wider, each pixel interpolated linearly in premultiplied ARGB.
QImage ShiftRight(const QImage& image, float fraction)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.width() + 1, src.height(), QImage::Format_ARGB32_Premultiplied);
    const float keep = 1.0f - fraction;
    for (int y = 0; y < src.height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t here = x < src.width() ? from[x] : 0u;
            const uint32_t left = x > 0 ? from[x - 1] : 0u;
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const float v = keep * float((here >> shift) & 0xFFu) + fraction * float((left >> shift) & 0xFFu);
                pixel |= uint32_t(v + 0.5f) << shift;
            }
            to[x] = pixel;
        }
    }
    return out;
}

bool IsSelected(const GradientPoint& point) { return (point.flags & GPF_SELECTED) != 0; }

// Two stops a point, in list order: a band of each colour, equally wide.
void BandStops(const std::vector<GradientPoint>& points, std::vector<float>& positions, std::vector<uint32_t>& colors)
{
    const double n = double(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        for (const double edge : {double(i), double(i + 1)}) {
            positions.push_back(float(edge / n));
            colors.push_back(points[i].color);
        }
    }
}

QColor Opaque(uint32_t patternColor) { return QColor::fromRgba(PatternColorToArgb(patternColor)); }

}  // namespace

CGradBarCtrl::CGradBarCtrl(const CBackgroundPatterns& patterns, QWidget* parent)
    : QWidget(parent),
      m_patterns(patterns),
      m_markerNormal(MakeMarker(0xFF000000u)),
      m_markerSelected(MakeMarker(0xFFFF0000u))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("グラデーションバー"));
    DescribeSelection();
}

QSize CGradBarCtrl::sizeHint() const
{
    return QSize(kMaxStripWidth + 2 * kStripLeft, kPreferredStripHeight + kMarkerSide);
}

void CGradBarCtrl::SetData(std::shared_ptr<const CVantelData> data)
{
    m_data = std::move(data);
    RebuildStrip();
    DescribeSelection();
    update();
}

// For screen readers: the selected point's position and colour, or how
// many points are selected.
void CGradBarCtrl::DescribeSelection()
{
    const auto selected = m_data ? std::count_if(m_data->m_points.begin(), m_data->m_points.end(),
                                                 [](const GradientPoint& p) { return (p.flags & GPF_SELECTED) != 0; })
                                 : 0;
    QString text;
    if (selected == 1 && ListMode()) {
        const int index = m_data->FindSingleSelected();
        text = tr("選択中のポイント: %1 番目、ARGB=%2")
                   .arg(index + 1)
                   .arg(ArgbText(m_data->m_points[size_t(index)].color));
    } else if (selected == 1) {
        const GradientPoint& point = m_data->m_points[size_t(m_data->FindSingleSelected())];
        text = tr("選択中のポイント: 位置 %1%、ARGB=%2")
                   .arg(QString::asprintf("%.2f", double(point.position)), ArgbText(point.color));
    } else if (selected == 0) {
        text = tr("ポイントが選択されていません");
    } else {
        text = tr("%1 個のポイントが選択されています").arg(qlonglong(selected));
    }
    setAccessibleDescription(text);
}

void CGradBarCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() == 0 && size.height() == 0)
        return;
    const QRect rect(kStripLeft, 0, std::min(size.width() - 2 * kStripLeft, kMaxStripWidth),
                     size.height() - kMarkerSide);
    if (rect == m_stripRect)
        return;
    m_stripRect = rect;
    RebuildStrip();
}

void CGradBarCtrl::RebuildStrip()
{
    RebuildMidpoints();
    const int w = m_stripRect.width();
    const int h = m_stripRect.height();
    if (!m_data || (w == 0 && h == 0))
        return;
    std::vector<float> positions;
    std::vector<uint32_t> colors;
    if (ListMode())
        BandStops(m_data->m_points, positions, colors);
    else
        m_data->BuildDrawnStops(positions, colors);
    m_stripHasAlpha = false;
    for (uint32_t c : colors)
        m_stripHasAlpha = m_stripHasAlpha || (c >> 24) != 0xFFu;
    m_strip = QImage();
    if (w <= 0 || h <= 0)
        return;
    const std::vector<uint32_t> row = StripRow(positions, colors, w);
    m_strip = QImage(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::copy(row.begin(), row.end(), reinterpret_cast<uint32_t*>(m_strip.scanLine(y)));
}

// ---- Coordinates ----

bool CGradBarCtrl::ListMode() const
{
    return m_data && !m_data->m_points.empty() && m_data->DrawnShape() == GradientShape::Freeform;
}

float CGradBarCtrl::BarPosition(size_t index) const
{
    if (!ListMode())
        return m_data->m_points[index].position;
    return float(100.0 * (double(index) + 0.5) / double(m_data->m_points.size()));
}

int CGradBarCtrl::BandAt(int x) const
{
    const float position = PositionAt(x);
    if (!ListMode() || position < 0.0f)
        return -1;
    const int n = int(m_data->m_points.size());
    return std::min(n - 1, int(double(position) / 100.0 * double(n)));
}

// Percent of client column x, clamped to 0..100 (NaN to 0); x may lie off the strip.
float CGradBarCtrl::XToPosition(int x) const
{
    const float p = float(x - m_stripRect.left()) * 100.0f / float(m_stripRect.width() - 1);
    if (!(p > 0.0f))
        return 0.0f;
    if (!(p < 100.0f))
        return 100.0f;
    return p;
}

// Distance of a position from the strip's left edge in pixels, unrounded.
float CGradBarCtrl::PositionToOffset(float position) const
{
    return float(m_stripRect.width() - 1) * (position / 100.0f);
}

// Client column of a marker's tip, as a double so that any position fits.
double CGradBarCtrl::MarkerCentre(float position) const
{
    return double(m_stripRect.left()) + std::trunc(double(PositionToOffset(position) + 0.5f));
}

// Client x of a marker image's left edge.
float CGradBarCtrl::MarkerLeft(float position) const
{
    return float(m_stripRect.left() - kMarkerSide / 2) + PositionToOffset(position);
}

float CGradBarCtrl::PositionAt(int x) const
{
    if (x < m_stripRect.left() || x >= m_stripRect.left() + m_stripRect.width())
        return -100.0f;
    return XToPosition(x);
}

int CGradBarCtrl::FindMarker(int x, bool selected) const
{
    if (!m_data)
        return -1;
    int found = -1;
    double best = 0.0;
    const auto& points = m_data->m_points;
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsSelected(points[i]) != selected)
            continue;
        const double d = std::fabs(double(x) - MarkerCentre(BarPosition(i)));
        if (d <= kHitDistance && (found < 0 || d < best)) {
            found = int(i);
            best = d;
        }
    }
    return found;
}

bool CGradBarCtrl::CanHit() const
{
    return m_data && m_stripRect.width() > 0 && m_stripRect.height() > 0;
}

int CGradBarCtrl::KeyPoint() const
{
    if (!m_data || m_data->m_points.empty())
        return -1;
    const int selected = m_data->FindSingleSelected();
    if (selected >= 0)
        return selected;
    const auto& points = m_data->m_points;
    const auto focused =
        std::find_if(points.begin(), points.end(), [](const GradientPoint& p) { return (p.flags & GPF_FOCUSED) != 0; });
    return focused == points.end() ? 0 : int(focused - points.begin());
}

int CGradBarCtrl::MarkerAt(int x) const
{
    if (!CanHit())
        return -1;
    const int selected = FindMarker(x, true);
    return selected >= 0 ? selected : FindMarker(x, false);
}

uint32_t CGradBarCtrl::StripColorAt(int x) const
{
    const int i = x - m_stripRect.left();
    if (i < 0 || i >= m_strip.width() || m_strip.height() <= 0)
        return 0xFF000000u;
    return reinterpret_cast<const uint32_t*>(m_strip.constScanLine(0))[i];
}

// ---- Painting ----

void CGradBarCtrl::paintEvent(QPaintEvent* /*event*/)
{
    if (width() <= 0 || height() <= 0)
        return;
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(palette().color(QPalette::Button));
    if (m_stripHasAlpha) {
        QPainter painter(&frame);
        DrawChecker(painter);
    }
    BlendStrip(frame);
    if (m_data) {
        QPainter painter(&frame);
        DrawMidpoints(painter);
        DrawMarkers(painter);
        if (hasFocus() && m_keyFocus)
            DrawKeyFocus(painter);
    }
    QPainter(this).drawImage(QPoint(0, 0), frame);
}

// The pattern's checkerboard under the strip: cells half the strip's height
// wide, the one at the strip's top-left corner in color1. For an odd height
// the middle row keeps color1.
void CGradBarCtrl::DrawChecker(QPainter& painter) const
{
    const QRect& r = m_stripRect;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const BackgroundPattern& pattern = m_patterns.Current();
    const QColor second = Opaque(pattern.color2);
    painter.save();
    painter.setClipRect(r);
    painter.fillRect(r, Opaque(pattern.color1));
    const int t = r.height() / 2;
    const int right = r.left() + r.width();
    for (int x = r.left() + t; t > 0 && x < right; x += 2 * t)
        painter.fillRect(x, r.top(), t, t, second);
    for (int x = r.left(); t > 0 && x < right; x += 2 * t)
        painter.fillRect(x, r.top() + r.height() - t, t, r.height() - t, second);
    painter.restore();
}

void CGradBarCtrl::BlendStrip(QImage& frame) const
{
    const int w = std::min(m_strip.width(), frame.width() - m_stripRect.left());
    const int h = std::min(m_strip.height(), frame.height() - m_stripRect.top());
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(m_strip.constScanLine(y));
        auto* dst = reinterpret_cast<uint32_t*>(frame.scanLine(m_stripRect.top() + y)) + m_stripRect.left();
        for (int x = 0; x < w; ++x)
            dst[x] = BlendOver(src[x], dst[x]);
    }
}

void CGradBarCtrl::DrawKeyFocus(QPainter& painter) const
{
    const int index = KeyPoint();
    if (index < 0) {
        DrawFocusFrame(painter, m_stripRect);
        return;
    }
    const int left = int(std::floor(MarkerLeft(BarPosition(size_t(index)))));
    DrawFocusFrame(painter, QRect(left - 2, m_stripRect.top() + m_stripRect.height(), kMarkerSide + 4, kMarkerSide));
}

// Unselected markers first, so that selected ones lie on top.
void CGradBarCtrl::DrawMarkers(QPainter& painter) const
{
    const int top = m_stripRect.top() + m_stripRect.height();
    const auto& points = m_data->m_points;
    for (const bool selected : {false, true}) {
        for (size_t i = 0; i < points.size(); ++i) {
            if (IsSelected(points[i]) != selected)
                continue;
            const float left = MarkerLeft(BarPosition(i));
            if (!(left > -float(kMarkerSide) && left < float(width())))
                continue;
            const float whole = std::floor(left);
            painter.drawImage(QPoint(int(whole), top),
                              ShiftRight(selected ? m_markerSelected : m_markerNormal, left - whole));
        }
    }
}

}  // namespace lumora
