/*
 * Exercises AtomicFile, which writes into a temporary file and puts the content at the target only
 * on Commit, discarding it otherwise. The tests drive the Open, Write, Commit sequence and check
 * what the folder holds at each step. They also check the resulting file modes, refusal of
 * write-protected targets and unwritable folders, and writing through symbolic links to their
 * final file. Pipes and FIFOs are covered as well: these are written into directly rather than
 * replaced.
 */
#include <csignal>
#include <optional>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/FileKinds.h"
#include "platform/ScratchDir.h"
#include "platform/Unprivileged.h"

using namespace lumora;

TEST(AtomicFile, TargetAppearsOnlyOnCommit)
{
    ScratchDir dir;
    const std::string target = dir.Path("out.bin");
    WriteAll(target, "old content");
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(ReadAll(target), "old content") << "untouched before the commit";
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"out.bin"}) << "the content has no name while written";
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"out.bin"});
    // After a successful Commit the object is spent, and Write fails too.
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
    }
    // Leaving scope without Commit removes the temporary file, and since the target never existed,
    // the folder ends empty.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(AtomicFile, NewFileGetsTheUmaskedDefaultMode)
{
    ScratchDir dir;
    // 0666 with umask 027 gives 0640. The umask is restored before Commit yet 0640 is still
    // expected, so the mode must be settled during Open.
    const mode_t old = umask(027);
    AtomicFile file(dir.Path("m.bin"));
    const bool opened = file.Open();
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
    // 0200 is write-only, so ReadAll could not read it back until the chmod to 0600 further down.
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

TEST(AtomicFile, TwoWritersToOneTargetDoNotMix)
{
    ScratchDir dir;
    AtomicFile a(dir.Path("t"));
    AtomicFile b(dir.Path("t"));
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(b.Open());
    // Both temporaries exist at once. Each Commit replaces the whole target, so the later commit
    // wins with "b" alone.
    a.Write("a", 1);
    b.Write("b", 1);
    ASSERT_TRUE(a.Commit());
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(ReadAll(dir.Path("t")), "b");
}

TEST(AtomicFile, LongFileNameStillGetsATemporaryFile)
{
    ScratchDir dir;
    // A 250-byte name sits near the usual 255-byte name limit, so a temporary name made by
    // lengthening it would be too long. Open must still succeed.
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
    EXPECT_FALSE(AtomicFile::IsWriteProtected(target)) << "a missing target may be created";
    WriteAll(target, "keep");
    EXPECT_FALSE(AtomicFile::IsWriteProtected(target));
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(AtomicFile::IsWriteProtected(target));
    AtomicFile file(target);
    // Renaming into a writable folder would succeed whatever the file's own mode, so Open itself
    // must refuse the 0444 target.
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(ReadAll(target), "keep");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"ro"});
}

TEST(AtomicFile, UnwritableFolderLeavesNothing)
{
    ScratchDir dir;
    // Root ignores permission bits, so the attempt runs through RunUnprivileged, which returns no
    // value if it cannot drop privileges.
    ASSERT_EQ(chmod(dir.Root().c_str(), 0555), 0);
    const std::string target = dir.Path("x");
    const std::optional<bool> refused = RunUnprivileged([&] {
        AtomicFile file(target);
        // Commit after a failed Open must fail as well.
        return !file.Open() && !file.Commit();
    });
    // Permissions are restored before any ASSERT can return early, so a failure does not leave the
    // folder read-only.
    chmod(dir.Root().c_str(), 0755);
    ASSERT_TRUE(refused.has_value()) << "could not run as an unprivileged user";
    EXPECT_TRUE(*refused);
    EXPECT_TRUE(dir.Entries().empty());
}

// Mode of the open file behind the stream.
mode_t OpenMode(FILE* stream)
{
    struct stat st;
    // Masking with 07777 keeps the permission and setuid/setgid/sticky bits and drops the file
    // type. mode_t(-1) on failure can never equal 0600.
    return fstat(fileno(stream), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

TEST(AtomicFile, TemporaryFileIsPrivateUntilCommitted)
{
    ScratchDir dir;
    // With umask 0 a new file would default to 0666, so the 0600 seen while writing comes from
    // AtomicFile, not the umask.
    const mode_t old = umask(0);
    struct Case {
        const char* name;
        int existingMode;  // -1: no file yet
        mode_t finalMode;
    };
    for (const Case& c : {Case{.name = "new", .existingMode = -1, .finalMode = 0666},
                          Case{.name = "shared", .existingMode = 0644, .finalMode = 0644}}) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.Path(c.name);
        if (c.existingMode >= 0) {
            WriteAll(target, "old");
            ASSERT_EQ(chmod(target.c_str(), mode_t(c.existingMode)), 0);
        }
        AtomicFile file(target);
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(OpenMode(file.Stream()), 0600u) << "from creation on";
        ASSERT_TRUE(file.Write("secret", 6));
        EXPECT_EQ(OpenMode(file.Stream()), 0600u);
        ASSERT_TRUE(file.Commit());
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // The new file ends at the umask-free default 0666, and the existing 0644 file keeps 0644.
        EXPECT_EQ(st.st_mode & 07777, c.finalMode);
    }
    umask(old);
}

TEST(AtomicFile, SymbolicLinkIsWrittenThroughWithItsTargetsMode)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, what it names ("@" stands for the scratch folder)
        const char* written;   // the path handed to AtomicFile
        const char* real;      // the file that must receive the content
        mode_t mode;
    };
    const Case cases[] = {
        {.name = "relative link from a subfolder", .links = {{"out/link.png", "../real.png"}},
         .written = "out/link.png", .real = "real.png", .mode = 0600},
        {.name = "chain of links", .links = {{"a", "b"}, {"b", "out/real"}},
         .written = "a", .real = "out/real", .mode = 0640},
        {.name = "absolute link", .links = {{"abs", "@/out/real"}},
         .written = "abs", .real = "out/real", .mode = 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::filesystem::create_directory(dir.Path("out"));
        WriteAll(dir.Path(c.real), "old");
        ASSERT_EQ(chmod(dir.Path(c.real).c_str(), c.mode), 0);
        for (const auto& [link, named] : c.links) {
            // "@/out/real" becomes the scratch root followed by "/out/real", an absolute link.
            // named + 1 skips the '@'.
            const std::string destination = named[0] == '@' ? dir.Root().string() + (named + 1) : named;
            ASSERT_EQ(symlink(destination.c_str(), dir.Path(link).c_str()), 0);
        }
        AtomicFile file(dir.Path(c.written));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadAll(dir.Path(c.real)), "new");
        struct stat st;
        // lstat on the real file confirms the content landed on the final target, which stays a
        // regular file with its old mode.
        ASSERT_EQ(lstat(dir.Path(c.real).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        for (const auto& link : c.links) {
            ASSERT_EQ(lstat(dir.Path(link.first).c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.first << " is still a link";
        }
    }
}

TEST(AtomicFile, DanglingLinkCreatesTheFileItNames)
{
    ScratchDir dir;
    // The link names made.png, which does not exist yet. Commit creates it and keeps the link.
    ASSERT_EQ(symlink("made.png", dir.Path("link.png").c_str()), 0);
    AtomicFile file(dir.Path("link.png"));
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("x", 1));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(dir.Path("made.png")), "x");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.png")));
}

TEST(AtomicFile, LinksThatLoopOrNameAReadOnlyFileAreRefused)
{
    ScratchDir dir;
    ASSERT_EQ(symlink("loop2", dir.Path("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", dir.Path("loop2").c_str()), 0);
    WriteAll(dir.Path("ro"), "keep");
    ASSERT_EQ(chmod(dir.Path("ro").c_str(), 0444), 0);
    ASSERT_EQ(symlink("ro", dir.Path("to-ro").c_str()), 0);
    const std::set<std::string> before = dir.Entries();
    // loop1 cannot be resolved and to-ro ends at a 0444 file. Open fails for both, and no folder
    // entry is added or removed.
    for (const char* name : {"loop1", "to-ro"}) {
        SCOPED_TRACE(name);
        AtomicFile file(dir.Path(name));
        EXPECT_FALSE(file.Open());
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(name)));
    }
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadAll(dir.Path("ro")), "keep");
}

// A pipe reached through /proc's link to one of its ends, as /dev/stdout is:
// written into, not resolved as text into a file name.
TEST(AtomicFile, LinkToAnOpenPipeIsWrittenInto)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    {
        // On Linux this path is a link to the pipe's write end.
        AtomicFile file("/proc/self/fd/" + std::to_string(ends[1]));
        ASSERT_TRUE(file.Open());
        // Stream means the target is written directly, with no temporary file or rename.
        EXPECT_EQ(file.Found(), AtomicFile::Kind::Stream);
        ASSERT_TRUE(file.Write("through", 7));
        ASSERT_TRUE(file.Commit());
    }
    // The write end is closed after the AtomicFile scope ends. The zeroed 16-byte buffer keeps the
    // 7 bytes read NUL-terminated for EXPECT_STREQ.
    close(ends[1]);
    char buffer[16] = {};
    EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "through");
    close(ends[0]);
}

// A reader that leaves before the end fails the write; the program lives on,
// and once the file is closed no SIGPIPE is pending and the signal mask is
// as it was.
TEST(AtomicFile, FifoReaderLeavingEarlyFailsTheWriteWithoutASignal)
{
    ScratchDir dir;
    FifoReader reader(dir.Path("f"), 10);
    ASSERT_TRUE(reader.Made());
    sigset_t before;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    // One MiB (1048576 bytes) is far above the usual 64 KiB pipe capacity, so the write is still
    // running when the reader leaves after 10 bytes.
    const std::string bytes(1 << 20, 'x');
    {
        AtomicFile file(dir.Path("f"));
        ASSERT_TRUE(file.Open());
        EXPECT_FALSE(file.Write(bytes.data(), bytes.size()));
        // errno is read straight after Write, before anything else can change it.
        EXPECT_EQ(errno, EPIPE);
    }
    EXPECT_EQ(reader.Received(), bytes.substr(0, 10));
    sigset_t after;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    // Mask membership is compared with the state before the write rather than assumed, and the
    // pending set must show no SIGPIPE left to arrive later.
    EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
    sigset_t pending;
    ASSERT_EQ(sigpending(&pending), 0);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    // The FIFO stays the only entry: it was written into, not replaced by a committed file.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"f"});
}
