/*
 * Checks the hue/saturation picker through its setters, grabbed images and synthetic mouse events,
 * reading its notifications as short texts from a NotifyRecorder. PickerWindow builds the picker
 * inside a host window and shows that window active; ColorPickerTest inherits this setup and adds
 * a scan for the black crosshair pixels. In every test, x is the hue (0..239) and saturation is
 * 240 minus y, so pixel (10, 20) reads as hue 10, saturation 220. The gesture loops call SetChoice
 * and then clear the recorder before each case, because SetChoice sends nothing and earlier
 * notifications would otherwise show up in the next case.
 */
#include <functional>
#include <set>
#include <utility>

#include "ControlFixture.h"
#include "colorctrls/CColorPickerCtrl.h"

using lumora::CColorPickerCtrl;

namespace {

using Pixel = std::pair<int, int>;
using Strings = std::vector<std::string>;

// A picker in an active window, its notifications recorded.
struct PickerWindow {
    // Members are built in declaration order, so host exists before control is parented to it, and
    // record is bound to control before the constructor body connects the signal.
    PickerWindow()
    {
        picker->move(10, 10);
        // Every Notify goes through record, which also notes whether the picker held the mouse
        // grab when it was sent.
        QObject::connect(picker, &CColorPickerCtrl::Notify, [this](const lumora::PickerNotify& n) { record(n); });
        ShowActive(host);
    }
    QWidget host;
    CColorPickerCtrl control{&host};
    CColorPickerCtrl* picker = &control;
    NotifyRecorder record{control, true};
};

class ColorPickerTest : public ::testing::Test, public PickerWindow {
protected:
    // Pixels of pure black, the crosshair's colour: the image has none.
    std::set<Pixel> BlackPixels()
    {
        // Scans every pixel of a fresh grab; since the crosshair is the only pure black, the
        // result is exactly the set of pixels its arms cover.
        const QImage image = Grab(*picker);
        std::set<Pixel> black;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0))
                    black.insert({x, y});
        return black;
    }
};

TEST_F(ColorPickerTest, IsFixedAt240By241)
{
    EXPECT_EQ(picker->size(), QSize(240, 241));
    // Equal minimum and maximum sizes fix the size at 240 columns, one per hue 0..239, and 241
    // rows, one per saturation 240 down to 0.
    EXPECT_EQ(picker->minimumSize(), picker->maximumSize());
    EXPECT_EQ(picker->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ColorPickerTest, ShowsHueAcrossAndSaturationDown)
{
    picker->SetChoice(200, 200);  // crosshair clear of the pixels below
    const QImage image = Grab(*picker);
    struct Case {
        const char* name;
        int x, y;
        QRgb expected;
    };
    // Hues 40 apart are a sixth of the 240-step circle, so x 0, 40, 80, 120 and 160 land on red,
    // yellow, green, cyan and blue; row 120 is saturation 120, half of full.
    const Case cases[] = {
        {.name = "red at hue 0", .x = 0, .y = 0, .expected = qRgb(255, 0, 0)},
        {.name = "yellow at hue 40", .x = 40, .y = 0, .expected = qRgb(255, 255, 0)},
        {.name = "green at hue 80", .x = 80, .y = 0, .expected = qRgb(0, 255, 0)},
        {.name = "cyan at hue 120", .x = 120, .y = 0, .expected = qRgb(0, 255, 255)},
        {.name = "blue at hue 160", .x = 160, .y = 0, .expected = qRgb(0, 0, 255)},
        {.name = "half-saturated red", .x = 0, .y = 120, .expected = qRgb(191, 64, 64)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.expected) << c.name;
    // Row 240 is saturation 0, where every hue gives the same mid grey 127.
    for (int x = 0; x < 240; ++x)
        ASSERT_EQ(image.pixel(x, 240), qRgb(127, 127, 127)) << "grey bottom row at x " << x;
}

TEST_F(ColorPickerTest, CrosshairDrawsOnlyArmsInside)
{
    // Each arm as the pixels it covers; the 6 x 6 pixels around the point
    // stay open.
    const auto row = [](int x0, int x1, int y) {
        std::set<Pixel> s;
        for (int x = x0; x <= x1; ++x)
            s.insert({x, y});
        return s;
    };
    const auto column = [](int x, int y0, int y1) {
        std::set<Pixel> s;
        for (int y = y0; y <= y1; ++y)
            s.insert({x, y});
        return s;
    };
    const auto join = [](std::initializer_list<std::set<Pixel>> parts) {
        std::set<Pixel> s;
        for (const auto& p : parts)
            s.insert(p.begin(), p.end());
        return s;
    };
    struct Case {
        const char* name;
        int hue, sat;
        std::set<Pixel> expected;
    };
    // A choice maps to point (hue, 240 - sat), and the arms span x-9..x-4, x+3..x+8, y-9..y-4 and
    // y+3..y+8; for hue 100, sat 100 that is point (100, 140), with the left arm ending at x 96
    // and the right arm starting at x 103.
    const Case cases[] = {
        {.name = "inside: all four arms",
         .hue = 100,
         .sat = 100,
         .expected = join({row(91, 96, 140), row(103, 108, 140), column(100, 131, 136), column(100, 143, 148)})},
        {.name = "bottom-left corner: right and upper arms",
         .hue = 0,
         .sat = 0,
         .expected = join({row(3, 8, 240), column(0, 231, 236)})},
        {.name = "top-right corner: left and lower arms",
         .hue = 239,
         .sat = 240,
         .expected = join({row(230, 235, 0), column(239, 3, 8)})},
        {.name = "near the left edge: left arm clipped",
         .hue = 5,
         .sat = 120,
         .expected = join({row(0, 1, 120), row(8, 13, 120), column(5, 111, 116), column(5, 123, 128)})},
    };
    // Each case grabs anew after SetChoice, so the set holds only the latest crosshair; at hue 5
    // the left arm would span x -4..1 and keeps only x 0 and 1.
    for (const Case& c : cases) {
        picker->SetChoice(c.hue, c.sat);
        EXPECT_EQ(BlackPixels(), c.expected) << c.name;
    }
}

TEST_F(ColorPickerTest, HostChoiceMovesCrosshairAndSendsNothing)
{
    // Hue 20, saturation 30 puts the point at (20, 210); the right arm starts three pixels over at
    // x 23, and x 22 is the last pixel of the open gap.
    picker->SetChoice(20, 30);
    EXPECT_EQ(picker->Hue(), 20);
    EXPECT_EQ(picker->Sat(), 30);
    const std::set<Pixel> black = BlackPixels();
    EXPECT_EQ(black.count({23, 210}), 1u) << "first pixel of the right arm";
    EXPECT_EQ(black.count({22, 210}), 0u) << "last open pixel";
    // Out-of-range values are clamped on each axis, hue to 0..239 and saturation to 0..240, rather
    // than wrapped or rejected.
    picker->SetChoice(500, -7);
    EXPECT_EQ(std::make_pair(picker->Hue(), picker->Sat()), std::make_pair(239, 0));
    // Neither SetChoice call, including the clamped one, produced a notification.
    EXPECT_TRUE(record.texts.empty());
}

TEST_F(ColorPickerTest, PressSequences)
{
    struct Case {
        const char* name;
        std::function<void(QWidget&)> gesture;
        Strings expected;
    };
    // The choice starts at hue 100, saturation 100: pixel (100, 140).
    const Case cases[] = {
        {.name = "click on the current choice",
         .gesture = [](QWidget& w) { Press(w, {100, 140}); Release(w, {100, 140}); },
         .expected = {"begin", "end"}},
        {.name = "click elsewhere",
         .gesture = [](QWidget& w) { Press(w, {10, 20}); Release(w, {10, 20}); },
         .expected = {"begin", "change 10 220", "end"}},
        {.name = "drag: one change per distinct position, release applied",
         .gesture =
             [](QWidget& w) {
                 // Repeated moves to the same pixel add nothing, and the release point (12, 21) is
                 // applied as a last change before end.
                 Press(w, {10, 20});
                 Move(w, {10, 20});
                 Move(w, {11, 20});
                 Move(w, {11, 20});
                 Move(w, {11, 21});
                 Release(w, {12, 21});
             },
         .expected = {"begin", "change 10 220", "change 11 220", "change 11 219", "change 12 219", "end"}},
        {.name = "moves without a press send nothing",
         .gesture = [](QWidget& w) { MoveWithoutButton(w, {5, 5}); Move(w, {6, 6}); Release(w, {6, 6}); },
         .expected = {}},
        {.name = "second press of a double click starts nothing",
         .gesture =
             [](QWidget& w) {
                 Press(w, {10, 20});
                 Release(w, {10, 20});
                 // The double-click event does not count as a new press, so the move and release
                 // that follow have no press to continue and send nothing.
                 DoubleClick(w, {30, 40});
                 Move(w, {31, 40});
                 Release(w, {31, 40});
             },
         .expected = {"begin", "change 10 220", "end"}},
    };
    for (const Case& c : cases) {
        // SetChoice comes before Clear, so each case starts at (100, 140) with an empty log.
        picker->SetChoice(100, 100);
        record.Clear();
        c.gesture(*picker);
        EXPECT_EQ(record.texts, c.expected) << c.name;
        // Every sequence, even one with no press, must leave no widget holding the mouse grab.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.name;
    }
}

TEST_F(ColorPickerTest, DragBeyondEachEdgeClamps)
{
    struct Case {
        const char* name;
        QPoint to;
        int hue, sat;
    };
    // Clamping is per axis: the left case keeps saturation 100 because y stays at 140, while (-1,
    // 241) clamps both axes to hue 0, saturation 0.
    const Case cases[] = {
        {.name = "left", .to = {-50, 140}, .hue = 0, .sat = 100},
        {.name = "right", .to = {400, 140}, .hue = 239, .sat = 100},
        {.name = "above", .to = {100, -30}, .hue = 100, .sat = 240},
        {.name = "below", .to = {100, 600}, .hue = 100, .sat = 0},
        {.name = "beyond a corner", .to = {-1, 241}, .hue = 0, .sat = 0},
    };
    for (const Case& c : cases) {
        picker->SetChoice(100, 100);
        record.Clear();
        // The press lands on the current choice, so the only change comes from the move; the
        // release at the same point adds none.
        Press(*picker, {100, 140});
        Move(*picker, c.to);
        Release(*picker, c.to);
        EXPECT_EQ(record.texts, Strings({"begin", ChangeText(c.hue, c.sat), "end"})) << c.name;
        EXPECT_EQ(std::make_pair(picker->Hue(), picker->Sat()), std::make_pair(c.hue, c.sat)) << c.name;
    }
}

TEST_F(ColorPickerTest, GrabHeldDuringPressAndReleasedBeforeLastChange)
{
    record.Clear();
    Press(*picker, {10, 20});
    // The picker holds the mouse grab while the button is down.
    EXPECT_EQ(QWidget::mouseGrabber(), picker);
    Release(*picker, {30, 40});
    EXPECT_EQ(record.texts, Strings({"begin", "change 10 220", "change 30 200", "end"}));
    // None of the four notifications was sent while the picker held the grab, not even the change
    // from the release point, which arrives after the grab is gone.
    EXPECT_EQ(record.grabbed, std::vector<bool>({false, false, false, false}));
}

TEST_F(ColorPickerTest, LostGrabEndsPressWithoutApplyingPosition)
{
    for (const LostGrab& lost : LostGrabCases()) {
        // Each cause gets a fresh PickerWindow, because several causes hide or deactivate their
        // window.
        PickerWindow w;
        Press(*w.picker, {10, 20});
        Move(*w.picker, {11, 20});
        // Losing the grab ends the press with end; the later move and release find no press and
        // are ignored, so the hue stays at 11 from the last move.
        lost.cause(w.host, *w.picker);
        Move(*w.picker, {50, 50});
        Release(*w.picker, {60, 60});
        EXPECT_EQ(w.record.texts, Strings({"begin", ChangeText(10, 220), ChangeText(11, 220), "end"})) << lost.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << lost.name;
        EXPECT_EQ(w.picker->Hue(), 11) << lost.name;
    }
}

}  // namespace
