/*
 * Runs lumora-render in batch mode, several projects into one --out-dir, from projects written
 * into a ScratchDir by Make, then checks exit status, stderr and the files that appear. The cases
 * expect a broken input to be reported without stopping the rest, a clash of output names to keep
 * the first, and the output folder to be made with its parents unless a part of its path is a
 * plain file.
 */
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"

using namespace cli;

namespace {

// Parent folders come first, so nested names can be written into a fresh scratch folder.
void Make(const ScratchDir& dir, const std::string& name, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(dir.Path(name)).parent_path());
    WriteAll(dir.Path(name), content);
}

}  // namespace

TEST(BatchCli, BrokenProjectsAreReportedInOrderAndTheOthersWritten)
{
    ScratchDir dir;
    const std::string good = Project(48, 30, 2, kOpaque);
    Make(dir, "a.vantelproj", good);
    // 40 bytes end inside the ten geometry floats, which start after 1 + 3 × 4 = 13 header bytes,
    // so this file is truncated.
    Make(dir, "b.vantelproj", good.substr(0, 40));
    // Expected as c.jpg: both the folder and the inner ".png" leave the output name.
    Make(dir, "in/c.png.vantelproj", Project(20, 10, 3, kOpaque));
    Make(dir, "t.vantelproj", Project(8, 8, 0, kTransparent));
    Make(dir, "e.vantelproj", good);
    std::filesystem::create_directory(dir.Path("out"));

    // Errors are expected in argument order with status 1, while a, c and e are still written.
    const Outcome o = RunRender(dir, {"--out-dir", "out", "--format", "jpg", "--size", "64x40", "a.vantelproj",
                                      "b.vantelproj", "in/c.png.vantelproj", "missing.vantelproj", "t.vantelproj",
                                      "e.vantelproj"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "lumora-render: 'b.vantelproj' is not a valid project file (truncated or corrupt)\n"
              "lumora-render: cannot open 'missing.vantelproj': No such file or directory\n"
              "lumora-render: 't.vantelproj' has transparency, which only PNG and SVG keep; write --format png or give "
              "--background\n");
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("out")))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"a.jpg", "c.jpg", "e.jpg"}));
    EXPECT_EQ(Describe(ReadAll(dir.Path("out/a.jpg"))), "jpeg");
}

// x/a and y/a both map to out/a.png; the second is refused, and "--out-dir=out/" must not double
// the slash in the message.
TEST(BatchCli, PngByDefaultAndOneOutputPerName)
{
    ScratchDir dir;
    Make(dir, "x/a.vantelproj", Project(10, 6, 0, kTransparent));
    Make(dir, "y/a.vantelproj", Project(12, 6, 0, kOpaque));
    Make(dir, "z/b.vantelproj", Project(14, 6, 1, kOpaque));
    std::filesystem::create_directory(dir.Path("out"));

    const Outcome o = RunRender(dir, {"--out-dir=out/", "x/a.vantelproj", "y/a.vantelproj", "z/b.vantelproj"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lumora-render: cannot write 'out/a.png' for 'y/a.vantelproj': it is the output of "
                     "'x/a.vantelproj'\n");
    // png-rgba marks x/a's transparent project, so the first input kept the name.
    EXPECT_EQ(Describe(ReadAll(dir.Path("out/a.png"))), "png-rgba 10x6");
    EXPECT_EQ(Describe(ReadAll(dir.Path("out/b.png"))), "png-rgb 14x6");
}

TEST(BatchCli, SvgFilesFromABatch)
{
    ScratchDir dir;
    Make(dir, "a.vantelproj", Project(10, 6, 3, kTransparent));
    std::filesystem::create_directory(dir.Path("out"));
    const Outcome o = RunRender(dir, {"--out-dir", "out", "--format", "svg", "a.vantelproj"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Describe(ReadAll(dir.Path("out/a.svg"))), "svg 10x6");
}

TEST(BatchCli, OutDirIsMadeWithTheFoldersAboveIt)
{
    ScratchDir dir;
    Make(dir, "a.vantelproj", Project(10, 6, 1, kOpaque));
    const Outcome o = RunRender(dir, {"--out-dir", "new/deeper/out", "a.vantelproj"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Describe(ReadAll(dir.Path("new/deeper/out/a.png"))), "png-rgb 10x6");
}

TEST(BatchCli, OutDirThatCannotBeAFolderIsOneMessage)
{
    ScratchDir dir;
    Make(dir, "a.vantelproj", Project(10, 6, 1, kOpaque));
    Make(dir, "file", "x");
    const Outcome o = RunRender(dir, {"--out-dir", "file/out", "a.vantelproj"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lumora-render: cannot make the folder 'file/out': Not a directory\n");
    // RunRender's capture files lie beside the scratch root, so only the inputs remain here.
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.vantelproj", "file"}));
}
