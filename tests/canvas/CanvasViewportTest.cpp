#include <climits>
#include <limits>

#include <gtest/gtest.h>

#include "CentredViewport.h"

using namespace lumora;

// Each case: an image point and the client point it lies on, worked out from
// the area (five zoomed image sides, at least the client, made odd) and the
// centred scroll position.
TEST(CanvasViewportTest, ImageAndClientPointsMapBothWays)
{
    struct Case {
        const char* name;
        float zoom;
        PointF image, client;
    };
    const Case cases[] = {
        {.name = "100 %: image centre on the client centre", .zoom = 100.0f,
         .image = {0.0f, 0.0f}, .client = {400.5f, 300.5f}},
        {.name = "100 %: top-left corner", .zoom = 100.0f, .image = {-200.0f, -200.0f}, .client = {200.5f, 100.5f}},
        {.name = "50 %: area 1001, scrolled to (100, 200)", .zoom = 50.0f,
         .image = {-200.0f, 200.0f}, .client = {300.5f, 400.5f}},
        {.name = "250 %: area 5001, scrolled to (2100, 2200)", .zoom = 250.0f,
         .image = {200.0f, -100.0f}, .client = {900.5f, 50.5f}},
        {.name = "37 %: area 801 x 741, scrolled to (0, 70)", .zoom = 37.0f,
         .image = {200.0f, -200.0f}, .client = {474.5f, 226.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasViewport v = CentredAt(c.zoom);
        const PointF client = v.ImageToClient(c.image.x, c.image.y);
        EXPECT_NEAR(client.x, c.client.x, 1e-3);
        EXPECT_NEAR(client.y, c.client.y, 1e-3);
        const PointF image = v.ClientToImage(c.client.x, c.client.y);
        EXPECT_NEAR(image.x, c.image.x, 1e-3);
        EXPECT_NEAR(image.y, c.image.y, 1e-3);
    }
}

// From 100 % centred (client (x, y) is image (x - 400.5, y - 300.5)). The
// scroll position is the anchor's image point zoomed, plus the new origin,
// minus the anchor, truncated and clamped to the scroll range.
TEST(CanvasViewportTest, ZoomKeepsTheAnchorsImagePointOrCentresTheImage)
{
    struct Case {
        const char* name;
        ZoomAnchor anchor;
        float zoom;
        int scrollX, scrollY;
        bool keepsAnchor;
    };
    const Case cases[] = {
        {.name = "client centre to 250 %", .anchor = ZoomAnchor::ClientCentre(), .zoom = 250.0f,
         .scrollX = 2099, .scrollY = 2199, .keepsAnchor = true},
        {.name = "a point to 150 %", .anchor = ZoomAnchor::At(100, 50), .zoom = 150.0f,
         .scrollX = 949, .scrollY = 1074, .keepsAnchor = true},
        {.name = "centred image at 333 %: area 6661", .anchor = ZoomAnchor::CentredImage(), .zoom = 333.0f,
         .scrollX = 2930, .scrollY = 3030, .keepsAnchor = false},
        {.name = "a point near the right edge to 50 %: would scroll to -99", .anchor = ZoomAnchor::At(799, 300),
         .zoom = 50.0f, .scrollX = 0, .scrollY = 200, .keepsAnchor = false},
        {.name = "the top-left corner to 50 %: would scroll past 201", .anchor = ZoomAnchor::At(0, 0),
         .zoom = 50.0f, .scrollX = 201, .scrollY = 350, .keepsAnchor = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasViewport v = CentredAt(100.0f);
        const PointF at = c.anchor.kind == ZoomAnchor::CLIENT_POINT ? c.anchor.point : v.ClientCentre();
        const PointF before = v.ClientToImage(at.x, at.y);
        v.SetZoom(c.zoom, c.anchor, kImage);
        EXPECT_FLOAT_EQ(v.Zoom(), c.zoom);
        EXPECT_EQ(v.ScrollX(), c.scrollX);
        EXPECT_EQ(v.ScrollY(), c.scrollY);
        if (c.keepsAnchor) {
            const PointF after = v.ClientToImage(at.x, at.y);
            // Within one client pixel: the scroll position is whole.
            EXPECT_NEAR(after.x, before.x, 100.0f / c.zoom);
            EXPECT_NEAR(after.y, before.y, 100.0f / c.zoom);
        }
    }
}

// A million-pixel side: at the largest zoom the area is capped at 2^30
// (made odd like 999999); at the smallest it is the client (made odd).
TEST(CanvasViewportTest, ZoomOutsideTheTypedRangeIsClampedAndTheAreaStaysInRange)
{
    struct Case {
        const char* name;
        float zoom;
        float clampedZoom;
        int area;
    };
    const Case cases[] = {
        {.name = "NaN", .zoom = std::numeric_limits<float>::quiet_NaN(), .clampedZoom = CanvasViewport::kMinZoom,
         .area = 801},
        {.name = "negative", .zoom = -5.0f, .clampedZoom = CanvasViewport::kMinZoom, .area = 801},
        {.name = "huge", .zoom = 1e30f, .clampedZoom = CanvasViewport::kMaxZoom, .area = (1 << 30) + 1},
    };
    const ImageSize large{1000000, 1000000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasViewport v = CentredAt(100.0f);
        v.SetZoom(c.zoom, ZoomAnchor::ClientCentre(), large);
        EXPECT_FLOAT_EQ(v.Zoom(), c.clampedZoom);
        EXPECT_EQ(v.AreaWidth(), c.area);
        EXPECT_EQ(v.MaxScrollX(), c.area - 800);
        EXPECT_GE(v.ScrollX(), 0);
        EXPECT_LE(v.ScrollX(), v.MaxScrollX());
    }
}

TEST(CanvasViewportTest, ScrollingStaysWithinTheScrollRange)
{
    CanvasViewport v = CentredAt(100.0f);
    EXPECT_TRUE(v.ScrollTo(-5, 99999));
    EXPECT_EQ(v.ScrollX(), 0);
    EXPECT_EQ(v.ScrollY(), 1401);
    EXPECT_FALSE(v.ScrollTo(INT_MIN, INT_MAX));  // clamped to where it is

    // A smaller image shrinks the area (801 x 601) and pulls the position in.
    v.Layout(ImageSize{40, 40});
    EXPECT_EQ(v.MaxScrollX(), 1);
    EXPECT_EQ(v.MaxScrollY(), 1);
    EXPECT_EQ(v.ScrollY(), 1);

    // No image: the area is the client.
    v.Layout(std::nullopt);
    EXPECT_EQ(v.AreaWidth(), 800);
    EXPECT_EQ(v.AreaHeight(), 600);
    EXPECT_EQ(v.ScrollY(), 0);
    EXPECT_FALSE(v.ScrollTo(10, 10));
}

TEST(CanvasViewportTest, PlacedImagePointLandsOnTheClientPoint)
{
    CanvasViewport v = CentredAt(200.0f);  // area 4001, origin 2000.5
    v.PlaceImagePoint(PointF{-100.0f, 50.0f}, PointF{10.0f, 20.0f});
    EXPECT_EQ(v.ScrollX(), 2000 - 200 - 10);  // 2000.5 - 200 - 10, truncated
    EXPECT_EQ(v.ScrollY(), 2000 + 100 - 20);
    const PointF client = v.ImageToClient(-100.0f, 50.0f);
    EXPECT_FLOAT_EQ(client.x, 10.5f);
    EXPECT_FLOAT_EQ(client.y, 20.5f);
}
