/*
 * Tests CVantelDoc's opening of project files. A good file loads unmodified with its path and a
 * fresh history. A file with a foreign extension, a damaged file, a missing file or a non-regular
 * file leaves a new untitled document and one warning. The fixture's views and event log check
 * that the warning is shown before every view is updated, and the fake UI's wait depth checks that
 * waits are balanced. Other tests cover the save prompt before an open, interpolation taken from
 * the file, and undo back to the opened state.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"
#include "platform/ScratchDir.h"

using namespace lumora;

namespace {

const std::string M8 = "拡張子.vantelproj以外のファイルはプロジェクトとして開けません。";
const std::string kOpenFailed = "ドキュメントを開くことに失敗しました。";
const std::string kCorrupt = "プロジェクトファイルとして正しくありません（途中で切れているか壊れています）";
const std::string kNotRegular = "通常のファイルではありません";

// 300 bytes of a fixed pseudo-random sequence.
std::string RandomBytes()
{
    std::string bytes;
    // A xorshift generator with shifts 13, 17 and 5, keeping each state's top byte, gives the same
    // noise on every run.
    uint32_t state = 2463534242u;
    for (int i = 0; i < 300; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes.push_back(char(state >> 24));
    }
    return bytes;
}

// A saved project: radial, 3 points, 40 x 30.
std::string SavedProject()
{
    // Builds the bytes through ProjectFile::Save in a scratch folder of its own, so tests can
    // write them or cut them under any name.
    CVantelData d;
    d.m_width = 40;
    d.m_height = 30;
    d.m_type = Radial;
    d.m_center = PointF{3, 4};
    d.m_points = {{0, 0xFF000000u, 0}, {40, 0x80FF0000u, GPF_SELECTED}, {100, 0xFFFFFFFFu, 0}};
    ScratchDir tmp;
    ProjectFile::Save(tmp.Path("p"), d);
    return ReadAll(tmp.Path("p"));
}

class OpenFixture : public ::testing::Test {
protected:
    OpenFixture()
    {
        doc.AddView(&pane);
        doc.AddView(&view);
        doc.OnNewDocument();
        // The fixture's shape change leaves the document modified, so a successful open must
        // visibly discard it.
        doc.ChangeGradientType(Diagonal);  // something to discard
        log.clear();
        // Earlier update senders are cleared so that only the open's updates are counted.
        pane.senders.clear();
    }

    CVantelData& Current() { return *doc.GetCurrent(); }

    // A failed open must leave exactly this state: untitled, no path, unmodified, no undo, a
    // TopToBottom shape and the starting points.
    void ExpectFreshUntitled()
    {
        EXPECT_EQ(doc.GetTitle(), "無題");
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(Current().m_type, TopToBottom);
        EXPECT_EQ(Current().m_points, StartingGradient::Points());
    }

    ScratchDir dir;
    EventLog log;
    FakeDocumentUi ui{log};
    RecordingView pane{"P", log};
    RecordingView view{"G", log};
    CVantelDoc doc{ui};
};

TEST_F(OpenFixture, GoodProjectOpensUnmodifiedWithItsPath)
{
    const std::string path = dir.Path("sky.png.vantelproj");
    WriteAll(path, SavedProject());
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "sky.png.vantelproj");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo()) << "the history starts again";
    // A history of one entry holds only the loaded state.
    EXPECT_EQ(doc.History().Size(), 1);
    EXPECT_EQ(Current().m_type, Radial);
    EXPECT_EQ(Current().m_width, 40);
    EXPECT_EQ(Current().m_center.y, 4.0f);
    ASSERT_EQ(Current().m_points.size(), 3u);
    EXPECT_EQ(Current().m_points[1], (GradientPoint{40, 0x80FF0000u, GPF_SELECTED}));
    EXPECT_EQ(ui.waitDepth, 0);
    // The wait was entered once, never nested, and left again.
    EXPECT_EQ(ui.maxWaitDepth, 1);
    EXPECT_EQ(pane.senders.size(), 1u);
    // Views are told in the order they were added, so the last update goes to view G.
    EXPECT_EQ(log.back(), "G:update 0");
}

TEST_F(OpenFixture, UpperCaseExtensionIsAProject)
{
    const std::string path = dir.Path("SKY.VantelProj");
    WriteAll(path, SavedProject());
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(Current().m_type, Radial);
}

// An empty file gives the starting gradient, but unlike a failure it keeps its path and title and
// shows no warning.
TEST_F(OpenFixture, EmptyFileOpensAsStartingGradientWithItsPath)
{
    const std::string path = dir.Path("x.vantelproj");
    WriteAll(path, "");
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "x.vantelproj");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Current().m_points, StartingGradient::Points());
    EXPECT_EQ(Current().m_type, TopToBottom);
}

struct FailCase {
    const char* name;
    std::string file;                                  // name to open in the scratch folder
    std::function<void(const std::string&)> prepare;  // makes it
    std::string warning;
    // Empty when no reason line is expected, as for a refused extension where the file is never
    // read.
    std::string reason = "";  // after the file's path, for a file that was read or not found
};

class FailedOpen : public OpenFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedOpen, LeavesNewUntitledDocument)
{
    const FailCase& c = GetParam();
    const std::string path = dir.Path(c.file);
    // Each case builds its own file, or folder or FIFO, before the open.
    c.prepare(path);
    // Only regular files are read, so the folder and FIFO cases do not block or fail while the
    // test records the contents.
    const auto contents = [&] { return std::filesystem::is_regular_file(path) ? ReadAll(path) : std::string(); };
    const std::string before = contents();

    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    if (c.reason.empty())
        EXPECT_TRUE(ui.warningDetails.empty());
    else
        EXPECT_EQ(ui.warningDetails, std::vector<std::string>{path + ": " + c.reason});
    ExpectFreshUntitled();
    EXPECT_EQ(contents(), before) << "the file is not touched";
    // Message first, then every view is told everything.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2], "P:update 0");
    EXPECT_EQ(log[log.size() - 1], "G:update 0");
    // The warning's index must come before the two final updates, so the message is shown before
    // the views change.
    EXPECT_LT(std::find(log.begin(), log.end(), "warning:" + c.warning) - log.begin(), ptrdiff_t(log.size() - 2));
    EXPECT_EQ(ui.waitDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Doc, FailedOpen,
    ::testing::Values(
        FailCase{.name = "ForeignExtension", .file = "picture.png",
                 .prepare = [](const std::string& p) { WriteAll(p, "\x89PNG...."); }, .warning = M8},
        FailCase{.name = "ProjectBytesUnderForeignName", .file = "sky.vantelproj.bak",
                 .prepare = [](const std::string& p) { WriteAll(p, SavedProject()); }, .warning = M8},
        FailCase{.name = "TruncatedHeader", .file = "t.vantelproj",
                 .prepare = [](const std::string& p) { WriteAll(p, SavedProject().substr(0, 30)); },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "OneByte", .file = "t.vantelproj",
                 .prepare = [](const std::string& p) { WriteAll(p, std::string(1, '\0')); },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "TruncatedInsideThePoints", .file = "t.vantelproj",
                 .prepare = [](const std::string& p) { WriteAll(p, SavedProject().substr(0, 57 + 13 + 5)); },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "PointCountBeyondTheFile", .file = "t.vantelproj",
                 .prepare = [](const std::string& p) {
                     // Four bytes of an otherwise valid project are overwritten; the load must end
                     // in the corrupt reason and not in a crash or a partial document.
                     std::string bytes = SavedProject();
                     bytes.replace(53, 4, std::string("\xFF\xFF\xFF\x7F", 4));
                     WriteAll(p, bytes);
                 },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "RandomBytes", .file = "noise.vantelproj",
                 .prepare = [](const std::string& p) { WriteAll(p, RandomBytes()); },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "GradientTypeWithoutAPicture", .file = "t.vantelproj",
                 .prepare = [](const std::string& p) {
                     // Another single four-byte overwrite of valid bytes, which must also be
                     // reported as corrupt.
                     std::string bytes = SavedProject();
                     bytes.replace(9, 4, std::string("\x04\0\0\0", 4));
                     WriteAll(p, bytes);
                 },
                 .warning = kOpenFailed, .reason = kCorrupt},
        FailCase{.name = "MissingFile", .file = "missing.vantelproj", .prepare = [](const std::string&) {},
                 .warning = kOpenFailed, .reason = "ファイルがありません"},
        FailCase{.name = "Folder", .file = "folder.vantelproj",
                 .prepare = [](const std::string& p) { std::filesystem::create_directory(p); },
                 .warning = kOpenFailed, .reason = kNotRegular},
        // Without a writer a FIFO would block the open for ever.
        FailCase{.name = "Fifo", .file = "pipe.vantelproj",
                 .prepare = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                 .warning = kOpenFailed, .reason = kNotRegular}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFixture, OpenDocumentFileAsksToSaveFirst)
{
    const std::string path = dir.Path("sky.png.vantelproj");
    WriteAll(path, SavedProject());
    // Cancel at the save prompt keeps the modified Diagonal document; a later No lets the open go
    // ahead.
    ui.promptAnswers.push_back(IDocumentUi::SaveChangesAnswer::Cancel);
    EXPECT_FALSE(doc.OpenDocumentFile(path));
    EXPECT_EQ(Current().m_type, Diagonal) << "kept";
    EXPECT_TRUE(doc.IsModified());

    ui.promptAnswers.push_back(IDocumentUi::SaveChangesAnswer::No);
    EXPECT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(Current().m_type, Radial);
}

// The method comes from the file: an Oklab project opens as Oklab, and the
// next project without a block as Standard, whatever was open before.
TEST_F(OpenFixture, InterpolationComesFromTheFileOpened)
{
    CVantelData oklab;
    oklab.m_points = StartingGradient::Points();
    oklab.m_interpolation = Interpolation::Oklab;
    const std::string oklabPath = dir.Path("oklab.png.vantelproj");
    ASSERT_TRUE(ProjectFile::Save(oklabPath, oklab));
    const std::string standardPath = dir.Path("sky.png.vantelproj");
    WriteAll(standardPath, SavedProject());

    ASSERT_TRUE(doc.OnOpenDocument(oklabPath));
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Oklab);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.OnOpenDocument(standardPath));
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Standard);
    // A new document drops a chosen interpolation as well, and goes back to Standard.
    doc.ChangeInterpolation(Interpolation::OkLCh);
    doc.OnNewDocument();
    EXPECT_EQ(doc.CheckedInterpolation(), Interpolation::Standard);
}

// The opened state is the clean point, so undoing the one edit clears the modified mark and leaves
// nothing more to undo.
TEST_F(OpenFixture, EditsAfterOpenAreUndoneBackToTheFile)
{
    const std::string path = dir.Path("sky.png.vantelproj");
    WriteAll(path, SavedProject());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.ChangeGradientType(LeftToRight);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "sky.png.vantelproj");
    doc.OnEditUndo();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Current().m_type, Radial);
    EXPECT_FALSE(doc.CanUndo());
}

}  // namespace
