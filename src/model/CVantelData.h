#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "GradientPoint.h"
#include "GradientType.h"
#include "ImageFit.h"
#include "Interpolation.h"

namespace lumora {

class Bitmap;
class CArchive;

// The whole description of one gradient image. Geometry is in centred
// coordinates: image pixels, x right, y down, origin at the image centre.
class CVantelData {
public:
    CVantelData() = default;
    CVantelData(const CVantelData&) = default;
    CVantelData& operator=(const CVantelData&) = default;
    virtual ~CVantelData() = default;

    // Index of the only selected point, or -1 for none or several.
    int32_t FindSingleSelected() const;
    // Stops for a gradient brush: positions in 0..1 (first 0, last 1) and
    // colours; returns their count (at least 2).
    int32_t BuildStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const;
    // The stops as the renderer draws them: BuildStops, and for a method
    // other than Standard the knots of RampKnots between them; returns their
    // count. Defined with Render in render/ (lumora_render).
    int32_t BuildDrawnStops(std::vector<float>& positions, std::vector<uint32_t>& colors) const;
    // Effective direction line (start, end).
    std::pair<PointF, PointF> GetLine() const;
    // Effective ellipse rectangle and centre.
    void GetEllipse(RectF& rect, PointF& center) const;
    // True when some point's alpha is not 255.
    bool HasTransparency() const;
    // Line of the linear brush of the Diagonal type: from the corner behind
    // the user's direction across the whole image.
    std::pair<PointF, PointF> GetBrushLine() const;
    // The picture, or nullptr when no bitmap of the model's size can be had.
    // Defined in render/ (lumora_render).
    std::shared_ptr<Bitmap> Render() const;
    // The model at another image size with the picture stretched to it: the
    // placed geometry scaled by the ratios of the sides, unset geometry left
    // to follow the image, the points unchanged. The model's own sides must
    // be positive.
    CVantelData ScaledTo(int32_t width, int32_t height) const;
    // The model at another image size as fit says: Stretch is ScaledTo;
    // Cover and Contain scale the effective geometry by one factor about
    // the image centre, so that a circle stays a circle and a diagonal keeps
    // its angle. Linear gradients still run across the whole image. The
    // model's own sides must be positive.
    CVantelData FittedTo(int32_t width, int32_t height, ImageFit fit) const;
    // Writes or reads the project file form.
    void Serialize(CArchive& ar);

    int32_t m_width = 400;
    int32_t m_height = 400;
    GradientType m_type = TopToBottom;
    PointF m_lineStart;
    PointF m_lineEnd;
    RectF m_ellipse;
    PointF m_center;
    std::vector<GradientPoint> m_points;
    // Stored after the points, in the optional block of the project file.
    Interpolation m_interpolation = Interpolation::Standard;
    // Focus memo of the point editor pane: an opaque window identity and
    // the selection in it. Never stored in the project file.
    const void* m_focusWnd = nullptr;
    int32_t m_focusSelStart = 0;
    int32_t m_focusSelEnd = 0;

private:
    // At width x height with placed geometry multiplied by sx and sy.
    CVantelData ScaledBy(int32_t width, int32_t height, double sx, double sy) const;
    void StoreBlock(CArchive& ar) const;
    void LoadBlock(CArchive& ar);
};

// Stable ascending sort of the points by position (strict less-than).
void SortPoints(std::vector<GradientPoint>& points);

}  // namespace lumora
