/*
 * Drives CVantelDoc's import of gradient files, its paste of CSS from the clipboard and its export
 * to GIMP gradients through a fake UI whose queued answers stand in for the user's choices. Each
 * test starts from a document that has two recording views, a Diagonal shape and a 320 x 200
 * image, so that what an import keeps and what it replaces can both be seen. ImportFile reads the
 * file before it asks anything. It then takes the import target from ui.importAnswers and, for a
 * new document, a save answer from ui.promptAnswers. Results are checked through the history size,
 * the current data, and the warnings and completion messages the fake UI records.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "interchange/GgrReader.h"
#include "model/StartingGradient.h"
#include "platform/ScratchDir.h"

using namespace lumora;

using Target = IDocumentUi::ImportTarget;
using Outcome = CVantelDoc::ImportOutcome;

namespace {

const std::string kImportFailed = "グラデーションを読み込めませんでした。";
const std::string kPasteFailed = "クリップボードの内容を CSS のグラデーションまたは色として読めませんでした。";

// Two opaque stops, red to blue, as a radial at the element's size.
const char* const kRadialCss = "background: radial-gradient(circle at 25% 50%, #ff0000, #0000ff);";

// A GIMP gradient of two segments: black to white (curved), then white
// to transparent red.
const char* const kTwoSegmentGgr =
    "GIMP Gradient\n"
    "Name: Two\n"
    "2\n"
    "0.000000 0.250000 0.500000 0 0 0 1 1 1 1 1 1 0 0 0\n"
    "0.500000 0.750000 1.000000 1 1 1 1 1 0 0 0 0 0 0 0\n";

class ImportFixture : public ::testing::Test {
protected:
    ImportFixture()
    {
        doc.AddView(&pane);
        doc.AddView(&view);
        doc.OnNewDocument();
        doc.ChangeGradientType(Diagonal);  // the document's own shape, and a change to save
        doc.SetImageWidth(nullptr, 320);
        doc.SetImageHeight(nullptr, 200);
        // The setup's own events are dropped so that each test's log starts with the import
        // itself.
        log.clear();
    }

    CVantelData& Current() { return *doc.GetCurrent(); }

    // Writes the contents into the scratch folder and returns the full path, so the file's base
    // name is what import messages report.
    std::string File(const std::string& name, const std::string& contents)
    {
        const std::string path = dir.Path(name);
        WriteAll(path, contents);
        return path;
    }

    ScratchDir dir;
    EventLog log;
    FakeDocumentUi ui{log};
    RecordingView pane{"P", log};
    RecordingView view{"G", log};
    CVantelDoc doc{ui};
};

// Only the colours are compared, so positions and flags need no exact float match.
std::vector<uint32_t> Colors(const CVantelData& data)
{
    std::vector<uint32_t> colors;
    for (const GradientPoint& point : data.m_points)
        colors.push_back(point.color);
    return colors;
}

}  // namespace

TEST_F(ImportFixture, ReplacingThePointsIsOneStepThatKeepsShapeAndSize)
{
    ui.importAnswers = {Target::ReplacePoints};
    // History is measured before and after, so a replace must add exactly one undo step however
    // many points and segments it changes.
    const int32_t steps = doc.History().Size();
    EXPECT_EQ(doc.ImportFile(File("two.ggr", kTwoSegmentGgr)), Outcome::PointsReplaced);

    EXPECT_EQ(doc.History().Size(), steps + 1);
    EXPECT_EQ(Current().m_type, Diagonal);
    EXPECT_EQ(Current().m_width, 320);
    ASSERT_EQ(Current().m_points.size(), 3u);
    // The two GGR segments share their middle stop, so three points come out: 0xFF000000 at the
    // left, white at the join and 0x00FF0000 at the right, whose alpha field is 0.
    EXPECT_EQ(Colors(Current()), (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0x00FF0000u}));
    EXPECT_EQ(Current().Segment(0).curve, SegmentCurve::Curved);
    // After a replace the first point holds both focus and selection.
    EXPECT_EQ(Current().m_points[0].flags, GPF_FOCUSED | GPF_SELECTED);
    // The message carries the file's base name and not its full scratch path.
    EXPECT_EQ(ui.done, std::vector<std::string>{"%1 を読み込みました|two.ggr"});

    doc.OnEditUndo();
    // One undo brings back the starting points and drops the imported segment shapes as well, so
    // both were changed in a single step.
    EXPECT_EQ(Current().m_points, StartingGradient::Points());
    EXPECT_FALSE(Current().HasShapedSegments());
}

TEST_F(ImportFixture, NewDocumentAsksToSaveFirstAndStartsUntitled)
{
    ui.importAnswers = {Target::NewDocument};
    // The fixture's shape change leaves the document modified, so choosing a new document raises
    // exactly one save prompt; No throws the change away.
    ui.promptAnswers = {IDocumentUi::SaveChangesAnswer::No};
    EXPECT_EQ(doc.ImportFile(File("sky.css", kRadialCss)), Outcome::NewDocument);

    EXPECT_EQ(ui.prompts.size(), 1u);
    EXPECT_EQ(doc.GetTitle(), "無題");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Current().m_type, Radial);
    EXPECT_EQ(Current().m_width, 320) << "the CSS is drawn at the image's size";
    EXPECT_EQ(Colors(Current()), (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    EXPECT_EQ(log.back(), "done:%1 を読み込みました|sky.css");
}

TEST_F(ImportFixture, CancelledQuestionOrSavePromptChangesNothing)
{
    const std::string path = File("two.ggr", kTwoSegmentGgr);
    const int32_t steps = doc.History().Size();
    // The first import stops at the target question; the second picks a new document but is
    // stopped at the save prompt.
    ui.importAnswers = {Target::Cancel, Target::NewDocument};
    ui.promptAnswers = {IDocumentUi::SaveChangesAnswer::Cancel};
    EXPECT_EQ(doc.ImportFile(path), Outcome::Unchanged);
    EXPECT_EQ(doc.ImportFile(path), Outcome::Unchanged);
    EXPECT_EQ(doc.History().Size(), steps);
    // Still modified, so neither stop cleared the fixture's unsaved shape change.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Current().m_points, StartingGradient::Points());
    EXPECT_TRUE(ui.done.empty());
}

TEST_F(ImportFixture, ABrokenFileNamesWhereAndChangesNothing)
{
    // The word bleu is not a colour, so the CSS reader fails and reports a column.
    const std::string path = File("bad.css", "linear-gradient(red, bleu)");
    const int32_t steps = doc.History().Size();
    EXPECT_EQ(doc.ImportFile(path), Outcome::Unchanged);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{kImportFailed});
    ASSERT_EQ(ui.warningDetails.size(), 1u);
    // rfind with position 0 tests for a prefix: the detail starts with the path, then the column.
    EXPECT_EQ(ui.warningDetails[0].rfind(path + ": column ", 0), 0u) << ui.warningDetails[0];
    EXPECT_TRUE(ui.importAnswers.empty() && ui.prompts.empty()) << "no question before the file is read";
    EXPECT_EQ(doc.History().Size(), steps);
    // A wait depth back at zero shows that the failed read still ended its wait state.
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(ImportFixture, ADroppedGradientFileIsImported)
{
    ui.importAnswers = {Target::NewDocument};
    ui.promptAnswers = {IDocumentUi::SaveChangesAnswer::No};
    EXPECT_TRUE(doc.OpenDroppedFile(File("two.ggr", kTwoSegmentGgr)));
    EXPECT_EQ(Current().m_points.size(), 3u);
    // The GGR gives only points, so the shape is that of a fresh document.
    EXPECT_EQ(Current().m_type, TopToBottom) << "a GIMP gradient has no shape of its own";
}

// ---- Paste ----

TEST_F(ImportFixture, PastedGradientReplacesPointsAndShapeButNotTheSize)
{
    ui.clipboardText = kRadialCss;
    const int32_t steps = doc.History().Size();
    doc.OnEditPasteCss();
    EXPECT_EQ(doc.History().Size(), steps + 1);
    EXPECT_EQ(Current().m_type, Radial);
    EXPECT_EQ(Current().m_width, 320);
    EXPECT_EQ(Current().m_height, 200);
    EXPECT_EQ(Colors(Current()), (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    // A paste's message has no file name in it.
    EXPECT_EQ(ui.done, std::vector<std::string>{"CSS を貼り付けました"});
    doc.OnEditUndo();
    // Undo restores the Diagonal shape, so points and shape came back from one step.
    EXPECT_EQ(Current().m_type, Diagonal);
}

TEST_F(ImportFixture, PastedColourGoesToEverySelectedPoint)
{
    doc.ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) {
        d.m_points = {{0, 0xFF000000u, GPF_SELECTED}, {50, 0xFF00FF00u, 0}, {100, 0xFFFFFFFFu, GPF_SELECTED}};
    });
    // Surrounding whitespace is tolerated; 50% alpha becomes 0x80, so selected points get
    // 0x80FF8000.
    ui.clipboardText = "  rgb(255 128 0 / 50%) ";
    const int32_t steps = doc.History().Size();
    doc.OnEditPasteCss();
    EXPECT_EQ(doc.History().Size(), steps + 1);
    // Only the two selected points change; the unselected middle point keeps 0xFF00FF00.
    EXPECT_EQ(Colors(Current()), (std::vector<uint32_t>{0x80FF8000u, 0xFF00FF00u, 0x80FF8000u}));
}

struct PasteRefusal {
    const char* name;
    std::string clipboard;
    bool select;
    std::string warning;
    std::string detailStart;  // the reason line's start, empty for none
};

class RefusedPaste : public ImportFixture, public ::testing::WithParamInterface<PasteRefusal> {};

TEST_P(RefusedPaste, WarnsAndChangesNothing)
{
    const PasteRefusal& c = GetParam();
    // Clearing every point's flags leaves nothing selected, which the colour-paste case needs.
    if (!c.select)
        doc.ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) {
            for (GradientPoint& p : d.m_points)
                p.flags = 0;
        });
    ui.clipboardText = c.clipboard;
    const int32_t steps = doc.History().Size();
    doc.OnEditPasteCss();
    EXPECT_EQ(doc.History().Size(), steps);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    if (c.detailStart.empty()) {
        EXPECT_TRUE(ui.warningDetails.empty());
    } else {
        ASSERT_EQ(ui.warningDetails.size(), 1u);
        // Prefix check, so the column number or the rest of the reason may vary.
        EXPECT_EQ(ui.warningDetails[0].rfind(c.detailStart, 0), 0u) << ui.warningDetails[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Doc, RefusedPaste,
    ::testing::Values(
        PasteRefusal{.name = "EmptyClipboard", .clipboard = " \n", .select = true, .warning = kPasteFailed,
                     .detailStart = ": クリップボードにテキストがありません"},
        PasteRefusal{.name = "NotCss", .clipboard = "hello world", .select = true, .warning = kPasteFailed,
                     .detailStart = ": column "},
        PasteRefusal{.name = "BrokenGradient", .clipboard = "linear-gradient(to nowhere, red, blue)", .select = true,
                     .warning = kPasteFailed, .detailStart = ": column "},
        PasteRefusal{.name = "ColourWithoutSelection", .clipboard = "teal", .select = false,
                     .warning = "色を貼り付けるポイントを選択してください。", .detailStart = ""}),
    [](const ::testing::TestParamInfo<PasteRefusal>& info) { return std::string(info.param.name); });

// ---- GIMP gradient out ----

TEST_F(ImportFixture, GimpGradientWrittenReadsBackTheSamePoints)
{
    // Segment 0 gets a midpoint and a curve; segment 1 stays default, so the reader must bring
    // back both kinds.
    doc.ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) {
        d.m_points = {{0, 0xFF102030u, 0}, {40, 0x80FF0000u, 0}, {100, 0xFFFFFFFFu, 0}};
        d.SetSegment(0, {0.3f, SegmentCurve::Smooth});
    });
    const std::string path = dir.Path("mine.ggr");
    ui.dialogAnswers = {path};
    doc.OnFileExportGgr();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    // The save dialog suggests the untitled title with the .ggr extension.
    EXPECT_EQ(ui.dialogs[0].initialPath, "無題.ggr");
    EXPECT_EQ(ui.done, std::vector<std::string>{"%1 を書き出しました|mine.ggr"});

    const ImportedGradient back = GgrReader::Read(ReadAll(path));
    // The gradient's name is taken from the exported file's base name.
    EXPECT_EQ(back.name, "mine");
    EXPECT_EQ(Colors(back.data), Colors(Current()));
    ASSERT_EQ(back.data.SortedSegments().size(), 2u);
    EXPECT_EQ(back.data.SortedSegments()[0].curve, SegmentCurve::Smooth);
    EXPECT_NEAR(back.data.SortedSegments()[0].midpoint, 0.3f, 1e-5f);
    EXPECT_TRUE(back.data.SortedSegments()[1].IsDefault());
    EXPECT_TRUE(doc.IsModified()) << "writing a GIMP gradient is no save";
}

TEST_F(ImportFixture, GimpGradientNeedsItsExtension)
{
    ui.dialogAnswers = {dir.Path("mine.txt")};
    doc.OnFileExportGgr();
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"書き出せませんでした。\n\n拡張子はggrを指定してください。"});
    // The scratch folder stays empty, so a refused extension writes no file at all.
    EXPECT_TRUE(dir.Entries().empty());
}
