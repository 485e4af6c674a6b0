/*
 * Checks that an atomic file writer stages its data in a temporary file beside the target and
 * replaces the target only on Commit. Each test works in a ScratchDir and inspects its entries,
 * file contents and permission bits after Open, Write, Commit or destruction. Together the tests
 * fix the call order Open, then Write, then a single Commit, and what each step must leave on disk
 * when it fails.
 */
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/AtomicFile.h"
#include "model/ScratchDir.h"

using namespace lumora;

TEST(AtomicFile, TargetAppearsOnlyOnCommit)
{
    ScratchDir dir;
    const std::string target = dir.Path("out.bin");
    WriteAll(target, "old content");
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    const std::string temp = file.TempPath();
    // The temporary file is expected in the target's own folder, not anywhere else.
    EXPECT_EQ(std::filesystem::path(temp).parent_path(), dir.Root());
    ASSERT_TRUE(file.Write("new", 3));
    // Before Commit the old content must still be readable.
    EXPECT_EQ(ReadAll(target), "old content") << "untouched before the commit";
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), "new");
    // After the commit the temporary file is gone and only the target remains.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"out.bin"});
    // Once committed, both Commit and Write fail.
    EXPECT_FALSE(file.Commit()) << "a second commit has nothing to commit";
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(AtomicFile, WithoutCommitTheTemporaryFileGoes)
{
    ScratchDir dir;
    {
        AtomicFile file(dir.Path("out.bin"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("abc", 3));
        // Only the temporary file exists here, because the target was never created.
        EXPECT_EQ(dir.Entries().size(), 1u);
    }
    // Leaving the scope destroys the uncommitted file, which must remove its temporary file.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicFile, NewFileGetsTheUmaskedDefaultMode)
{
    ScratchDir dir;
    // With umask 027 the expected mode is 0666 with those bits cleared, which is 0640.
    const mode_t old = umask(027);
    AtomicFile file(dir.Path("m.bin"));
    const bool opened = file.Open();
    // The umask is restored before any ASSERT, because a failing ASSERT returns early and would
    // leave the process umask changed for later tests.
    umask(old);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(file.Commit());
    struct stat st;
    ASSERT_EQ(stat(dir.Path("m.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, ReplacedFileKeepsItsMode)
{
    ScratchDir dir;
    const std::string target = dir.Path("m.bin");
    // 0200 is write-only for the owner, so the chmod to 0600 below is needed before ReadAll can
    // read the result and the next round's WriteAll can overwrite it.
    for (const mode_t mode : {0600u, 0640u, 0664u, 0666u, 0200u}) {
        SCOPED_TRACE(mode);
        WriteAll(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        AtomicFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit());
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        EXPECT_EQ(ReadAll(target), "new");
    }
}

TEST(AtomicFile, TwoWritersToOneTargetUseDistinctTemporaryFiles)
{
    ScratchDir dir;
    AtomicFile a(dir.Path("t"));
    AtomicFile b(dir.Path("t"));
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    EXPECT_NE(a.TempPath(), b.TempPath());
    a.Write("a", 1);
    b.Write("b", 1);
    ASSERT_TRUE(a.Commit());
    ASSERT_TRUE(b.Commit());
    // Both commits succeed and the later one wins.
    EXPECT_EQ(ReadAll(dir.Path("t")), "b");
}

TEST(AtomicFile, LongFileNameStillGetsATemporaryFile)
{
    ScratchDir dir;
    // A 250-character name leaves little room for anything the temporary name adds, yet Open must
    // still succeed.
    const std::string target = dir.Path(std::string(250, 'n'));
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(std::filesystem::exists(target));
}

TEST(AtomicFile, WriteProtectedTargetIsRefused)
{
    ScratchDir dir;
    const std::string target = dir.Path("ro");
    // IsWriteProtected is false for a missing target and for a writable one, and true only once
    // the mode drops to 0444.
    EXPECT_FALSE(AtomicFile::IsWriteProtected(target)) << "a missing target may be created";
    WriteAll(target, "keep");
    EXPECT_FALSE(AtomicFile::IsWriteProtected(target));
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(AtomicFile::IsWriteProtected(target));
    AtomicFile file(target);
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(ReadAll(target), "keep");
    // A refused Open creates no temporary file.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"ro"});
}

TEST(AtomicFile, UnwritableFolderLeavesNothing)
{
    // Folder permissions do not stop the super-user, so the expected failure would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";
    ScratchDir dir;
    // A 0555 folder forbids creating the temporary file.
    ASSERT_EQ(chmod(dir.Root().c_str(), 0555), 0);
    AtomicFile file(dir.Path("x"));
    EXPECT_FALSE(file.Open());
    // Commit after a failed Open also fails.
    EXPECT_FALSE(file.Commit());
    // Write access is restored after checks that are all EXPECTs, which never return early, so
    // this line always runs.
    chmod(dir.Root().c_str(), 0755);
    EXPECT_TRUE(dir.Entries().empty());
}
