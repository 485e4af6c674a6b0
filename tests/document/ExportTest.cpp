/*
 * Exercises the export and copy commands of CVantelDoc against a FakeDocumentUi whose queued
 * answers stand in for the settings dialog and the file dialog. Each test calls OnFileExport,
 * OnEditCopyCss or OnEditCopySvg, then checks the event log, the files left in a ScratchDir and
 * the document's path, title, modified flag and history. ExportFixture builds a modified 24 x 16
 * radial document that is shown in a RecordingView. The parameterised ExportRoutine table covers
 * cancels, refused extensions and a stopped run. The other tests decode the written PNG or BMP and
 * compare pixels with a GradientRenderer render of the same data, or compare clipboard text and
 * warnings with CssWriter and SvgWriter output.
 */
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "imageio/CssWriter.h"
#include "imageio/ImageReadBack.h"
#include "imageio/SvgWriter.h"
#include "render/Bitmap.h"
#include "render/GradientRenderer.h"

using namespace lumora;

namespace {

// Expected warnings: M1 when a zero-width image is refused before any dialog, M6 when the chosen
// file cannot be written.
const std::string M1 = "保存用の画像を作成できません。";
const std::string M6 = "画像をファイルに保存できません。";

std::string NeedsExtension(const std::string& extension)
{
    // The warning given when the chosen name lacks the format's extension; NeedsExtension("jpg")
    // is the text for a name such as x.png.
    return "エクスポートできませんでした。\n\n拡張子は" + extension + "を指定してください。";
}

// The log entry of a finished export.
std::string Exported(const std::string& name, int32_t width, int32_t height)
{
    // The message template is followed by its arguments, each after a '|', so Exported("big.png",
    // 48, 32) ends in "|big.png|48|32".
    return "done:%1 を書き出しました（%2 × %3 ピクセル）|" + name + "|" + std::to_string(width) + "|" +
           std::to_string(height);
}

// Builds the answer queued for the export settings dialog.
IDocumentUi::ExportChoice Choice(const char* format, int32_t width, int32_t height, bool dither = false)
{
    IDocumentUi::ExportChoice choice;
    // FromName's result is dereferenced unchecked, so only recognised format names may be passed.
    choice.settings.format = *OutputFormat::FromName(format);
    choice.settings.dither = dither;
    choice.width = width;
    choice.height = height;
    return choice;
}

// Every test starts from a modified 24 x 16 radial document with an empty log.
class ExportFixture : public ::testing::Test {
protected:
    ExportFixture()
    {
        doc.AddView(&pane);
        doc.OnNewDocument();
        // ExportRoutine expects the settings dialog to be offered exactly this 24 x 16 size.
        Current().m_width = 24;
        Current().m_height = 16;
        doc.ChangeGradientType(Radial);  // modified, two history entries
        // Drops the events logged during setup so each test sees only its own.
        log.clear();
    }

    CVantelData& Current() { return *doc.GetCurrent(); }

    // Members are built in declaration order, and ui and pane take log by reference, so log must
    // come before them and doc, which takes ui, last.
    ScratchDir dir;
    EventLog log;
    FakeDocumentUi ui{log};
    RecordingView pane{"P", log};
    CVantelDoc doc{ui};
};

// One row of the export table; the fields after the comment are the expected results.
struct ExportCase {
    const char* name;
    bool transparent;
    std::optional<IDocumentUi::ExportChoice> choice;  // nullopt: the dialog is cancelled
    std::optional<std::string> answer;                // the file chosen; nullopt cancels
    bool stop;                                        // cancel pressed in the progress dialog
    // Expected:
    std::vector<std::string> log;
    // Empty when no file dialog is shown; it is only checked when ui.dialogs is non-empty.
    std::string defaultExtension;  // of the file dialog
    std::set<std::string> files;   // in the folder afterwards
};

class ExportRoutine : public ExportFixture, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportRoutine, AsksWritesAndLeavesTheDocumentAlone)
{
    const ExportCase& c = GetParam();
    if (c.transparent)
        Current().m_points[1].color = 0x804EC0BBu;
    // The suggested name checked below is sky.<ext>, so for JPEG it is sky.jpg: both the
    // .vantelproj ending and the .png before it are replaced.
    doc.SetPathName(dir.Path("sky.png.vantelproj"));
    // Set so the test can confirm that exporting leaves the flag set and does not count as a save.
    doc.SetModifiedFlag(true);
    // Pushed even when nullopt, which makes the settings dialog cancel.
    ui.exportAnswers.push_back(c.choice);
    if (c.answer)
        ui.dialogAnswers.push_back(dir.Path(*c.answer));
    ui.stopExport = c.stop;
    // Captured so the test can prove that the export neither renamed the document nor added undo
    // history.
    const std::string titleBefore = doc.GetTitle();
    const int32_t historyBefore = doc.History().Size();
    log.clear();

    doc.OnFileExport();

    EXPECT_EQ(log, c.log);
    // The settings dialog is always shown once and offered the document's own size, whatever size
    // is then chosen.
    ASSERT_EQ(ui.exportRequests.size(), 1u);
    EXPECT_EQ(ui.exportRequests[0].width, 24);
    EXPECT_EQ(ui.exportRequests[0].height, 16);
    EXPECT_EQ(ui.exportRequests[0].transparent, c.transparent);
    // The cancelled-settings case shows no file dialog, so these checks are skipped there.
    if (!ui.dialogs.empty()) {
        EXPECT_EQ(ui.dialogs[0].defaultExtension, c.defaultExtension);
        EXPECT_EQ(ui.dialogs[0].initialPath, dir.Path("sky." + c.defaultExtension));
        ASSERT_EQ(ui.dialogs[0].filters.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].filters[0].patterns[0], "*." + c.defaultExtension);
    }
    // In the stopped case this proves that no partly written file is left behind.
    EXPECT_EQ(dir.Entries(), c.files);
    EXPECT_EQ(doc.GetPathName(), dir.Path("sky.png.vantelproj"));
    EXPECT_EQ(doc.GetTitle(), titleBefore);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.History().Size(), historyBefore);
}

// The lambda names each instance after its name field. The JPEG row shows that x.JPEG is accepted,
// even though the file dialog's default extension is jpg.
INSTANTIATE_TEST_SUITE_P(
    Doc, ExportRoutine,
    ::testing::Values(
        ExportCase{.name = "PngAtAnotherSize",
                   .transparent = false, .choice = Choice("png", 48, 32, true), .answer = "big.png", .stop = false,
                   .log = {"export-dialog", "dialog", "export-run", Exported("big.png", 48, 32)}, .defaultExtension = "png", .files = {"big.png"}},
        ExportCase{.name = "JpegAcceptsEitherExtension",
                   .transparent = false, .choice = Choice("jpg", 24, 16), .answer = "x.JPEG", .stop = false,
                   .log = {"export-dialog", "dialog", "export-run", Exported("x.JPEG", 24, 16)}, .defaultExtension = "jpg", .files = {"x.JPEG"}},
        ExportCase{.name = "TransparentAsSvg",
                   .transparent = true, .choice = Choice("svg", 24, 16), .answer = "x.svg", .stop = false,
                   .log = {"export-dialog", "dialog", "export-run", Exported("x.svg", 24, 16)}, .defaultExtension = "svg", .files = {"x.svg"}},
        ExportCase{.name = "CancelledSettingsAskNoName",
                   .transparent = false, .choice = std::nullopt, .answer = std::nullopt, .stop = false,
                   .log = {"export-dialog"}, .defaultExtension = "", .files = {}},
        ExportCase{.name = "CancelledNameWritesNothing",
                   .transparent = false, .choice = Choice("bmp", 24, 16), .answer = std::nullopt, .stop = false,
                   .log = {"export-dialog", "dialog"}, .defaultExtension = "bmp", .files = {}},
        ExportCase{.name = "NameOfAnotherFormatIsRefused",
                   .transparent = false, .choice = Choice("jpg", 24, 16), .answer = "x.png", .stop = false,
                   .log = {"export-dialog", "dialog", "warning:" + NeedsExtension("jpg")}, .defaultExtension = "jpg",
                   .files = {}},
        ExportCase{.name = "NameWithoutExtensionIsRefused",
                   .transparent = false, .choice = Choice("svg", 24, 16), .answer = "x", .stop = false,
                   .log = {"export-dialog", "dialog", "warning:" + NeedsExtension("svg")}, .defaultExtension = "svg",
                   .files = {}},
        ExportCase{.name = "TransparentAsJpegIsDrawnOverTheBackground",
                   .transparent = true, .choice = Choice("jpg", 24, 16), .answer = "x.jpg", .stop = false,
                   .log = {"export-dialog", "dialog", "export-run", Exported("x.jpg", 24, 16)},
                   .defaultExtension = "jpg", .files = {"x.jpg"}},
        ExportCase{.name = "StoppedLeavesNoFileAndSaysNothing",
                   .transparent = false, .choice = Choice("png", 600, 400), .answer = "x.png", .stop = true,
                   .log = {"export-dialog", "dialog", "export-run"}, .defaultExtension = "png", .files = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportFixture, TheFileHoldsTheDitheredPictureAtTheChosenSize)
{
    ui.exportAnswers.push_back(Choice("png", 240, 120, true));
    ui.dialogAnswers.push_back(dir.Path("big.png"));
    doc.OnFileExport();

    const DecodedPng png = ReadPng(dir.Path("big.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 240);
    ASSERT_EQ(png.height, 120);
    // Both the dithered and the plain render are built: the file must equal the first and differ
    // from the second, which shows the dither flag reached the writer.
    const auto expected = GradientRenderer(Current().ScaledTo(240, 120)).Render(GradientRenderer::Quantize::Dither);
    const auto rounded = GradientRenderer(Current().ScaledTo(240, 120)).Render();
    EXPECT_EQ(png.pixels, std::vector<uint32_t>(expected->Pixels(), expected->Pixels() + expected->PixelCount()));
    EXPECT_NE(png.pixels, std::vector<uint32_t>(rounded->Pixels(), rounded->Pixels() + rounded->PixelCount()))
        << "a radial gradient over 120 rows has levels to dither";
}

// No path is set and no file name is queued, so the dialog cancels; the suggestion is the title
// plus .bmp, with no folder.
TEST_F(ExportFixture, AnUntitledDocumentSuggestsItsTitle)
{
    ui.exportAnswers.push_back(Choice("bmp", 24, 16));
    doc.OnFileExport();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].initialPath, "無題.bmp");
    EXPECT_TRUE(ui.dialogs[0].untitled);
}

// Transparent parts of a BMP are the chosen background, the rest the
// gradient's colours drawn over it.
TEST_F(ExportFixture, ATransparentPictureIsDrawnOverTheChosenBackground)
{
    Current().m_type = TopToBottom;
    // Read as ARGB, as the check below does, the first stop has alpha 0 and the second is opaque,
    // so the two rows differ in alpha.
    Current().m_points = {{0.0f, 0x00FF0000u, 0}, {100.0f, 0xFF0000FFu, 0}};
    IDocumentUi::ExportChoice choice = Choice("bmp", 4, 2);
    choice.settings.background = 0x102030u;
    ui.exportAnswers.push_back(choice);
    ui.dialogAnswers.push_back(dir.Path("x.bmp"));
    doc.OnFileExport();
    ASSERT_TRUE(ui.warnings.empty());
    const std::string bmp = ReadAll(dir.Path("x.bmp"));
    // A 54-byte header plus 2 rows of 4 pixels x 3 bytes = 12; 12 is already a multiple of 4, so
    // the rows have no padding.
    ASSERT_EQ(bmp.size(), 54u + 2u * 12u);
    const auto rgb = [&bmp](size_t at) {  // the BMP stores blue, green, red
        return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint8_t(bmp[at]);
    };
    const auto rendered = GradientRenderer(Current().ScaledTo(4, 2)).Render();
    for (int y = 0; y < 2; ++y) {
        // Only column 0 of each row is compared.
        const uint32_t argb = rendered->Row(y)[0];
        const uint32_t a = argb >> 24;
        // Blends with rounding to nearest, e.g. a=128, src=255, bg=0x10: (32640 + 2032 + 127) /
        // 255 = 136.
        const auto mix = [a](uint32_t src, uint32_t bg) { return (src * a + bg * (255 - a) + 127) / 255; };
        const uint32_t expected = mix((argb >> 16) & 0xFF, 0x10) << 16 | mix((argb >> 8) & 0xFF, 0x20) << 8 |
                                  mix(argb & 0xFF, 0x30);
        // BMP rows are stored bottom-up, so row 0 sits at offset 66 and row 1 at 54.
        EXPECT_EQ(rgb(54 + size_t(1 - y) * 12), expected) << "row " << y;
    }
}

// The chosen fit reaches the picture: contained, the 24 x 16 radial keeps
// its ellipse in the middle of a square image.
TEST_F(ExportFixture, TheFileHoldsThePictureFittedAsChosen)
{
    // A square target with Contain, so the fitted render must differ from a plain stretch to 48 x
    // 48.
    IDocumentUi::ExportChoice choice = Choice("png", 48, 48);
    choice.fit = ImageFit::Contain;
    ui.exportAnswers.push_back(choice);
    ui.dialogAnswers.push_back(dir.Path("square.png"));
    doc.OnFileExport();
    const DecodedPng png = ReadPng(dir.Path("square.png"));
    ASSERT_TRUE(png.ok);
    const auto fitted = GradientRenderer(Current().FittedTo(48, 48, ImageFit::Contain)).Render();
    const auto stretched = GradientRenderer(Current().ScaledTo(48, 48)).Render();
    EXPECT_EQ(png.pixels, std::vector<uint32_t>(fitted->Pixels(), fitted->Pixels() + fitted->PixelCount()));
    EXPECT_NE(png.pixels, std::vector<uint32_t>(stretched->Pixels(), stretched->Pixels() + stretched->PixelCount()));
}

TEST_F(ExportFixture, AnEmptyImageIsRefusedBeforeAnyDialog)
{
    Current().m_width = 0;
    // The only log entry may be the warning, with no export-dialog event.
    doc.OnFileExport();
    EXPECT_EQ(log, std::vector<std::string>({"warning:" + M1}));
}

TEST_F(ExportFixture, AWriteProtectedFileIsKeptAndReported)
{
    const std::string target = dir.Path("x.png");
    WriteAll(target, "old");
    // Read-only, so the write must fail. The old contents must survive, and no other file may
    // remain in the folder.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    ui.exportAnswers.push_back(Choice("png", 24, 16));
    ui.dialogAnswers.push_back(target);
    doc.OnFileExport();
    EXPECT_EQ(ui.warnings, std::vector<std::string>({M6}));
    EXPECT_TRUE(ui.done.empty());
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(dir.Entries(), std::set<std::string>({"x.png"}));
}

// CSS is placed with an empty MIME type and SVG with image/svg+xml, each followed by its own done
// message.
TEST_F(ExportFixture, CopiesAsCssAndSvgPlaceTheWritersText)
{
    doc.OnEditCopyCss();
    doc.OnEditCopySvg();
    ASSERT_EQ(ui.texts.size(), 2u);
    EXPECT_EQ(ui.texts[0].text, CssWriter::Background(Current()).value);
    EXPECT_EQ(ui.texts[0].mimeType, "");
    EXPECT_TRUE(ui.texts[0].text.starts_with("radial-gradient(")) << ui.texts[0].text;
    EXPECT_EQ(ui.texts[1].text, SvgWriter::Document(Current()));
    EXPECT_EQ(ui.texts[1].mimeType, "image/svg+xml");
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ui.done, std::vector<std::string>({"CSS をクリップボードにコピーしました", "SVG をクリップボードにコピーしました"}));
}

TEST_F(ExportFixture, CssThatCannotBeExactSaysWhyAndPlacesNothing)
{
    const struct {
        const char* name;
        void (*change)(CVantelData&);
        const char* reason;
    } cases[] = {
        {.name = "centre away",
         .change = [](CVantelData& d) { d.m_center = {5.0f, 3.0f}; },
         .reason = "中心が楕円の真ん中から外れています。"},
        {.name = "alpha with colour",
         .change = [](CVantelData& d) { d.m_points[1].color = 0x80FF0000u; },
         .reason = "色と透明度が同時に変わる区間があり、CSS はそれを違う色に混ぜます。"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh radial document and applies a single change.
        doc.OnNewDocument();
        doc.ChangeGradientType(Radial);
        c.change(Current());
        // Only warnings are cleared; texts and done must stay empty through every case.
        ui.warnings.clear();
        doc.OnEditCopyCss();
        EXPECT_TRUE(ui.texts.empty()) << c.name;
        EXPECT_TRUE(ui.done.empty()) << c.name;
        EXPECT_EQ(ui.warnings, std::vector<std::string>({std::string("CSS ではこのグラデーションを正確に描けません。\n\n") +
                                                         c.reason + "\n\n「SVG としてコピー」を使ってください。"}))
            << c.name;
    }
}

}  // namespace

namespace {

// The shapes vector formats have no gradient for: copies and SVG exports say
// so and place or write nothing; the conic still copies as CSS.
TEST_F(ExportFixture, ShapesWithoutAVectorFormSayWhyAndWriteNothing)
{
    const std::string noCss = "CSS では菱形、四角形、らせんの形を描けません。";
    const std::string noSvg = "SVG では円錐形、菱形、四角形、らせんの形を描けません。";
    const std::string noCssFreeform = "CSS ではフリーフォームのグラデーションを描けません。";
    const std::string noSvgFreeform = "SVG ではフリーフォームのグラデーションを描けません。";
    // css tells whether the CSS copy succeeds; the message members refer to the locals above.
    const struct {
        GradientShape shape;
        bool css;
        const std::string& noCss;
        const std::string& noSvg;
    } cases[] = {
        {.shape = GradientShape::Conic, .css = true, .noCss = noCss, .noSvg = noSvg},
        {.shape = GradientShape::Diamond, .css = false, .noCss = noCss, .noSvg = noSvg},
        {.shape = GradientShape::Square, .css = false, .noCss = noCss, .noSvg = noSvg},
        {.shape = GradientShape::Spiral, .css = false, .noCss = noCss, .noSvg = noSvg},
        {.shape = GradientShape::Freeform, .css = false, .noCss = noCssFreeform, .noSvg = noSvgFreeform},
    };
    for (const auto& c : cases) {
        // Labels failures with the shape's numeric value.
        SCOPED_TRACE(int(c.shape));
        Current().m_shape = c.shape;
        ui.texts.clear();
        ui.warnings.clear();
        doc.OnEditCopyCss();
        doc.OnEditCopySvg();
        // Queued each round; if the export asked for a name, it would use the x.svg answer.
        ui.exportAnswers.push_back(Choice("svg", 24, 16));
        ui.dialogAnswers.push_back(dir.Path("x.svg"));
        doc.OnFileExport();
        if (c.css) {
            ASSERT_EQ(ui.texts.size(), 1u);
            EXPECT_TRUE(ui.texts[0].text.starts_with("conic-gradient(")) << ui.texts[0].text;
            // The conic's CSS copy succeeds, while both the SVG copy and the SVG export warn with
            // the same text.
            EXPECT_EQ(ui.warnings, std::vector<std::string>({c.noSvg, c.noSvg}));
        } else {
            EXPECT_TRUE(ui.texts.empty());
            EXPECT_EQ(ui.warnings, std::vector<std::string>({c.noCss, c.noSvg, c.noSvg}));
        }
        EXPECT_TRUE(dir.Entries().empty()) << "the export wrote nothing";
        // The answer is still queued, so no file dialog took it.
        EXPECT_EQ(ui.dialogAnswers.size(), 1u) << "the export asked for no name";
        // Unused answers are cleared so they cannot reach the next shape's export.
        ui.exportAnswers.clear();
        ui.dialogAnswers.clear();
    }
}

}  // namespace
