/*
 * Checks the document's copy command through the fake UI. Each OnEditCopy should place one picture
 * blended over white and, when a private temporary folder is found, the path of a PNG that keeps
 * the rendering's alpha. CopyFixture points XDG_RUNTIME_DIR at a 0700 scratch folder before the
 * document exists, so every copy lands there. Other tests change the environment per case,
 * steering PrivateTempFolder::Locate to the TMPDIR fallback or to no folder at all. Further tests
 * cover rounding of the white blend, a memory ceiling set in a forked child, and whatever already
 * sits at the temporary path: links, FIFOs, sockets, folders and devices.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "imageio/ImageReadBack.h"
#include "platform/FileKinds.h"
#include "platform/PrivateTempFolder.h"

using namespace lumora;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    // The previous value is read before anything changes, so the destructor can put it back, or
    // unset the variable if it was absent.
    EnvVar(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Copying is deleted so that only one object ever restores the variable.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Kept as the caller's pointer, not copied; every use here passes a string literal, which
    // outlives the object.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The per-user folder the fallback is expected to use under TMPDIR, named after the effective user
// id, for example "lumora-1000" for uid 1000.
std::string OwnFolderName()
{
    return "lumora-" + std::to_string(geteuid());
}

// Every copy goes to a private runtime folder of the test's own.
class CopyFixture : public ::testing::Test {
protected:
    // The new document is sized 20 by 12 to keep renderings small, and the log is cleared so a
    // test sees only its own events.
    CopyFixture()
    {
        doc.OnNewDocument();
        Current().m_width = 20;
        Current().m_height = 12;
        log.clear();
    }

    CVantelData& Current() { return *doc.GetCurrent(); }
    // Path of the temporary PNG inside the scratch runtime folder, under the name
    // PrivateTempFolder gives it.
    std::string TempImage() const { return runtime.Path(PrivateTempFolder::kTempImageName); }

    // Members are built in declaration order, so the folder exists and XDG_RUNTIME_DIR names it
    // before the document is constructed; in reverse, the document is destroyed before the
    // variable is restored and the folder removed.
    ScratchDir runtime;  // made with mode 0700
    EnvVar xdg{"XDG_RUNTIME_DIR", runtime.Root().string()};
    EventLog log;
    FakeDocumentUi ui{log};
    CVantelDoc doc{ui};
};

// Expected blend of one ARGB pixel over opaque white, each channel rounded to nearest: (c·a +
// 255·(255−a))/255. For 0x80FF0000, a is 128, so red gives (255·128 + 255·127)/255 = 255 and green
// and blue give 32385/255 = 127, making 0xFFFF7F7F.
uint32_t ExpectedOverWhite(uint32_t argb)
{
    const double a = double(argb >> 24);
    uint32_t out = 0xFF000000u;
    // Shifts 0, 8 and 16 cover blue, green and red; alpha is already fixed at 0xFF by the starting
    // value of out.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double c = double((argb >> shift) & 0xFFu);
        out |= uint32_t(std::lround((c * a + 255.0 * (255.0 - a)) / 255.0)) << shift;
    }
    return out;
}

TEST_F(CopyFixture, OpaqueGradientPlacesPictureAndPngWithFullAlpha)
{
    // The starting gradient is fully opaque, so the white-backed picture must equal the rendering
    // pixel for pixel.
    doc.OnEditCopy();
    ASSERT_EQ(ui.clipboardPlacements.size(), 1u);
    const auto& placed = ui.clipboardPlacements[0];
    const auto rendered = Current().Render();
    ASSERT_TRUE(placed.picture);
    ASSERT_EQ(placed.picture->PixelCount(), rendered->PixelCount());
    EXPECT_TRUE(std::equal(rendered->Pixels(), rendered->Pixels() + rendered->PixelCount(), placed.picture->Pixels()));

    ASSERT_EQ(placed.file, TempImage());
    const DecodedPng png = ReadPng(TempImage());
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colorType, 6) << "32-bit with alpha even when opaque";
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.width, 20);
    EXPECT_EQ(png.height, 12);
    EXPECT_TRUE(std::all_of(png.pixels.begin(), png.pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; }));
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), rendered->Pixels()));
}

TEST_F(CopyFixture, TransparentGradientIsBlendedOverWhiteButKeptInThePng)
{
    // Alpha runs from 0 at the start through 0x80 to 0xFF, so most pixels need blending.
    Current().m_points = {{0, 0x00FF0000u, 0}, {50, 0x80204080u, 0}, {100, 0xFF0000FFu, 0}};
    doc.OnEditCopy();
    ASSERT_EQ(ui.clipboardPlacements.size(), 1u);
    const auto& placed = ui.clipboardPlacements[0];
    const auto rendered = Current().Render();
    ASSERT_TRUE(placed.picture);
    for (size_t i = 0; i < rendered->PixelCount(); ++i)
        ASSERT_EQ(placed.picture->Pixels()[i], ExpectedOverWhite(rendered->Pixels()[i])) << i;

    const DecodedPng png = ReadPng(*placed.file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colorType, 6);
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), rendered->Pixels()));
    // The first pixel sits at the fully transparent end, so its alpha in the file stays low.
    EXPECT_LT(png.pixels[0] >> 24, 0x20u) << "transparency kept";
}

TEST_F(CopyFixture, WhiteBackingRoundsToNearest)
{
    struct Case { uint32_t color; uint32_t pictureColor; };
    // A single point at 50 gives a uniform gradient, so every picture pixel must equal the case's
    // value. In the first case alpha is 64 and blue is 192, giving (192·64 + 255·191)/255 ≈ 239.2,
    // rounded to 0xEF. Alpha 0 yields pure white, and alpha 0xFF leaves the colour as it is.
    for (const Case c : {Case{.color = 0x402080C0u, .pictureColor = 0xFFC7DFEFu},
                         Case{.color = 0x00123456u, .pictureColor = 0xFFFFFFFFu},
                         Case{.color = 0x80FF0000u, .pictureColor = 0xFFFF7F7Fu},
                         Case{.color = 0xFF123456u, .pictureColor = 0xFF123456u}}) {
        Current().m_points = {{50, c.color, 0}};
        doc.OnEditCopy();
        // Placements accumulate across the cases, so the newest one is the last.
        const auto& placed = ui.clipboardPlacements.back();
        ASSERT_TRUE(placed.picture);
        EXPECT_TRUE(std::all_of(placed.picture->Pixels(), placed.picture->Pixels() + placed.picture->PixelCount(),
                                [&](uint32_t p) { return p == c.pictureColor; }))
            << std::hex << c.color << " gave " << placed.picture->Pixels()[0];
        const DecodedPng png = ReadPng(*placed.file);
        ASSERT_TRUE(png.ok);
        // The PNG keeps the case's own alpha rather than the opaque alpha of the blend.
        EXPECT_EQ(png.pixels[0] >> 24, c.color >> 24);
    }
}

// Private writable memory the process has mapped, in bytes (VmData).
size_t DataBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    size_t kib = 0;
    // Reads whitespace-separated tokens until the VmData key and its value in kB; if the key never
    // appears the result is 0.
    while (status >> key)
        if (key == "VmData:" && status >> kib)
            break;
    return kib * 1024;
}

// A copy needs memory for the rendering, plus one picture drawn over white
// when the gradient is transparent, and no more: the process is given just
// that (and some room for the PNG encoder) and must still place both formats.
TEST_F(CopyFixture, CopyNeedsNoMemoryBeyondTheRenderingAndTheWhiteBackedPicture)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own mappings defeat a data-size limit";
#endif
    // A 4096 by 4096 rendering at 4 bytes per pixel is 64 MiB; kRoom adds 32 MiB for the encoder
    // and other allocations.
    constexpr int kSide = 4096;
    constexpr size_t kImageBytes = size_t(kSide) * kSide * 4;
    constexpr size_t kRoom = size_t(32) << 20;
    struct Case {
        const char* name;
        std::vector<GradientPoint> points;
        size_t images;  // full-size buffers a copy may hold at once
    };
    const Case cases[] = {
        {.name = "opaque", .points = {{0, 0xFF000000u, 0}, {100, 0xFFFFFFFFu, 0}}, .images = 1},
        {.name = "transparent", .points = {{0, 0x00000000u, 0}, {100, 0xFFFFFFFFu, 0}}, .images = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Current().m_width = kSide;
        Current().m_height = kSide;
        Current().m_type = Radial;
        Current().m_points = c.points;
        // The limit is set in a forked child so the test process keeps its own limits; the child
        // leaves with _exit so no test teardown or exit handler runs in it.
        const pid_t pid = fork();
        if (pid == 0) {
            // For the transparent case the ceiling is the current data size plus 2·64 MiB plus 32
            // MiB; the opaque case gets one image less, since it needs no white-backed copy.
            const rlim_t limit = DataBytes() + c.images * kImageBytes + kRoom;
            const struct rlimit data{limit, limit};
            // Exit code 2 marks a failed setrlimit, which the parent reports just as it reports a
            // missing format.
            if (setrlimit(RLIMIT_DATA, &data) != 0)
                _exit(2);
            doc.OnEditCopy();
            const bool both = ui.clipboardPlacements.size() == 1 && ui.clipboardPlacements[0].picture &&
                              ui.clipboardPlacements[0].file;
            _exit(both ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Death by a signal, as from an unhandled failed allocation, shows up here rather than as
        // an exit code.
        ASSERT_TRUE(WIFEXITED(status)) << "the copy crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a format was left out for want of memory";
    }
}

TEST_F(CopyFixture, ZeroSizeLeavesClipboardAlone)
{
    // Each pair is a width and height with at least one side zero or negative.
    for (const auto& [w, h] : {std::pair{0, 400}, std::pair{400, 0}, std::pair{-3, 5}}) {
        Current().m_width = w;
        Current().m_height = h;
        doc.OnEditCopy();
    }
    EXPECT_TRUE(ui.clipboardPlacements.empty());
    EXPECT_FALSE(std::filesystem::exists(TempImage()));
}

TEST_F(CopyFixture, UnusableTempFolderGivesPictureOnly)
{
    ScratchDir tmp;
    EnvVar noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EnvVar tmpdir("TMPDIR", tmp.Root().string());
    // chmod is needed because mkdir's mode is reduced by the umask; the copy must refuse a folder
    // that others can read.
    ASSERT_EQ(mkdir(tmp.Path(OwnFolderName()).c_str(), 0755), 0);
    ASSERT_EQ(chmod(tmp.Path(OwnFolderName()).c_str(), 0755), 0);  // whatever the umask
    doc.OnEditCopy();
    ASSERT_EQ(ui.clipboardPlacements.size(), 1u);
    EXPECT_TRUE(ui.clipboardPlacements[0].picture);
    EXPECT_FALSE(ui.clipboardPlacements[0].file);
    // Nothing may be written into a folder that others can read.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path(OwnFolderName())));
}

TEST_F(CopyFixture, SecondCopyOverwritesTheSameFile)
{
    doc.OnEditCopy();
    // The second copy uses a single opaque point, so every pixel of the file must show that
    // colour.
    Current().m_points = {{0, 0xFF102030u, 0}};
    doc.OnEditCopy();
    ASSERT_EQ(ui.clipboardPlacements.size(), 2u);
    EXPECT_EQ(ui.clipboardPlacements[0].file, ui.clipboardPlacements[1].file);
    const DecodedPng png = ReadPng(TempImage());
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(std::all_of(png.pixels.begin(), png.pixels.end(), [](uint32_t p) { return p == 0xFF102030u; }));
    // The second copy replaces the file rather than adding a new entry beside it.
    EXPECT_EQ(runtime.Entries(), std::set<std::string>{PrivateTempFolder::kTempImageName});
}

TEST_F(CopyFixture, LinkPlantedAtTheTempPathIsReplacedNotFollowed)
{
    ScratchDir elsewhere;
    WriteAll(elsewhere.Path("victim"), "keep");
    // The link at the temporary name points at a file outside the runtime folder, and that file's
    // contents must survive the copy.
    std::filesystem::create_symlink(elsewhere.Path("victim"), TempImage());
    doc.OnEditCopy();
    EXPECT_EQ(ReadAll(elsewhere.Path("victim")), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(TempImage()));
    EXPECT_TRUE(ReadPng(TempImage()).ok);
}

// The private file is only ever a regular file of its own: a link at its
// name is replaced, anything else is left as it is and the copy places the
// picture alone. The device copy comes last: it is skipped unless root.
TEST_F(CopyFixture, OnlyARegularFileOrALinkIsReplacedAtTheTempPath)
{
    struct Case {
        const char* name;
        TargetKind kind;
        bool placesFile;
        std::set<std::string> besides;  // entries of the folder afterwards besides the temporary image's name
    };
    const Case cases[] = {
        {.name = "link to a FIFO", .kind = TargetKind::LinkToFifo, .placesFile = true, .besides = {"fifo"}},
        {.name = "FIFO with a reader", .kind = TargetKind::Fifo, .placesFile = false, .besides = {}},
        {.name = "socket", .kind = TargetKind::Socket, .placesFile = false, .besides = {}},
        {.name = "folder", .kind = TargetKind::Folder, .placesFile = false, .besides = {}},
        {.name = "copy of /dev/null", .kind = TargetKind::NullDevice, .placesFile = false, .besides = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and an empty placement list.
        for (const std::string& name : runtime.Entries())
            std::filesystem::remove_all(runtime.Path(name));
        ui.clipboardPlacements.clear();
        OutputTarget target(runtime, PrivateTempFolder::kTempImageName, c.kind);
        // GTEST_SKIP returns from the whole test, so any later case is skipped too; this is why
        // the device case comes last.
        if (!target.Unavailable().empty())
            GTEST_SKIP() << c.name << ": " << target.Unavailable();
        // The type of what the name holds is taken before the copy, to check it is unchanged when
        // no file is placed.
        const mode_t type = target.Type();

        doc.OnEditCopy();

        ASSERT_EQ(ui.clipboardPlacements.size(), 1u);
        EXPECT_TRUE(ui.clipboardPlacements[0].picture);
        EXPECT_EQ(ui.clipboardPlacements[0].file.has_value(), c.placesFile);
        // When a file is placed, the name must end up as a regular file; otherwise the object at
        // the name keeps its type.
        EXPECT_EQ(target.Type(), c.placesFile ? S_IFREG : type);
        EXPECT_EQ(target.Received(), "") << "nothing written into what the name held";
        // A link to a FIFO leaves the FIFO itself beside the replaced name; the other kinds leave
        // only the name.
        std::set<std::string> entries = c.besides;
        entries.insert(PrivateTempFolder::kTempImageName);
        EXPECT_EQ(runtime.Entries(), entries);
    }
}

// Where the temporary image goes, per environment.
class TempFolder : public ::testing::Test {
protected:
    // Two scratch folders, one to stand for TMPDIR and one for XDG_RUNTIME_DIR.
    ScratchDir tmp;
    ScratchDir runtime;
    std::string Own() const { return tmp.Path(OwnFolderName()); }
};

TEST_F(TempFolder, PrivateRuntimeFolderIsUsed)
{
    EnvVar xdg("XDG_RUNTIME_DIR", runtime.Root().string());
    EnvVar tmpdir("TMPDIR", tmp.Root().string());
    // A usable runtime folder is returned as given, and the image path is that folder plus the
    // fixed image name.
    EXPECT_EQ(PrivateTempFolder::Locate(), runtime.Root().string());
    EXPECT_EQ(PrivateTempFolder::GetTempImagePath(),
              runtime.Root().string() + "/{07DABB37-767B-4442-B974-F946ED73BA8A}.tmp.png");
    // The TMPDIR fallback is not touched while the runtime folder is usable.
    EXPECT_TRUE(tmp.Entries().empty());
}

TEST_F(TempFolder, UnsuitableRuntimeFolderFallsBackToOwnTempFolder)
{
    // With the runtime folder opened to others, even the existing folder among the values is
    // unsuitable.
    ASSERT_EQ(chmod(runtime.Root().c_str(), 0755), 0);
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(std::nullopt), std::optional<std::string>(""),
          std::optional<std::string>("relative/dir"), std::optional<std::string>(runtime.Path("missing")),
          std::optional<std::string>(runtime.Root().string())}) {
        EnvVar xdg("XDG_RUNTIME_DIR", value);
        // The trailing slash in TMPDIR must not appear doubled in the folder returned.
        EnvVar tmpdir("TMPDIR", tmp.Root().string() + "/");
        EXPECT_EQ(PrivateTempFolder::Locate(), Own()) << value.value_or("(unset)");
    }
    // Locate must have created the fallback as a real directory, checked with lstat so a link
    // would fail, with mode 0700 and owned by the effective user.
    struct stat st;
    ASSERT_EQ(lstat(Own().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

struct BadFolderCase {
    const char* name;
    // Builds the unusable state at the fallback path; the second argument is a private folder a
    // link can point at.
    void (*make)(const std::string& own, const std::string& target);
};

class UntrustedTempFolder : public TempFolder, public ::testing::WithParamInterface<BadFolderCase> {};

TEST_P(UntrustedTempFolder, GivesNoPath)
{
    EnvVar xdg("XDG_RUNTIME_DIR", std::nullopt);
    EnvVar tmpdir("TMPDIR", tmp.Root().string());
    // No runtime folder is set, so only the prepared fallback can be chosen, and it must be
    // refused.
    GetParam().make(Own(), runtime.Root().string());
    EXPECT_EQ(PrivateTempFolder::Locate(), "");
    EXPECT_EQ(PrivateTempFolder::GetTempImagePath(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Doc, UntrustedTempFolder,
    ::testing::Values(
        BadFolderCase{.name = "OpenToOthers", .make = [](const std::string& own, const std::string&) {
                          // mkdir then chmod, so the exact bits are set whatever the umask.
                          mkdir(own.c_str(), 0700);
                          chmod(own.c_str(), 0757);
                      }},
        BadFolderCase{.name = "OpenToGroup", .make = [](const std::string& own, const std::string&) {
                          mkdir(own.c_str(), 0700);
                          chmod(own.c_str(), 0710);
                      }},
        BadFolderCase{.name = "SymbolicLinkToPrivateFolder",
                      .make = [](const std::string& own, const std::string& target) {
                          // A link is refused even though it points to a folder that would pass on
                          // its own.
                          std::filesystem::create_directory_symlink(target, own);
                      }},
        BadFolderCase{.name = "RegularFile",
                      .make = [](const std::string& own, const std::string&) { WriteAll(own, "x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempFolder, FolderOfAnotherUserIsRefused)
{
    // Handing the folders to another uid needs chown, which only root may do.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    EnvVar xdg("XDG_RUNTIME_DIR", runtime.Root().string());
    EnvVar tmpdir("TMPDIR", tmp.Root().string());
    // Both the runtime folder and the fallback belong to another uid, so neither may be used.
    ASSERT_EQ(chown(runtime.Root().c_str(), 65534, 65534), 0);
    ASSERT_EQ(mkdir(Own().c_str(), 0700), 0);
    ASSERT_EQ(chown(Own().c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrivateTempFolder::Locate(), "");
}

TEST_F(TempFolder, UnwritableTempDirectoryGivesNoPath)
{
    EnvVar xdg("XDG_RUNTIME_DIR", std::nullopt);
    // The missing folder has a missing parent too, and Locate then gives no path.
    EnvVar tmpdir("TMPDIR", tmp.Path("missing/deeper"));
    EXPECT_EQ(PrivateTempFolder::Locate(), "");
}

}  // namespace
