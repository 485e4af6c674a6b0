/*
 * Checks the lightness strip: a 20-pixel-wide column of the current hue and saturation running
 * from white at row 0 to black at row 240, with a 10-pixel margin on its right where a black line
 * marks the chosen lightness. Row y stands for lightness 240 - y, so a press at row 100 sends
 * change 140. StripWindow builds the strip in an active host window and records its notifications
 * without a second value; LightnessPickerTest adds a check of one row across the strip's columns.
 * The tests cover painting, the cached column image, mouse gestures and the order of notifications
 * relative to the mouse grab.
 */
#include <functional>

#include <QPalette>

#include "ControlFixture.h"
#include "colorctrls/CLightnessPickerCtrl.h"

using lumora::CLightnessPickerCtrl;

namespace {

using Strings = std::vector<std::string>;

// A strip 30 pixels wide (strip 0..19, margin 20..29) in an active window,
// its notifications recorded.
struct StripWindow {
    StripWindow()
    {
        // A height of 241 gives one row per lightness 0..240.
        strip->setGeometry(10, 10, 30, 241);
        QObject::connect(strip, &CLightnessPickerCtrl::Notify, [this](const lumora::PickerNotify& n) { record(n); });
        ShowActive(host);
    }
    QWidget host;
    CLightnessPickerCtrl control{&host};
    CLightnessPickerCtrl* strip = &control;
    NotifyRecorder record{control, false};
};

class LightnessPickerTest : public ::testing::Test, public StripWindow {
protected:
    // Every pixel of row y across the strip, x 0..19, has colour c.
    static void ExpectStripRow(const QImage& image, int y, QRgb c, const char* what)
    {
        // Only x 0..19 is checked here; the margin has its own test.
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.pixel(x, y), c) << what << ": row " << y << ", x " << x;
    }
};

TEST_F(LightnessPickerTest, StripShowsHueAndSaturationFromWhiteToBlack)
{
    struct Case {
        const char* name;
        int hue, sat, row;
        QRgb expected;
    };
    // Row 180 is lightness 60, a quarter of full, and gives dark red 128; row 120 is the pure hue.
    const Case cases[] = {
        {.name = "red: top white", .hue = 0, .sat = 240, .row = 0, .expected = qRgb(255, 255, 255)},
        {.name = "red: middle pure", .hue = 0, .sat = 240, .row = 120, .expected = qRgb(255, 0, 0)},
        {.name = "red: bottom black", .hue = 0, .sat = 240, .row = 240, .expected = qRgb(0, 0, 0)},
        {.name = "red: quarter dark", .hue = 0, .sat = 240, .row = 180, .expected = qRgb(128, 0, 0)},
        {.name = "green: middle pure", .hue = 80, .sat = 240, .row = 120, .expected = qRgb(0, 255, 0)},
    };
    for (const Case& c : cases) {
        strip->SetHueSat(c.hue, c.sat);
        ExpectStripRow(Grab(*strip), c.row, c.expected, c.name);
    }
}

TEST_F(LightnessPickerTest, SaturationZeroGivesGreys)
{
    strip->SetHueSat(100, 0);
    const QImage image = Grab(*strip);
    for (int i = 0; i <= 240; ++i) {
        // Integer division truncates: row 120 gives 120 * 255 / 240 = 127.5, read as 127, while
        // row 0 gives 255 and row 240 gives 0.
        const int grey = (240 - i) * 255 / 240;
        ExpectStripRow(image, i, qRgb(grey, grey, grey), "grey");
    }
}

TEST_F(LightnessPickerTest, MarginInButtonColourWithMarkerLine)
{
    const QRgb button = strip->palette().color(QPalette::Button).rgb();
    // The button colour must not be black, or the marker row could not be told apart from the rest
    // of the margin.
    ASSERT_NE(button, qRgb(0, 0, 0));
    for (const int light : {120, 0, 240}) {
        strip->SetLight(light);
        const QImage image = Grab(*strip);
        for (int y = 0; y <= 240; ++y)
            for (int x = 20; x < 30; ++x)
                ASSERT_EQ(image.pixel(x, y), y == 240 - light ? qRgb(0, 0, 0) : button)
                    << "light " << light << " at (" << x << ", " << y << ")";
        // Every strip pixel in the marker's row equals the row's first pixel, so the black line
        // stays within x 20..29; light 0 puts it at row 240 and light 240 at row 0.
        ExpectStripRow(image, 240 - light, image.pixel(0, 240 - light), "the marker stays in the margin");
    }
    // SetLight sends no notifications.
    EXPECT_TRUE(record.texts.empty());
}

TEST_F(LightnessPickerTest, NarrowWidgetPaintsNothing)
{
    strip->SetHueSat(0, 240);
    strip->resize(10, 241);
    const QImage image = Grab(*strip);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y <= 240; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(image.pixel(x, y), first) << "(" << x << ", " << y << ")";
    // At 10 pixels wide, narrower than the 20-pixel strip, nothing is painted: every pixel matches
    // the first, and that pixel is not the white that row 0 of a red strip would show.
    EXPECT_NE(first, qRgb(255, 255, 255)) << "no strip";
}

TEST_F(LightnessPickerTest, ColumnRecomputedOnlyForNewHueOrSaturation)
{
    strip->SetHueSat(0, 240);
    Grab(*strip);
    // The cache key changes whenever the QImage is replaced or modified, so an unchanged key means
    // the column was not rebuilt.
    const qint64 red = strip->Column().cacheKey();
    strip->SetLight(30);
    strip->SetHueSat(0, 240);
    Grab(*strip);
    Grab(*strip);
    EXPECT_EQ(strip->Column().cacheKey(), red) << "lightness and repeated values keep the column";

    strip->SetHueSat(80, 240);
    EXPECT_EQ(strip->Column().cacheKey(), red) << "recomputed at the next paint, not before";
    Grab(*strip);
    EXPECT_NE(strip->Column().cacheKey(), red);
    // Green (hue 80) shows its pure colour at row 120 of the rebuilt column.
    EXPECT_EQ(strip->Column().pixel(0, 120), qRgb(0, 255, 0));
}

TEST_F(LightnessPickerTest, PressSequences)
{
    struct Case {
        const char* name;
        std::function<void(QWidget&)> gesture;
        Strings expected;
    };
    // The lightness starts at 120: row 120.
    const Case cases[] = {
        {.name = "click on the current lightness, x ignored",
         .gesture = [](QWidget& w) { Press(w, {-50, 120}); Release(w, {500, 120}); },
         .expected = {"begin", "end"}},
        {.name = "drag: one change per distinct row, release applied",
         .gesture =
             [](QWidget& w) {
                 Press(w, {5, 100});
                 // The move to x 25 stays in row 100 and sends nothing, because only the row
                 // counts; row 101 is lightness 139, and the release at row 90 is applied as 150.
                 Move(w, {25, 100});
                 Move(w, {5, 101});
                 Release(w, {5, 90});
             },
         .expected = {"begin", ChangeText(140), ChangeText(139), ChangeText(150), "end"}},
        {.name = "below the bottom gives 0, above the top 240",
         .gesture =
             [](QWidget& w) {
                 // Rows past either end clamp: rows 250 and 241 both give 0, so the move to 241
                 // sends nothing, and rows -5 and -300 both give 240.
                 Press(w, {5, 250});
                 Move(w, {5, 241});
                 Move(w, {5, -5});
                 Release(w, {5, -300});
             },
         .expected = {"begin", ChangeText(0), ChangeText(240), "end"}},
        {.name = "second press of a double click starts nothing",
         .gesture = [](QWidget& w) { DoubleClick(w, {5, 10}); Release(w, {5, 10}); },
         .expected = {}},
    };
    for (const Case& c : cases) {
        // Each case restarts at lightness 120 with an empty log; in the double-click case, the
        // double-click event starts no press, so its release sends nothing.
        strip->SetLight(120);
        record.Clear();
        c.gesture(*strip);
        EXPECT_EQ(record.texts, c.expected) << c.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.name;
    }
}

TEST_F(LightnessPickerTest, ReleasePositionAppliedBeforeGrabIsReleased)
{
    Press(*strip, {5, 100});
    EXPECT_EQ(QWidget::mouseGrabber(), strip);
    Release(*strip, {5, 40});
    EXPECT_EQ(record.texts, Strings({"begin", ChangeText(140), ChangeText(200), "end"}));
    // Unlike the picker, the strip sends the release's change 200 while it still holds the grab;
    // the press's begin and change come before the grab is taken, and end comes after the grab is
    // released.
    EXPECT_EQ(record.grabbed, std::vector<bool>({false, false, true, false}));
    EXPECT_EQ(strip->Light(), 200);
}

TEST_F(LightnessPickerTest, LostGrabEndsPressWithoutApplyingPosition)
{
    for (const LostGrab& lost : LostGrabCases()) {
        // Each cause gets a fresh window, because some causes hide or deactivate it.
        StripWindow w;
        Press(*w.strip, {5, 100});
        // The lost grab sends end; the later move and release are ignored, so the lightness stays
        // at 140 from the press.
        lost.cause(w.host, *w.strip);
        Move(*w.strip, {5, 50});
        Release(*w.strip, {5, 60});
        EXPECT_EQ(w.record.texts, Strings({"begin", ChangeText(140), "end"})) << lost.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << lost.name;
        EXPECT_EQ(w.strip->Light(), 140) << lost.name;
    }
}

}  // namespace
