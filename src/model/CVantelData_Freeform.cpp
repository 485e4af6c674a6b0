// The freeform shape's data: the points' places, the falloff, and their
// entry in the optional block of the project file.
#include "CVantelData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CArchive.h"

// Decisions:
// - A point's place travels in the point itself, so every edit of the list
//   (sorting, reversing, deleting, pasting) keeps it with its colour.
// - Entry "FREE": a u32 count, the f32 falloff, then an f32 x and y for each
//   point in list order. It is written when some point has a place or the
//   falloff is not the default, so switching to another shape and back keeps
//   the places. A place never set is written as the unset value and read
//   back as unset.
// - A count that is not the number of points leaves every place unset (the
//   points then stand on a circle around the centre); the falloff is still
//   taken. An entry too short for its count ends the block's reading as any
//   damaged entry does: the points are kept.
// - The falloff is taken as stored; the picture clamps it to 1..8 and draws
//   one that is not a number as the default.

namespace lumora {

namespace {

constexpr int64_t kHeaderSize = 8;  // count and falloff
constexpr int64_t kPlaceSize = 8;

bool IsPlaced(PointF p) { return !IsUnset(p.x) && std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

float CVantelData::DrawnFalloff() const
{
    if (std::isnan(m_falloff))
        return kDefaultFalloff;
    return std::fmin(std::fmax(m_falloff, kMinFalloff), kMaxFalloff);
}

std::vector<PointF> CVantelData::FreeformPlaces() const
{
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
    const double radius = double(std::min(m_width, m_height)) * 0.25;
    const size_t n = m_points.size();
    std::vector<PointF> places(n);
    for (size_t k = 0; k < n; ++k) {
        const double a = kTurn * double(k) / double(n);
        places[k] = IsPlaced(m_points[k].place) ? m_points[k].place
                                                 : PointF{float(radius * std::sin(a)), float(-radius * std::cos(a))};
    }
    return places;
}

bool CVantelData::UsesFreeformEntry() const
{
    const float fresh = kDefaultFalloff;
    return std::memcmp(&m_falloff, &fresh, sizeof fresh) != 0 ||
           std::any_of(m_points.begin(), m_points.end(), [](const GradientPoint& p) { return !IsUnset(p.place.x); });
}

void CVantelData::StoreFreeform(CArchive& ar) const
{
    const uint32_t count = uint32_t(m_points.size());
    ar << uint32_t(kHeaderSize + kPlaceSize * count) << count << m_falloff;
    for (const GradientPoint& p : m_points)
        ar << p.place.x << p.place.y;
}

int64_t CVantelData::LoadFreeform(CArchive& ar, int64_t length)
{
    if (length < kHeaderSize)
        return -1;
    uint32_t count;
    float falloff;
    ar >> count >> falloff;
    if ((length - kHeaderSize) / kPlaceSize < int64_t{count})
        return -1;
    m_falloff = falloff;
    if (count != m_points.size())
        return kHeaderSize;
    for (GradientPoint& p : m_points)
        ar >> p.place.x >> p.place.y;
    return kHeaderSize + kPlaceSize * int64_t{count};
}

}  // namespace lumora
