/*
 * Drives the hue/saturation picker and the lightness strip with synthetic key events sent straight
 * to each control, then checks the notifications and how focus is shown. The fixture places both
 * controls side by side in one active window, each with its own recorder. Key builds a single
 * press or release carrying an auto-repeat flag; Click sends a non-repeated press and release,
 * which the controls report as one run of begin, change, end. Plain arrows step by 1 and Shift
 * steps by 10; hue wraps round at 240, while saturation and lightness stop at 0 and 240.
 */
#include <QKeyEvent>
#include <QTest>

#include "ControlFixture.h"
#include "colorctrls/CColorPickerCtrl.h"
#include "colorctrls/CLightnessPickerCtrl.h"

using lumora::CColorPickerCtrl;
using lumora::CLightnessPickerCtrl;

namespace {

using Strings = std::vector<std::string>;

// A picker and a strip in an active window, their notifications recorded.
class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest()
    {
        picker.move(10, 10);
        // The strip sits at x 260, right of the picker's 240-pixel width, so the two controls do
        // not overlap.
        strip.setGeometry(260, 10, 30, 241);
        QObject::connect(&picker, &CColorPickerCtrl::Notify, [this](const lumora::PickerNotify& n) { pickerLog(n); });
        QObject::connect(&strip, &CLightnessPickerCtrl::Notify, [this](const lumora::PickerNotify& n) { stripLog(n); });
        ShowActive(host);
    }

    static void Key(QWidget& control, QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool autoRepeat)
    {
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        // sendEvent delivers the event synchronously to this control, whichever widget has focus.
        QApplication::sendEvent(&control, &event);
    }
    // A press and its release.
    static void Click(QWidget& control, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Key(control, QEvent::KeyPress, key, mods, false);
        Key(control, QEvent::KeyRelease, key, mods, false);
    }

    QWidget host;
    CColorPickerCtrl picker{&host};
    CLightnessPickerCtrl strip{&host};
    // The picker's log includes the saturation as a second value; the strip's log records only the
    // lightness.
    NotifyRecorder pickerLog{picker, true};
    NotifyRecorder stripLog{strip, false};
};

TEST_F(KeyboardTest, ArrowsStepThePickersHueRoundAndItsSaturationToTheEnds)
{
    const struct {
        const char* name;
        int hue, sat;  // before
        int key;
        Qt::KeyboardModifiers mods;
        Strings sent;
    } cases[] = {
        {.name = "right", .hue = 100, .sat = 50, .key = Qt::Key_Right, .mods = Qt::NoModifier,
         .sent = {"begin", "change 101 50", "end"}},
        {.name = "shift+left", .hue = 100, .sat = 50, .key = Qt::Key_Left, .mods = Qt::ShiftModifier,
         .sent = {"begin", "change 90 50", "end"}},
        {.name = "left past 0 goes round", .hue = 3, .sat = 50, .key = Qt::Key_Left, .mods = Qt::ShiftModifier,
         .sent = {"begin", "change 233 50", "end"}},
        {.name = "right past 239 goes round", .hue = 239, .sat = 50, .key = Qt::Key_Right, .mods = Qt::NoModifier,
         .sent = {"begin", "change 0 50", "end"}},
        {.name = "up", .hue = 100, .sat = 50, .key = Qt::Key_Up, .mods = Qt::NoModifier,
         .sent = {"begin", "change 100 51", "end"}},
        {.name = "shift+up stops at 240", .hue = 100, .sat = 235, .key = Qt::Key_Up, .mods = Qt::ShiftModifier,
         .sent = {"begin", "change 100 240", "end"}},
        {.name = "down at 0 changes nothing", .hue = 100, .sat = 0, .key = Qt::Key_Down, .mods = Qt::NoModifier,
         .sent = {}},
        {.name = "another key", .hue = 100, .sat = 50, .key = Qt::Key_A, .mods = Qt::NoModifier, .sent = {}},
    };
    // Shift+Left from hue 3 gives 3 - 10 = -7, which wraps to 233, and Right at 239 wraps to 0;
    // saturation clamps instead, so 235 + 10 stops at 240, and Down at 0 sends not even begin.
    for (const auto& c : cases) {
        picker.SetChoice(c.hue, c.sat);
        pickerLog.Clear();
        Click(picker, c.key, c.mods);
        EXPECT_EQ(pickerLog.texts, c.sent) << c.name;
    }
}

TEST_F(KeyboardTest, UpAndDownStepTheLightnessToTheEnds)
{
    const struct {
        const char* name;
        int light;
        int key;
        Qt::KeyboardModifiers mods;
        Strings sent;
    } cases[] = {
        {.name = "up", .light = 120, .key = Qt::Key_Up, .mods = Qt::NoModifier, .sent = {"begin", "change 121", "end"}},
        {.name = "shift+down", .light = 120, .key = Qt::Key_Down, .mods = Qt::ShiftModifier,
         .sent = {"begin", "change 110", "end"}},
        {.name = "shift+up stops at 240", .light = 236, .key = Qt::Key_Up, .mods = Qt::ShiftModifier,
         .sent = {"begin", "change 240", "end"}},
        {.name = "down at 0", .light = 0, .key = Qt::Key_Down, .mods = Qt::NoModifier, .sent = {}},
        {.name = "left is no lightness key", .light = 120, .key = Qt::Key_Left, .mods = Qt::NoModifier, .sent = {}},
    };
    // Lightness also clamps, so 236 + 10 gives 240; Down at 0 and the Left key send nothing at
    // all, so a key that changes nothing starts no run.
    for (const auto& c : cases) {
        strip.SetLight(c.light);
        stripLog.Clear();
        Click(strip, c.key, c.mods);
        EXPECT_EQ(stripLog.texts, c.sent) << c.name;
    }
}

// A held key is one run: auto-repeated presses change the value, the
// release ends the run; so does the focus leaving.
TEST_F(KeyboardTest, AHeldKeyIsOneRunEndedByTheReleaseOrTheFocusLeaving)
{
    strip.SetLight(100);
    Key(strip, QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, false);
    // The release flagged as auto-repeat belongs to the held key and does not end the run; the
    // repeated press adds change 102, and only the final plain release sends end.
    Key(strip, QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, true);
    Key(strip, QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    Key(strip, QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, false);
    EXPECT_EQ(stripLog.texts, Strings({"begin", "change 101", "change 102", "end"}));

    picker.setFocus(Qt::TabFocusReason);
    picker.SetChoice(10, 10);
    // This press has no release; moving focus to the strip is what ends the picker's run with end.
    Key(picker, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, false);
    strip.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(pickerLog.texts, Strings({"begin", "change 11 10", "end"}));
}

// Tab reaches both; the focused one shows a frame the other does not.
TEST_F(KeyboardTest, TabReachesThePickersAndTheFocusedOneShowsIt)
{
    // TabFocus in the policy means Tab can move focus onto each control.
    EXPECT_TRUE(picker.focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(strip.focusPolicy() & Qt::TabFocus);
    strip.setFocus(Qt::TabFocusReason);
    const QImage pickerBefore = Grab(picker);
    const QImage stripFocused = Grab(strip);
    picker.setFocus(Qt::TabFocusReason);
    // Handles the events pending from the focus change before grabbing again.
    QApplication::processEvents();
    EXPECT_NE(Grab(picker), pickerBefore);
    EXPECT_NE(Grab(strip), stripFocused);
    // Without a frame, (120, 0) would be the cyan of hue 120 at full saturation and (0, 120) the
    // half-saturated red 191, 64, 64; black or white there means the focus frame is drawn over the
    // edge.
    for (const QRgb edge : {Grab(picker).pixel(120, 0), Grab(picker).pixel(0, 120)})
        EXPECT_TRUE(edge == qRgb(0, 0, 0) || edge == qRgb(255, 255, 255)) << std::hex << edge;
}

}  // namespace
