#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/CVantelData.h"
#include "render/Bitmap.h"

// The colours a project draws top to bottom: its points as a TopToBottom
// gradient one pixel wide and height tall.
inline std::vector<uint32_t> RenderColumn(lumora::CVantelData data, int height)
{
    data.m_type = lumora::TopToBottom;
    data.m_width = 1;
    data.m_height = height;
    const std::shared_ptr<lumora::Bitmap> bitmap = data.Render();
    if (!bitmap)
        return {};
    return std::vector<uint32_t>(bitmap->Pixels(), bitmap->Pixels() + bitmap->PixelCount());
}

inline double Level(uint32_t argb, int shift) { return double((argb >> shift) & 0xFFu); }

// The pixel of column whose centre lies at `at` (0..1) has these levels,
// each rounded, within tolerance.
inline void ExpectLevels(const std::vector<uint32_t>& column, double at, double red, double green, double blue,
                         double alpha, double tolerance)
{
    const size_t y = size_t(std::floor(at * double(column.size())));
    ASSERT_LT(y, column.size());
    const uint32_t c = column[y];
    EXPECT_NEAR(Level(c, 16), std::round(red), tolerance) << "red at " << at;
    EXPECT_NEAR(Level(c, 8), std::round(green), tolerance) << "green at " << at;
    EXPECT_NEAR(Level(c, 0), std::round(blue), tolerance) << "blue at " << at;
    EXPECT_NEAR(Level(c, 24), std::round(alpha), tolerance) << "alpha at " << at;
}
