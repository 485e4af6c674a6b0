// lumora-render writing to every kind of file: regular files are replaced,
// devices and FIFOs written into, the rest refused.
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "platform/FileKinds.h"

using namespace cli;

namespace {

struct KindCase {
    const char* name;
    TargetKind kind;
    int status;
    std::string err = {};  // the whole of stderr
    mode_t type;          // of what is at the output's name afterwards
    bool receivesImage;   // else receives nothing
};

// Renders one 40 x 30 transparent project to standard output as the reference PNG. Then, for each
// case, it builds out.png as the given kind in a fresh folder and renders the same project to it
// by name.
void RunCases(const std::vector<KindCase>& cases)
{
    const std::string project = Project(40, 30, 3, kTransparent);
    ScratchDir referenceDir;
    WriteAll(referenceDir.Path("p.vantelproj"), project);
    // Writing to '-' with --format gives the bytes a successful write must deliver; each kind that
    // receives an image is compared with them byte for byte.
    const std::string image = RunRender(referenceDir, {"--format", "png", "p.vantelproj", "-"}).out;
    ASSERT_EQ(Describe(image), "png-rgba 40x30");

    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("p.vantelproj"), project);
        OutputTarget target(dir, "out.png", c.kind);
        // When this kind of target cannot be made here, GTEST_SKIP marks the test skipped and
        // returns from RunCases.
        if (!target.Unavailable().empty())
            GTEST_SKIP() << c.name << ": " << target.Unavailable();
        // Taken after the target exists, so a link, FIFO or device counts as already there and
        // only new names fail the check below.
        const std::set<std::string> before = dir.Entries();

        const Outcome o = RunRender(dir, {"p.vantelproj", "out.png"});
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err);
        // For the link kinds the name must still be a link afterwards: the image goes through it
        // instead of a regular file replacing it.
        EXPECT_EQ(target.Type(), c.type);
        const std::string received = target.Received();
        const std::string expected = c.receivesImage ? image : std::string();
        // Compared with EXPECT_TRUE so a failure prints only the two sizes, not the image bytes.
        EXPECT_TRUE(received == expected) << received.size() << " bytes received, " << expected.size() << " expected";
        EXPECT_EQ(dir.Entries(), before) << "nothing made beside it";
    }
}

}  // namespace

TEST(OutputKindCli, FilesLinksFifosSocketsAndFolders)
{
    RunCases({
        {.name = "regular file", .kind = TargetKind::File, .status = 0, .type = S_IFREG, .receivesImage = true},
        {.name = "link to a regular file",
         .kind = TargetKind::LinkToFile,
         .status = 0,
         .type = S_IFLNK,
         .receivesImage = true},
        {.name = "FIFO with a reader", .kind = TargetKind::Fifo, .status = 0, .type = S_IFIFO, .receivesImage = true},
        {.name = "link to a FIFO with a reader",
         .kind = TargetKind::LinkToFifo,
         .status = 0,
         .type = S_IFLNK,
         .receivesImage = true},
        {.name = "socket",
         .kind = TargetKind::Socket,
         .status = 1,
         .err = "lumora-render: cannot write 'out.png': it is a socket\n",
         .type = S_IFSOCK,
         .receivesImage = false},
        {.name = "folder",
         .kind = TargetKind::Folder,
         .status = 1,
         .err = "lumora-render: cannot write 'out.png': it is a folder\n",
         .type = S_IFDIR,
         .receivesImage = false},
    });
}

TEST(OutputKindCli, DeviceNodes)
{
    // The copy of /dev/null accepts the write, so exit is 0 with nothing to read back; the copy of
    // /dev/full fails it with the system's text for ENOSPC.
    RunCases({
        {.name = "copy of /dev/null",
         .kind = TargetKind::NullDevice,
         .status = 0,
         .type = S_IFCHR,
         .receivesImage = false},
        {.name = "copy of /dev/full",
         .kind = TargetKind::FullDevice,
         .status = 1,
         .err = "lumora-render: cannot write 'out.png': No space left on device\n",
         .type = S_IFCHR,
         .receivesImage = false},
        {.name = "block device",
         .kind = TargetKind::BlockDevice,
         .status = 1,
         .err = "lumora-render: cannot write 'out.png': it is a block device\n",
         .type = S_IFBLK,
         .receivesImage = false},
    });
}
