/*
 * Tests the export dialog, the export runner, and the clipboard and status-bar reports of the
 * export and copy commands. CExportDlg is built from an ExportRequest and read back through
 * Choice(). Accepting it stores its choices in the file named by SettingsFile, which the next
 * dialog reads, so each dialog test removes that file before and after it runs. The runner tests
 * give RunExport a work function, which runs on another thread while the calling thread keeps
 * handling events; a progress dialog appears only for slower work. The window tests drive commands
 * through Frame() and check what Ui() recorded.
 */
#include <functional>
#include <thread>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>

#include "AppTestSupport.h"
#include "app/CExportDlg.h"
#include "imageio/CssWriter.h"
#include "imageio/ExportJob.h"
#include "imageio/SvgWriter.h"
#include "model/ModelOf.h"
#include "platform/TaskProgress.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// Only size and transparency are set; every other request field keeps its default.
IDocumentUi::ExportRequest Request(int32_t width, int32_t height, bool transparent = false)
{
    return {.width = width, .height = height, .transparent = transparent};
}

void SelectFormat(CExportDlg& dialog, const char* name)
{
    // Formats are looked up by their item data, the extension without its dot, so the tests do not
    // depend on the shown text.
    dialog.FormatBox()->setCurrentIndex(dialog.FormatBox()->findData(QString::fromLatin1(name)));
}

bool OkEnabled(const CExportDlg& dialog)
{
    return dialog.Buttons()->button(QDialogButtonBox::Ok)->isEnabled();
}

// Each test starts without remembered choices.
class ExportDialogTest : public ::testing::Test {
protected:
    ExportDialogTest() { QFile::remove(CExportDlg::SettingsFile()); }
    ~ExportDialogTest() override { QFile::remove(CExportDlg::SettingsFile()); }
};

}  // namespace

TEST_F(ExportDialogTest, StartsAtTheImageSizeAsPngWithoutDithering)
{
    CExportDlg dialog(Request(640, 360));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("エクスポート"));
    const IDocumentUi::ExportChoice choice = dialog.Choice();
    EXPECT_EQ(choice.width, 640);
    EXPECT_EQ(choice.height, 360);
    EXPECT_EQ(choice.settings.format.extension, ".png");
    EXPECT_FALSE(choice.settings.dither);
    EXPECT_EQ(choice.settings.quality, 75);
    EXPECT_TRUE(dialog.KeepProportionsBox()->isChecked());
    EXPECT_EQ(dialog.WidthBox()->maximum(), Bitmap::kMaxSide);
    EXPECT_TRUE(dialog.Note()->isHidden());
}

TEST_F(ExportDialogTest, OptionsFollowTheFormat)
{
    const struct {
        const char* format;
        bool dither;   // the dithering box enabled and ticked, as the user ticked it
        bool quality;  // the quality box enabled
    } cases[] = {
        {.format = "png", .dither = true, .quality = false},
        {.format = "svg", .dither = false, .quality = false},
        {.format = "jpg", .dither = true, .quality = true},
        {.format = "svg", .dither = false, .quality = false},
        {.format = "bmp", .dither = true, .quality = false},
    };
    CExportDlg dialog(Request(100, 100));
    // The box is ticked once, before the loop. The rows then show that SVG disables and clears it,
    // and that a later raster format brings the tick back, so the choice outlives a pass through
    // SVG.
    dialog.DitherBox()->setChecked(true);
    for (const auto& c : cases) {
        SelectFormat(dialog, c.format);
        EXPECT_EQ(dialog.DitherBox()->isEnabled(), c.dither) << c.format;
        EXPECT_EQ(dialog.DitherBox()->isChecked(), c.dither) << c.format;
        EXPECT_EQ(dialog.Choice().settings.dither, c.dither) << c.format;
        EXPECT_EQ(dialog.QualityBox()->isEnabled(), c.quality) << c.format;
        EXPECT_FALSE(dialog.BackgroundButton()->isEnabled()) << "an opaque image needs no background";
        EXPECT_EQ(dialog.Choice().settings.format.extension, std::string(".") + c.format);
    }
}

TEST_F(ExportDialogTest, TheFitIsChosenWhileProportionsAreFree)
{
    {
        CExportDlg dialog(Request(400, 400));
        EXPECT_FALSE(dialog.FitBox()->isEnabled()) << "kept proportions need no fit";
        EXPECT_EQ(dialog.Choice().fit, ImageFit::Stretch);
        // Freeing the proportions enables the fit box, since only then can the chosen size differ
        // in shape from the image.
        dialog.KeepProportionsBox()->setChecked(false);
        ASSERT_TRUE(dialog.FitBox()->isEnabled());
        dialog.FitBox()->setCurrentIndex(dialog.FitBox()->findData(QStringLiteral("cover")));
        dialog.WidthBox()->setValue(3840);
        dialog.HeightBox()->setValue(2160);
        EXPECT_EQ(dialog.Choice().fit, ImageFit::Cover);
        // Accepting writes the fit to the settings file, which the second dialog reads.
        dialog.accept();
    }
    CExportDlg dialog(Request(400, 400));
    EXPECT_EQ(dialog.Choice().fit, ImageFit::Cover) << "remembered";
    // The shown item matches the remembered fit, so the value reached the widget and not only
    // Choice().
    EXPECT_EQ(dialog.FitBox()->currentText(), QStringLiteral("全体を覆う"));
}

TEST_F(ExportDialogTest, DitheringChosenBeforeSvgIsRemembered)
{
    {
        CExportDlg dialog(Request(100, 100));
        dialog.DitherBox()->setChecked(true);
        // SVG unticks the box on screen, but the earlier tick is kept and stored on accept, as the
        // second dialog shows once PNG is chosen.
        SelectFormat(dialog, "svg");
        dialog.accept();
    }
    CExportDlg dialog(Request(100, 100));
    EXPECT_FALSE(dialog.DitherBox()->isChecked()) << "SVG again";
    SelectFormat(dialog, "png");
    EXPECT_TRUE(dialog.DitherBox()->isChecked());
}

TEST_F(ExportDialogTest, ProportionsFollowTheImageAndStayWithinTheLimits)
{
    CExportDlg dialog(Request(400, 300));
    // Proportions come from the request, 400 × 300, so a width of 1920 gives 1920 × 300 / 400 =
    // 1440.
    dialog.WidthBox()->setValue(1920);
    EXPECT_EQ(dialog.HeightBox()->value(), 1440);
    dialog.HeightBox()->setValue(101);
    EXPECT_EQ(dialog.WidthBox()->value(), 135);  // 134.67 rounded, from the image's proportions
    dialog.KeepProportionsBox()->setChecked(false);
    dialog.WidthBox()->setValue(50);
    EXPECT_EQ(dialog.HeightBox()->value(), 101);
    dialog.KeepProportionsBox()->setChecked(true);  // the height follows the width again
    // 50 × 300 / 400 = 37.5, rounded to 38.
    EXPECT_EQ(dialog.HeightBox()->value(), 38);

    CExportDlg tall(Request(1, 400));
    // With a 1 × 400 image, a width of 100 asks for 40000 rows, and the height box clamps that to
    // Bitmap::kMaxSide.
    tall.WidthBox()->setValue(100);
    EXPECT_EQ(tall.HeightBox()->value(), Bitmap::kMaxSide);
    tall.WidthBox()->setValue(1);
    EXPECT_EQ(tall.HeightBox()->value(), 400);
    // 1 × 1 / 400 rounds to 0, so this checks the lower clamp on the width.
    tall.HeightBox()->setValue(1);
    EXPECT_EQ(tall.WidthBox()->value(), 1);  // never below 1
}

TEST_F(ExportDialogTest, ASizeBeyondTheLargestImageDisablesOk)
{
    CExportDlg dialog(Request(100, 100));
    dialog.WidthBox()->setValue(Bitmap::kMaxSide);  // and the height with it
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_FALSE(dialog.Note()->isHidden());
    // The limit is on the pixel count: 32768 × 8192 = 268,435,456, the number the note quotes. A
    // square of kMaxSide, 32768 per side, is far over it.
    EXPECT_TRUE(dialog.Note()->text().contains(QStringLiteral("268,435,456"))) << dialog.Note()->text().toStdString();
    dialog.KeepProportionsBox()->setChecked(false);
    dialog.HeightBox()->setValue(8192);  // 32768 x 8192 is the limit exactly
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_TRUE(dialog.Note()->isHidden());
}

TEST_F(ExportDialogTest, ATransparentImageGoesToEveryFormatJpegAndBmpOverTheBackground)
{
    {
        CExportDlg opaque(Request(10, 10));
        SelectFormat(opaque, "jpg");
        opaque.accept();  // remembered: JPEG
    }
    CExportDlg dialog(Request(10, 10, true));
    const auto* model = qobject_cast<QStandardItemModel*>(dialog.FormatBox()->model());
    for (int i = 0; i < model->rowCount(); ++i)
        EXPECT_TRUE(model->item(i)->isEnabled()) << model->item(i)->text().toStdString();
    EXPECT_EQ(dialog.Choice().settings.format.extension, ".jpg");
    EXPECT_EQ(dialog.Choice().settings.background, 0xFFFFFFu) << "white to start with";
    // JPEG and BMP are drawn over the background, so they enable the colour button and show the
    // note. PNG and SVG need neither.
    const struct {
        const char* format;
        bool background;  // the background colour enabled, and the note saying so
    } cases[] = {
        {.format = "png", .background = false},
        {.format = "jpg", .background = true},
        {.format = "svg", .background = false},
        {.format = "bmp", .background = true},
    };
    for (const auto& c : cases) {
        SelectFormat(dialog, c.format);
        EXPECT_EQ(dialog.BackgroundButton()->isEnabled(), c.background) << c.format;
        EXPECT_EQ(dialog.Note()->isHidden(), !c.background) << c.format;
    }
    // The button shows the 0xRRGGBB value as #RRGGBB text.
    dialog.SetBackground(0x102030u);
    EXPECT_EQ(dialog.BackgroundButton()->text(), QStringLiteral("#102030"));
    EXPECT_EQ(dialog.Choice().settings.background, 0x102030u);
    dialog.accept();
    // A temporary dialog reads back the stored colour, which shows that accept wrote it.
    EXPECT_EQ(CExportDlg(Request(10, 10, true)).Choice().settings.background, 0x102030u) << "remembered";
}

// The note is shown whole however long it is: the dialog grows for it.
TEST_F(AppTest, TheExportDialogGrowsToShowItsNoteWhole)
{
    // The settings file is removed at both ends, as the ExportDialogTest fixture does, so
    // remembered choices neither reach this test nor outlive it.
    QFile::remove(CExportDlg::SettingsFile());
    for (const UiLanguage language : {UiLanguage::Japanese, UiLanguage::English}) {
        m_app.reset();
        // Each language gets its own application, so the dialog's texts, and with them the note's
        // length, follow that language.
        ASSERT_TRUE(Start({QStringLiteral("lumora")}, language));
        CExportDlg dialog(Request(400, 400));
        dialog.show();
        QApplication::processEvents();
        dialog.KeepProportionsBox()->setChecked(false);
        // 20000 × 20000 with free proportions is over the pixel limit, which brings up the note.
        dialog.WidthBox()->setValue(20000);
        dialog.HeightBox()->setValue(20000);
        // Processing events lets the layout resize the dialog for the newly shown note before any
        // geometry is read.
        QApplication::processEvents();
        const QLabel* note = dialog.Note();
        ASSERT_FALSE(note->isHidden());
        // Here "whole" means three things: the label is at least as tall as its wrapped text needs
        // at its width, the note ends above the buttons, and the buttons sit inside the dialog.
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << note->text().toStdString();
        EXPECT_LE(note->geometry().bottom(), dialog.Buttons()->geometry().top());
        EXPECT_LE(dialog.Buttons()->geometry().bottom(), dialog.height());
    }
    QFile::remove(CExportDlg::SettingsFile());
}

TEST_F(ExportDialogTest, RemembersFormatProportionsDitheringAndQualityWhenAccepted)
{
    {
        CExportDlg dialog(Request(400, 300));
        SelectFormat(dialog, "jpg");
        // Format, proportions, dithering and quality are stored on accept. The width is not
        // stored: the next dialog starts at its own request's size.
        dialog.KeepProportionsBox()->setChecked(false);
        dialog.DitherBox()->setChecked(true);
        dialog.QualityBox()->setValue(90);
        dialog.WidthBox()->setValue(999);
        dialog.accept();
    }
    {
        CExportDlg cancelled(Request(400, 300));
        SelectFormat(cancelled, "bmp");
        cancelled.QualityBox()->setValue(20);
        // Rejecting stores nothing, so BMP and quality 20 are lost.
        cancelled.reject();
    }
    CExportDlg dialog(Request(200, 100));
    const IDocumentUi::ExportChoice choice = dialog.Choice();
    EXPECT_EQ(choice.settings.format.extension, ".jpg");
    EXPECT_FALSE(dialog.KeepProportionsBox()->isChecked());
    EXPECT_TRUE(choice.settings.dither);
    EXPECT_EQ(choice.settings.quality, 90);
    EXPECT_EQ(choice.width, 200);  // the size is the image's every time
    EXPECT_EQ(choice.height, 100);
}

// The runner's work goes on another thread while this one keeps handling
// events. Stopped part-way, while encoding, by the progress dialog's cancel
// button or by the application quitting (as a signal quits it), the job
// reports stopped and leaves neither the file nor a temporary file.
TEST(ExportRunnerTest, StoppedPartWayLeavesNoFile)
{
    struct StopCase {
        const char* name;
        std::function<void(QProgressDialog&)> stop;
    };
    const StopCase cases[] = {
        {.name = "cancel button", .stop = [](QProgressDialog& dialog) { dialog.findChild<QPushButton*>()->click(); }},
        {.name = "application quits", .stop = [](QProgressDialog&) { QCoreApplication::exit(0); }},
    };
    ExportSettings settings;
    settings.dither = true;
    const ExportJob job(Model(Radial, 8192, 8192, {{0.0f, 0xFF000000u, 0}, {100.0f, 0xFFFFFFFFu, 0}}), settings);
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string target = dir.Path("huge.png");
        int ticks = 0;
        QTimer ticker;
        // Counted on this thread, so ticks can grow only while this thread's event loop runs
        // during the work.
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        // Stops once the dialog is up and encoding has begun.
        bool stopped = false;
        QElapsedTimer clock;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // The progress-value condition is the one meant to fire. The 60-second clock only
            // bounds the wait, and the elapsed-time check after the run confirms it was not what
            // stopped the job.
            if (!stopped && dialog && (dialog->value() >= 150 || clock.elapsed() > 60000)) {
                // Set before stopping, so that later timer ticks do not stop the job a second
                // time.
                stopped = true;
                c.stop(*dialog);
            }
        });
        watcher.start(5);
        clock.start();

        CQtDocumentUi ui;
        std::thread::id workThread;
        ExportJob::Outcome outcome;
        // RunExport has returned by the time the checks run, so outcome and workThread are read
        // with no further waiting.
        ui.RunExport([&](TaskProgress& progress) {
            workThread = std::this_thread::get_id();
            outcome = job.WriteFile(target, &progress);
        });
        EXPECT_TRUE(stopped) << "the progress dialog appeared";
        EXPECT_LT(clock.elapsed(), 60000) << "stopped while encoding, not by the time limit";
        EXPECT_EQ(outcome.result, ExportJob::Result::Stopped);
        EXPECT_NE(workThread, std::this_thread::get_id());
        EXPECT_GT(ticks, 10) << "events were handled meanwhile";
        // An empty scratch directory means neither huge.png nor any temporary file was left
        // behind.
        EXPECT_TRUE(dir.Entries().empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // A quit leaves every event loop ending at once until the
        // application's own loop has run; the next tests need them.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // A fresh loop that quits with 0 on its own timer shows that loops no longer end at once.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        ASSERT_EQ(loop.exec(), 0) << "event loops run again";
    }
}

TEST(ExportRunnerTest, QuickWorkShowsNoDialog)
{
    bool modalSeen = false;
    QTimer watcher;
    // Polled every 5 ms, so any modal widget seen during the 50 ms of work counts.
    QObject::connect(&watcher, &QTimer::timeout, [&] { modalSeen |= QApplication::activeModalWidget() != nullptr; });
    watcher.start(5);
    CQtDocumentUi ui;
    bool ran = false;
    ui.RunExport([&](TaskProgress&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(modalSeen);
}

TEST_F(AppTest, ExportThroughTheWindowLeavesTheDocumentAlone)
{
    QFile::remove(CExportDlg::SettingsFile());
    ASSERT_TRUE(Start());
    Doc().ChangeGradientType(Radial);
    const QString caption = Caption();
    const int32_t history = Doc().History().Size();
    // The queued answer to the save dialog that the export asks for once the export dialog is
    // accepted.
    Ui().saveAnswers.push_back(m_dir.Path("out.png"));
    // WithModal runs the first function on the modal dialog that the second one opens.
    WithModal(
        [](QWidget* modal) {
            auto* dialog = qobject_cast<CExportDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // A width of 200 with proportions kept on the square starting image gives 200 × 200,
            // the size checked below.
            dialog->WidthBox()->setValue(200);
            dialog->DitherBox()->setChecked(true);
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        },
        [&] { Frame().Action(ID_FILE_EXPORT)->trigger(); });

    ASSERT_EQ(Ui().saveDialogs.size(), 1u);
    // The default extension is the chosen format's, given without its dot.
    EXPECT_EQ(Ui().saveDialogs[0].defaultExtension, "png");
    const QImage image(QString::fromStdString(m_dir.Path("out.png")));
    EXPECT_EQ(image.size(), QSize(200, 200));
    // The same caption and history length show that export neither marks the document modified nor
    // adds an undo step.
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(Doc().History().Size(), history);
    EXPECT_TRUE(Ui().warnings.empty());
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("out.png を書き出しました（200 × 200 ピクセル）"));
    QFile::remove(CExportDlg::SettingsFile());
}

TEST_F(AppTest, CopiesAsCssAndSvgPutTextOnTheClipboard)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QString());
    Frame().OnCommand(ID_EDIT_COPY_CSS);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("CSS をクリップボードにコピーしました"));
    const QMimeData* css = QApplication::clipboard()->mimeData();
    // The clipboard text is exactly what CssWriter::Background gives for the current data, and no
    // SVG type is attached.
    EXPECT_EQ(css->text().toStdString(), CssWriter::Background(*Doc().GetCurrent()).value);
    EXPECT_FALSE(css->hasFormat(QStringLiteral("image/svg+xml")));

    Frame().OnCommand(ID_EDIT_COPY_SVG);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("SVG をクリップボードにコピーしました"));
    const QMimeData* svg = QApplication::clipboard()->mimeData();
    // SVG goes on the clipboard twice, as plain text and under image/svg+xml, both holding the
    // same document.
    const std::string document = SvgWriter::Document(*Doc().GetCurrent());
    EXPECT_EQ(svg->text().toStdString(), document);
    EXPECT_EQ(svg->data(QStringLiteral("image/svg+xml")).toStdString(), document);

    // What CSS cannot draw exactly leaves the clipboard as it was.
    Doc().ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) { d.m_points[1].color = 0x80FF0000u; });
    Frame().statusBar()->clearMessage();
    Frame().OnCommand(ID_EDIT_COPY_CSS);
    // A warning comes instead of a copy. The clipboard still holds the SVG copied above, which is
    // why it is compared with document.
    EXPECT_EQ(Ui().warnings.size(), 1u);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QString()) << "nothing was copied";
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text().toStdString(), document);
}

// The status bar says what was done for a few seconds, then the idle text
// shows again.
TEST_F(AppTest, WhatWasDoneStaysInTheStatusBarForAFewSeconds)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_EDIT_COPY_SVG);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("SVG をクリップボードにコピーしました"));
    QElapsedTimer clock;
    clock.start();
    // Events are pumped in 50 ms slices until the message clears, with 20 seconds as the upper
    // bound.
    while (!Frame().statusBar()->currentMessage().isEmpty() && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The message cleared no sooner than 3 seconds after the copy.
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QString());
}

TEST(DoneTextTest, ArgumentsReplaceTheirMarksOnce)
{
    // The first argument itself contains %1, and it stays literal: marks are filled in one pass,
    // and text already substituted is not searched again.
    EXPECT_EQ(CQtDocumentUi::Translated(kDoneExported, {"100%1.png", "640", "480"}),
              QStringLiteral("100%1.png を書き出しました（640 × 480 ピクセル）"));
    EXPECT_EQ(CQtDocumentUi::Translated(kDoneCopiedImage, {"7", "9"}),
              QStringLiteral("画像をクリップボードにコピーしました（7 × 9 ピクセル）"));
}
