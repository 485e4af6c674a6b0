/*
 * Tests how CVantelDoc saves a document, using a fake UI, a recording view and a scratch folder,
 * and how SaveModified and OnFileNew prompt before doing so. Each test starts from a fresh
 * SaveFixture and queues dialog or prompt answers on ui before calling into doc. The fake records
 * every warning, dialog, prompt, title change and wait-cursor level, which the tests compare with
 * the expected values. SaveCase, KindCase and PromptCase tables list inputs and expected results
 * row by row. The other tests cover read-back of the written files, read-only and missing targets,
 * undo and redo of the saved state, and standard error logging.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "document/CVantelDoc.h"
#include "imageio/ImageFormat.h"
#include "imageio/ImageReadBack.h"
#include "model/ProjectFile.h"
#include "platform/FileKinds.h"

using namespace lumora;
using Answer = IDocumentUi::SaveChangesAnswer;

namespace {

// The M constants are compared exactly with the texts the fake collected. The tests use them this
// way: M1 for a zero-size picture before any dialog, M2 and M3 before the dialog opens, M4 and M5
// when the chosen name is refused, M6 when the image write fails and M7 when the project write
// fails.
const std::string M1 = "保存用の画像を作成できません。";
const std::string M2 = "透明度を維持して保存するために拡張子をpngに変更してください。";
const std::string M3 = "拡張子をpng、jpg、jpeg、bmpのいずれかにしてください。";
const std::string M4 = "保存できませんでした。\n\n透明度を維持して保存するために拡張子はpngを指定してください。";
const std::string M5 = "保存できませんでした。\n\n拡張子はpng、jpg、jpeg、bmpのいずれかを指定してください。";
const std::string M6 = "画像をファイルに保存できません。";
const std::string M7 = "プロジェクトをファイルに保存できません。";

// Each test gets its own scratch folder and document, so the file sets checked by dir.Entries()
// start empty unless a test writes files first.
class SaveFixture : public ::testing::Test {
protected:
    // The view is attached before OnNewDocument so it receives the new document's updates; the log
    // is cleared last so tests see only the events they cause.
    SaveFixture()
    {
        doc.AddView(&pane);
        doc.OnNewDocument();
        // Small pictures keep the tests quick.
        Current().m_width = 24;
        Current().m_height = 16;
        // Clearing the log here keeps the constructor's events out of checks such as log.front()
        // and log.back().
        log.clear();
    }

    // Dereferences GetCurrent() without a check; OnNewDocument in the constructor must already
    // have produced a snapshot.
    CVantelData& Current() { return *doc.GetCurrent(); }
    // Writes into the second point, so it relies on the new document having at least two points;
    // afterwards the save offers only the png filters.
    void MakeTransparent() { Current().m_points[1].color = 0x804EC0BBu; }
    // A document as if opened from that project file in the scratch folder.
    void ProjectAt(const std::string& name) { doc.SetPathName(dir.Path(name)); }
    // Each save dialog takes a queued path as the user's choice; when nothing is queued the dialog
    // counts as cancelled, as CancelledDialogWritesNothing expects.
    void Answer(const std::string& name) { ui.dialogAnswers.push_back(dir.Path(name)); }

    // Declaration order matters: log must exist before ui and pane take it, and ui must exist
    // before doc is built on it.
    ScratchDir dir;
    EventLog log;
    FakeDocumentUi ui{log};
    RecordingView pane{"P", log};
    CVantelDoc doc{ui};
};

// One row of the save decision table: the document's starting state and dialog answer, followed by
// the warnings, the dialog shown and the files expected.
struct SaveCase {
    const char* name;
    std::string project;  // project file the document came from; "" for untitled
    bool transparent;
    // Passed straight to SaveProject; true makes the dialog appear even when the document already
    // has a project path.
    bool askName;
    std::optional<std::string> answer;  // file chosen in the dialog; nullopt cancels
    // Expected:
    std::vector<std::string> warnings;
    // When false, the dialog fields that follow are not checked.
    bool showsDialog;
    std::string initialName;  // in the scratch folder; "" for an empty name
    std::string defaultExtension;
    // 4 for an opaque picture (png, jpg, bmp, all files) and 2 for a transparent one (png, all
    // files), matching the lists in SaveFilters.
    size_t filterCount;
    // Counted from 1 in the filter list: png is 1, jpg or jpeg is 2, bmp is 3.
    int filterIndex;
    bool saved;
    std::set<std::string> newFiles;  // new files in the folder
};

class SaveRoutine : public SaveFixture, public ::testing::WithParamInterface<SaveCase> {};

// Builds the document from the row, makes it modified, runs one SaveProject and then checks the
// return value, warnings, dialog, files and the resulting path and modified state.
TEST_P(SaveRoutine, DecidesMessagesDialogAndFiles)
{
    const SaveCase& c = GetParam();
    if (!c.project.empty())
        ProjectAt(c.project);
    if (c.transparent)
        MakeTransparent();
    // Makes the document modified, so a failed save can be seen leaving it modified and a
    // successful one clearing the flag.
    doc.ChangeGradientType(LeftToRight);  // modified
    if (c.answer)
        Answer(*c.answer);
    // Taken after ProjectAt, so a failed save must leave exactly this path, whether it is a
    // project path or empty.
    const std::string pathBefore = doc.GetPathName();

    EXPECT_EQ(doc.SaveProject(c.askName), c.saved);

    EXPECT_EQ(ui.warnings, c.warnings);
    // ASSERT rather than EXPECT, so dialogs[0] is only read when exactly one dialog was shown.
    ASSERT_EQ(ui.dialogs.size(), c.showsDialog ? 1u : 0u);
    if (c.showsDialog) {
        const auto& d = ui.dialogs[0];
        // An empty initialName means the dialog opened with an empty path, as it does for an
        // untitled document.
        EXPECT_EQ(d.initialPath, c.initialName.empty() ? "" : dir.Path(c.initialName));
        EXPECT_EQ(d.defaultExtension, c.defaultExtension);
        EXPECT_EQ(d.filters.size(), c.filterCount);
        EXPECT_EQ(d.filterIndex, c.filterIndex);
    }
    // The folder starts empty, so this set is exactly what the save created.
    EXPECT_EQ(dir.Entries(), c.newFiles);
    // Every wait-cursor begin must be matched by an end, on failing paths as well.
    EXPECT_EQ(ui.waitDepth, 0);
    if (c.saved) {
        // The project is the new file ending in .vantelproj; every row with saved true lists one.
        const std::string project = *std::find_if(c.newFiles.begin(), c.newFiles.end(), [](const std::string& n) {
            return n.ends_with(".vantelproj");
        });
        EXPECT_EQ(doc.GetPathName(), dir.Path(project));
        // The title is the project file's name without its folder.
        EXPECT_EQ(doc.GetTitle(), project);
        EXPECT_FALSE(doc.IsModified());
    } else {
        EXPECT_EQ(doc.GetPathName(), pathBefore);
        EXPECT_TRUE(doc.IsModified());
    }
}

// The project file name is the image name plus .vantelproj. For example, the answer "sky.png"
// writes sky.png and sky.png.vantelproj, and "sky.png.vantelproj" is split back into the same
// pair. "sky.vantelproj" leaves no image extension and is refused with M5. A plain save with a
// known extension writes at once, while x.gif warns M3 and offers x.png. A transparent jpg warns
// M2 and offers png. With askName the warnings are skipped, and jpeg keeps "jpeg" as the default
// extension but selects filter 2.
INSTANTIATE_TEST_SUITE_P(
    Doc, SaveRoutine,
    ::testing::Values(
        SaveCase{.name = "UntitledPlainSaveAsks",
                 .project = "", .transparent = false, .askName = false, .answer = "sky.png",
                 .warnings = {}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "UntitledTransparentOffersOnlyPng",
                 .project = "", .transparent = true, .askName = false, .answer = "sky.png",
                 .warnings = {}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "PlainSaveWritesAtOnce",
                 .project = "x.png.vantelproj", .transparent = false, .askName = false, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = false, .initialName = "", .defaultExtension = "",
                 .filterCount = 0, .filterIndex = 0, .saved = true, .newFiles = {"x.png", "x.png.vantelproj"}},
        SaveCase{.name = "PlainSaveOfTransparentPngWritesAtOnce",
                 .project = "x.png.vantelproj", .transparent = true, .askName = false, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = false, .initialName = "", .defaultExtension = "",
                 .filterCount = 0, .filterIndex = 0, .saved = true, .newFiles = {"x.png", "x.png.vantelproj"}},
        SaveCase{.name = "PlainSaveBmp",
                 .project = "x.bmp.vantelproj", .transparent = false, .askName = false, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = false, .initialName = "", .defaultExtension = "",
                 .filterCount = 0, .filterIndex = 0, .saved = true, .newFiles = {"x.bmp", "x.bmp.vantelproj"}},
        SaveCase{.name = "PlainSaveUpperCaseJpeg",
                 .project = "x.JPEG.vantelproj", .transparent = false, .askName = false, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = false, .initialName = "", .defaultExtension = "",
                 .filterCount = 0, .filterIndex = 0, .saved = true, .newFiles = {"x.JPEG", "x.JPEG.vantelproj"}},
        SaveCase{.name = "TransparentJpgProjectWarnsAndOffersPng",
                 .project = "sky.jpg.vantelproj", .transparent = true, .askName = false, .answer = "sky.png",
                 .warnings = {M2}, .showsDialog = true, .initialName = "sky.png", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "SaveAsOfTransparentJpgOffersPngWithoutWarning",
                 .project = "sky.jpg.vantelproj", .transparent = true, .askName = true, .answer = "sky.png",
                 .warnings = {}, .showsDialog = true, .initialName = "sky.png", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "ProjectWithoutImageExtensionWarnsM3",
                 .project = "pic.vantelproj", .transparent = false, .askName = false, .answer = "pic.png",
                 .warnings = {M3}, .showsDialog = true, .initialName = "pic.png", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = true, .newFiles = {"pic.png", "pic.png.vantelproj"}},
        SaveCase{.name = "TransparentProjectWithoutImageExtensionWarnsM2",
                 .project = "pic.vantelproj", .transparent = true, .askName = false, .answer = "pic.png",
                 .warnings = {M2}, .showsDialog = true, .initialName = "pic.png", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = true, .newFiles = {"pic.png", "pic.png.vantelproj"}},
        SaveCase{.name = "UnknownImageExtensionWarnsM3",
                 .project = "x.gif.vantelproj", .transparent = false, .askName = false, .answer = std::nullopt,
                 .warnings = {M3}, .showsDialog = true, .initialName = "x.png", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "SaveAsOfJpgSelectsJpgFilter",
                 .project = "x.jpg.vantelproj", .transparent = false, .askName = true, .answer = "y.jpg",
                 .warnings = {}, .showsDialog = true, .initialName = "x.jpg", .defaultExtension = "jpg",
                 .filterCount = 4, .filterIndex = 2, .saved = true, .newFiles = {"y.jpg", "y.jpg.vantelproj"}},
        SaveCase{.name = "SaveAsOfJpegSelectsJpgFilter",
                 .project = "x.jpeg.vantelproj", .transparent = false, .askName = true, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = true, .initialName = "x.jpeg", .defaultExtension = "jpeg",
                 .filterCount = 4, .filterIndex = 2, .saved = false, .newFiles = {}},
        SaveCase{.name = "SaveAsOfBmpSelectsBmpFilter",
                 .project = "x.bmp.vantelproj", .transparent = false, .askName = true, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = true, .initialName = "x.bmp", .defaultExtension = "bmp",
                 .filterCount = 4, .filterIndex = 3, .saved = false, .newFiles = {}},
        SaveCase{.name = "SaveAsOfTransparentUpperCasePng",
                 .project = "x.PNG.vantelproj", .transparent = true, .askName = true, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = true, .initialName = "x.PNG", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "CancelledDialogWritesNothing",
                 .project = "", .transparent = false, .askName = false, .answer = std::nullopt,
                 .warnings = {}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "ChosenGifIsRefusedWithM5",
                 .project = "", .transparent = false, .askName = true, .answer = "x.gif",
                 .warnings = {M5}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "ChosenNameWithoutExtensionIsRefusedWithM5",
                 .project = "", .transparent = false, .askName = true, .answer = "x",
                 .warnings = {M5}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "TransparentChosenJpgIsRefusedWithM4",
                 .project = "", .transparent = true, .askName = true, .answer = "x.jpg",
                 .warnings = {M4}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = false, .newFiles = {}},
        SaveCase{.name = "ChosenProjectNameIsSplitAgain",
                 .project = "", .transparent = false, .askName = true, .answer = "sky.png.vantelproj",
                 .warnings = {}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "ChosenProjectNameInUpperCase",
                 .project = "", .transparent = true, .askName = true, .answer = "sky.png.VANTELPROJ",
                 .warnings = {}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 2, .filterIndex = 1, .saved = true, .newFiles = {"sky.png", "sky.png.vantelproj"}},
        SaveCase{.name = "ChosenBareProjectNameHasNoImageExtension",
                 .project = "", .transparent = false, .askName = true, .answer = "sky.vantelproj",
                 .warnings = {M5}, .showsDialog = true, .initialName = "", .defaultExtension = "png",
                 .filterCount = 4, .filterIndex = 1, .saved = false, .newFiles = {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks both written files: the project loads back into an equal model, and the png decodes to
// the rendered pixels.
TEST_F(SaveFixture, WrittenFilesReadBackAsTheModelAndThePicture)
{
    MakeTransparent();
    // Set directly on the snapshot, so the loaded project has to carry Diagonal for the check
    // below to pass.
    Current().m_type = Diagonal;
    Answer("sky.png");
    ASSERT_TRUE(doc.SaveProject(false));

    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(dir.Path("sky.png.vantelproj"), loaded), ProjectFile::LoadResult::Ok);
    EXPECT_EQ(loaded.m_width, 24);
    EXPECT_EQ(loaded.m_type, Diagonal);
    EXPECT_EQ(loaded.m_points, Current().m_points);

    const DecodedPng png = ReadPng(dir.Path("sky.png"));
    ASSERT_TRUE(png.ok);
    // PNG colour type 6 is truecolour with alpha, so the transparency was written to the file.
    EXPECT_EQ(png.colorType, 6) << "alpha kept";
    const auto rendered = Current().Render();
    ASSERT_EQ(png.pixels.size(), rendered->PixelCount());
    // Compares byte for byte with a fresh render, so the png must hold exactly the rendered
    // pixels.
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), rendered->Pixels()));
}

TEST_F(SaveFixture, EncoderFollowsTheExtensionWhateverItsCase)
{
    // askName is true for each name, so every save shows a dialog even after the first save has
    // given the document a path.
    for (const std::string name : {"a.png", "b.JPG", "c.jpeg", "d.Bmp"}) {
        Answer(name);
        ASSERT_TRUE(doc.SaveProject(true)) << name;
    }
    // ImageKind judges the written content, so "b.JPG" must come out as jpeg even though its
    // extension is in upper case.
    EXPECT_EQ(ImageKind(dir.Path("a.png")), "png");
    EXPECT_EQ(ImageKind(dir.Path("b.JPG")), "jpeg");
    EXPECT_EQ(ImageKind(dir.Path("c.jpeg")), "jpeg");
    EXPECT_EQ(ImageKind(dir.Path("d.Bmp")), "bmp");
    EXPECT_EQ(ReadAll(dir.Path("d.Bmp.vantelproj")).size(), 57u + 13u * 2u);
}

// A zero width stops the save with M1 before any dialog or file. The wait cursor was still begun
// first (log.front is "wait+") and ended again.
TEST_F(SaveFixture, ZeroSizeShowsM1BeforeAnyDialog)
{
    Current().m_width = 0;
    EXPECT_FALSE(doc.SaveProject(false));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{M1});
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(log.front(), "wait+");
    EXPECT_EQ(ui.waitDepth, 0);
}

// Choosing a png for a transparent jpg project writes the new pair and leaves the old pair's bytes
// as they were.
TEST_F(SaveFixture, SavingOtherFormatLeavesOldImageAndProjectUntouched)
{
    WriteAll(dir.Path("sky.jpg"), "old image");
    WriteAll(dir.Path("sky.jpg.vantelproj"), "old project");
    ProjectAt("sky.jpg.vantelproj");
    MakeTransparent();
    Answer("sky.png");
    ASSERT_TRUE(doc.SaveProject(false));
    EXPECT_EQ(ReadAll(dir.Path("sky.jpg")), "old image");
    EXPECT_EQ(ReadAll(dir.Path("sky.jpg.vantelproj")), "old project");
    EXPECT_EQ(doc.GetPathName(), dir.Path("sky.png.vantelproj"));
}

// A project file without write permission is refused by its mode bits, so
// this holds for root as well: AtomicFile treats a file that carries no
// write bit as write-protected whoever runs the program.
TEST_F(SaveFixture, ReadOnlyProjectWritesImageThenRefusesWithM7)
{
    WriteAll(dir.Path("x.png.vantelproj"), "old project");
    // Mode 0444 removes every write bit from the project file.
    ASSERT_EQ(chmod(dir.Path("x.png.vantelproj").c_str(), 0444), 0);
    ProjectAt("x.png.vantelproj");
    doc.ChangeGradientType(Radial);

    EXPECT_FALSE(doc.SaveProject(false));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{M7});
    // The image is still written, so the image is saved before the project is tried.
    EXPECT_EQ(ImageKind(dir.Path("x.png")), "png");
    EXPECT_EQ(ReadAll(dir.Path("x.png.vantelproj")), "old project");
    // The attempt to replace the project leaves no extra file in the folder.
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"x.png", "x.png.vantelproj"})) << "no temporary file left";
    EXPECT_TRUE(doc.IsModified());
    // The history's saved index stays away from the current one, which is what keeps IsModified
    // true.
    EXPECT_FALSE(doc.History().SavedIndex() == doc.History().CurrentIndex());
}

// With no folder both writes fail. The warnings come image first, then project, and the document
// keeps its path and modified state.
TEST_F(SaveFixture, MissingFolderFailsImageAndProject)
{
    ProjectAt("gone/x.png.vantelproj");
    doc.ChangeGradientType(Radial);
    EXPECT_FALSE(doc.SaveProject(false));
    EXPECT_EQ(ui.warnings, (std::vector<std::string>{M6, M7}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir.Path("gone/x.png.vantelproj"));
    EXPECT_TRUE(dir.Entries().empty());
}

// A folder already at the image name makes only the image write fail. SaveProject then returns
// false, yet the path and the cleared modified flag follow the project, which was written.
TEST_F(SaveFixture, ImageFailureAloneStillSavesTheProject)
{
    std::filesystem::create_directory(dir.Path("x.png"));  // the image cannot replace a folder
    Answer("x.png");
    doc.ChangeGradientType(Radial);
    EXPECT_FALSE(doc.SaveProject(false));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{M6});
    EXPECT_EQ(doc.GetPathName(), dir.Path("x.png.vantelproj"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"x.png", "x.png.vantelproj"}));
}

// After a good save both files are made read-only. A later failed save must leave their bytes
// unchanged and add no file.
TEST_F(SaveFixture, FailedSaveKeepsTheGoodFilesWhole)
{
    Answer("x.png");
    ASSERT_TRUE(doc.SaveProject(false));
    const std::string image = ReadAll(dir.Path("x.png"));
    const std::string project = ReadAll(dir.Path("x.png.vantelproj"));
    ASSERT_EQ(chmod(dir.Path("x.png").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path("x.png.vantelproj").c_str(), 0444), 0);
    // Makes the document differ from what was saved, so the second save has new content to write.
    doc.AddPoint(50, 0xFF112233u);
    EXPECT_FALSE(doc.SaveProject(false));
    EXPECT_EQ(ui.warnings, (std::vector<std::string>{M6, M7}));
    EXPECT_EQ(ReadAll(dir.Path("x.png")), image);
    EXPECT_EQ(ReadAll(dir.Path("x.png.vantelproj")), project);
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// The image or the project saved to every kind of file: regular files
// replaced, devices and FIFOs written into, the rest refused with M6 or M7.
struct KindCase {
    const char* name;
    TargetKind kind;
    bool atProject;  // the kind is the project file's, else the image's
    bool saved;
    std::vector<std::string> warnings;
    // File-type bits as in st_mode, such as S_IFREG or S_IFLNK; a link keeps S_IFLNK, showing the
    // save wrote through it rather than replacing it.
    mode_t type;     // of what is at that name afterwards
    bool receives;   // that file gets the picture or the project, else nothing
};

class SaveToKind : public SaveFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    // The bytes of the picture and of the project as a save writes them.
    std::string PictureBytes()
    {
        // open_memstream grows a buffer as the PNG is written; fclose flushes it and settles
        // buffer and size, so they are read only after fclose and then freed.
        char* buffer = nullptr;
        size_t size = 0;
        FILE* stream = open_memstream(&buffer, &size);
        const bool written = WriteImage(*Current().Render(), ImageFormat::Png, stream);
        std::fclose(stream);
        // An empty string when encoding fails, which the ASSERT in the test then catches for rows
        // that expect to receive bytes.
        const std::string bytes = written ? std::string(buffer, size) : std::string();
        std::free(buffer);
        return bytes;
    }
    std::string ProjectBytes()
    {
        // Saved into a separate scratch folder so that the folder under test gets no extra entry.
        ScratchDir elsewhere;
        return ProjectFile::Save(elsewhere.Path("p"), Current()) ? ReadAll(elsewhere.Path("p")) : std::string();
    }
};

// Puts the given kind of file at the image or project name, saves, and checks the return value,
// warnings, file type, bytes received, folder contents and standard error.
TEST_P(SaveToKind, WritesIntoDevicesAndFifosAndRefusesTheRest)
{
    const KindCase& c = GetParam();
    const std::string image = "x.png";
    const std::string project = "x.png.vantelproj";
    OutputTarget target(dir, c.atProject ? project : image, c.kind);
    // The test is skipped, with the reason given, when this kind of target cannot be created here.
    if (!target.Unavailable().empty())
        GTEST_SKIP() << target.Unavailable();
    doc.ChangeGradientType(Radial);
    // Computed after the edit so the expected bytes match the model the save will write.
    const std::string expected = !c.receives ? std::string() : c.atProject ? ProjectBytes() : PictureBytes();
    ASSERT_TRUE(!c.receives || !expected.empty());
    std::set<std::string> entries = dir.Entries();
    // The expected folder holds whatever was there plus both names, and nothing else may appear.
    entries.insert({image, project});
    Answer(image);

    // Standard error is captured so the check at the end can require a log line exactly when a
    // warning was shown.
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.SaveProject(false), c.saved);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ui.warnings, c.warnings);
    EXPECT_EQ(target.Type(), c.type);
    const std::string received = target.Received();
    EXPECT_TRUE(received == expected) << received.size() << " bytes received, " << expected.size() << " expected";
    EXPECT_EQ(dir.Entries(), entries) << "nothing made beside the two files";
    EXPECT_EQ(log.empty(), c.warnings.empty()) << log;
}

// Regular files and links are written, FIFOs receive the bytes, and the null device accepts them
// and keeps nothing. The full device fails the write, and block devices, sockets and folders are
// refused with M6 or M7 depending on which file was hit.
INSTANTIATE_TEST_SUITE_P(
    Doc, SaveToKind,
    ::testing::Values(
        KindCase{.name = "ImageFile", .kind = TargetKind::File, .atProject = false, .saved = true,
                 .warnings = {}, .type = S_IFREG, .receives = true},
        KindCase{.name = "ImageLinkToFile", .kind = TargetKind::LinkToFile, .atProject = false, .saved = true,
                 .warnings = {}, .type = S_IFLNK, .receives = true},
        KindCase{.name = "ImageFifo", .kind = TargetKind::Fifo, .atProject = false, .saved = true,
                 .warnings = {}, .type = S_IFIFO, .receives = true},
        KindCase{.name = "ImageLinkToFifo", .kind = TargetKind::LinkToFifo, .atProject = false, .saved = true,
                 .warnings = {}, .type = S_IFLNK, .receives = true},
        KindCase{.name = "ImageNullDevice", .kind = TargetKind::NullDevice, .atProject = false, .saved = true,
                 .warnings = {}, .type = S_IFCHR, .receives = false},
        KindCase{.name = "ImageFullDevice", .kind = TargetKind::FullDevice, .atProject = false, .saved = false,
                 .warnings = {M6}, .type = S_IFCHR, .receives = false},
        KindCase{.name = "ImageBlockDevice", .kind = TargetKind::BlockDevice, .atProject = false, .saved = false,
                 .warnings = {M6}, .type = S_IFBLK, .receives = false},
        KindCase{.name = "ImageSocket", .kind = TargetKind::Socket, .atProject = false, .saved = false,
                 .warnings = {M6}, .type = S_IFSOCK, .receives = false},
        KindCase{.name = "ImageFolder", .kind = TargetKind::Folder, .atProject = false, .saved = false,
                 .warnings = {M6}, .type = S_IFDIR, .receives = false},
        KindCase{.name = "ProjectFifo", .kind = TargetKind::Fifo, .atProject = true, .saved = true,
                 .warnings = {}, .type = S_IFIFO, .receives = true},
        KindCase{.name = "ProjectNullDevice", .kind = TargetKind::NullDevice, .atProject = true, .saved = true,
                 .warnings = {}, .type = S_IFCHR, .receives = false},
        KindCase{.name = "ProjectFullDevice", .kind = TargetKind::FullDevice, .atProject = true, .saved = false,
                 .warnings = {M7}, .type = S_IFCHR, .receives = false},
        KindCase{.name = "ProjectSocket", .kind = TargetKind::Socket, .atProject = true, .saved = false,
                 .warnings = {M7}, .type = S_IFSOCK, .receives = false}),
    [](const auto& info) { return std::string(info.param.name); });

// The modified flag compares the current history position with the saved one, so undo and redo can
// move the document to and from the saved state.
TEST_F(SaveFixture, ModifiedStateAcrossEditsUndoRedoAndSaves)
{
    ProjectAt("x.png.vantelproj");
    doc.ChangeGradientType(Radial);
    ASSERT_TRUE(doc.SaveProject(false));
    EXPECT_FALSE(doc.IsModified());
    doc.OnEditUndo();
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditRedo();
    EXPECT_FALSE(doc.IsModified()) << "back at the saved state";

    // Save after undo: the saved state is the earlier one.
    doc.ChangeGradientType(Diagonal);
    doc.OnEditUndo();
    ASSERT_TRUE(doc.SaveProject(false));
    EXPECT_FALSE(doc.IsModified());
    doc.OnEditRedo();
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditUndo();
    EXPECT_FALSE(doc.IsModified());

    // An edit after undoing past the saved state drops it for good.
    doc.OnEditUndo();
    doc.ChangeGradientType(LeftToRight);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doc.IsModified());
        doc.OnEditUndo();
    }
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.SaveProject(false));
    EXPECT_FALSE(doc.IsModified());
}

// Ctrl+S while a drag still holds the mouse: the drag goes on afterwards.
TEST_F(SaveFixture, SaveDuringAContinuousEditLeavesTheDocumentModified)
{
    ProjectAt("x.png.vantelproj");
    // The save succeeds and writes both files while the continuous edit is still open.
    doc.BeginContinuousEdit(&pane);
    EXPECT_TRUE(doc.SaveProject(false));
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"x.png", "x.png.vantelproj"}));
    // The model changes during the drag, and EndContinuousEdit records it as an edit after the
    // save.
    Current().m_type = Radial;
    doc.EndContinuousEdit(&pane, HINT_GEOMETRY);
    EXPECT_TRUE(doc.IsModified());
    // No prompt answer is queued, so SaveModified asks once and returns false.
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(ui.prompts.size(), 1u);
}

// The title change must be the last event logged, and the title becomes the new project file's
// name.
TEST_F(SaveFixture, SuccessfulSaveRebuildsCaption)
{
    doc.ChangeGradientType(Radial);
    Answer("sky.png");
    // Reset after the setup so that only the title changes made by this save are counted.
    ui.titleChanges = 0;
    ASSERT_TRUE(doc.SaveProject(false));
    EXPECT_GE(ui.titleChanges, 1);
    EXPECT_EQ(log.back(), "title");
    EXPECT_EQ(doc.GetTitle(), "sky.png.vantelproj");
}

// An unmodified document needs no prompt, and SaveModified lets the caller proceed.
TEST_F(SaveFixture, SaveModifiedDoesNotAskForUnmodifiedDocument)
{
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.prompts.empty());
}

// One answer to the save-changes prompt, with an optional dialog answer for untitled documents and
// the expected outcome.
struct PromptCase {
    const char* name;
    bool untitled;
    Answer answer;
    std::optional<std::string> dialogAnswer;
    bool proceeds;
    size_t dialogCount;
    bool saved;
};

class SavePrompt : public SaveFixture, public ::testing::WithParamInterface<PromptCase> {};

// Makes the document modified and answers the prompt. It then checks whether the caller may
// proceed, how many dialogs were shown, and whether files were written.
TEST_P(SavePrompt, FollowsTheAnswer)
{
    const PromptCase& c = GetParam();
    if (!c.untitled)
        ProjectAt("x.png.vantelproj");
    doc.ChangeGradientType(Radial);
    ui.promptAnswers.push_back(c.answer);
    if (c.dialogAnswer)
        Answer(*c.dialogAnswer);
    EXPECT_EQ(doc.SaveModified(), c.proceeds);
    // The prompt text is compared exactly, and only one prompt may appear.
    EXPECT_EQ(ui.prompts, std::vector<std::string>{"変更を保存しますか？"});
    EXPECT_EQ(ui.dialogs.size(), c.dialogCount);
    // A save happened exactly when the folder gained files, and only then is the document
    // unmodified.
    EXPECT_EQ(!dir.Entries().empty(), c.saved);
    EXPECT_EQ(doc.IsModified(), !c.saved);
}

// Cancel stops the caller; No proceeds without saving; Yes saves, opening a dialog only for an
// untitled document. A cancelled dialog after Yes stops the caller.
INSTANTIATE_TEST_SUITE_P(
    Doc, SavePrompt,
    ::testing::Values(PromptCase{.name = "CancelKeepsTheDocument", .untitled = false, .answer = Answer::Cancel,
                                 .dialogAnswer = std::nullopt, .proceeds = false, .dialogCount = 0, .saved = false},
                      PromptCase{.name = "NoDiscards", .untitled = false, .answer = Answer::No,
                                 .dialogAnswer = std::nullopt, .proceeds = true, .dialogCount = 0, .saved = false},
                      PromptCase{.name = "YesSavesWithoutDialog", .untitled = false, .answer = Answer::Yes,
                                 .dialogAnswer = std::nullopt, .proceeds = true, .dialogCount = 0, .saved = true},
                      PromptCase{.name = "YesOnUntitledAsks", .untitled = true, .answer = Answer::Yes,
                                 .dialogAnswer = "sky.png", .proceeds = true, .dialogCount = 1, .saved = true},
                      PromptCase{.name = "YesOnUntitledThenCancel", .untitled = true, .answer = Answer::Yes,
                                 .dialogAnswer = std::nullopt, .proceeds = false, .dialogCount = 1, .saved = false}),
    [](const auto& info) { return std::string(info.param.name); });

// OnFileNew asks first. Cancel keeps the Radial edit, while No resets to TopToBottom, clears the
// modified flag and sends the view an update with hint 0 as the last event.
TEST_F(SaveFixture, FileNewAsksFirstAndStaysOnCancel)
{
    doc.ChangeGradientType(Radial);
    ui.promptAnswers.push_back(Answer::Cancel);
    EXPECT_FALSE(doc.OnFileNew());
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(Radial));

    ui.promptAnswers.push_back(Answer::No);
    log.clear();
    EXPECT_TRUE(doc.OnFileNew());
    EXPECT_EQ(doc.CheckedGradientType(), int32_t(TopToBottom));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(log.back(), "P:update 0");
}

// Runs without a view or fixture. Both SaveProject calls have no queued answer, so each dialog is
// recorded and then cancelled.
TEST(SaveFilters, DescriptionsAndPatternsInOrder)
{
    EventLog log;
    FakeDocumentUi ui(log);
    CVantelDoc doc(ui);
    doc.OnNewDocument();
    doc.SaveProject(true);  // opaque: cancelled dialog
    // This colour makes the document transparent, so the second dialog offers only the png and
    // all-files filters.
    doc.GetCurrent()->m_points[0].color = 0x00FFFFFFu;
    doc.SaveProject(true);  // transparent
    ASSERT_EQ(ui.dialogs.size(), 2u);
    using Filter = IDocumentUi::FileFilter;
    const auto same = [](const std::vector<Filter>& got, const std::vector<Filter>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].description, want[i].description);
            EXPECT_EQ(got[i].patterns, want[i].patterns);
        }
    };
    same(ui.dialogs[0].filters, {{"pngファイル (*.png)", {"*.png"}},
                                 {"jpgファイル (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}},
                                 {"bmpファイル (*.bmp)", {"*.bmp"}},
                                 {"すべてのファイル (*.*)", {"*.*"}}});
    same(ui.dialogs[1].filters, {{"pngファイル (*.png)", {"*.png"}}, {"すべてのファイル (*.*)", {"*.*"}}});
}

// The message boxes keep their fixed text; standard error gets each failed
// file with the system's reason.
TEST_F(SaveFixture, FailedWritesLogPathAndReasonOnStandardError)
{
    // The read-only project file must exist before the loop, because the second case saves onto
    // it.
    WriteAll(dir.Path("ro.png.vantelproj"), "old project");
    ASSERT_EQ(chmod(dir.Path("ro.png.vantelproj").c_str(), 0444), 0);
    const struct {
        std::string project;
        std::vector<std::string> warnings;
        std::string log;
    } cases[] = {
        {.project = "gone/x.png.vantelproj",
         .warnings = {M6, M7},
         .log = "lumora: cannot write \"" + dir.Path("gone/x.png") + "\": No such file or directory\n"
                "lumora: cannot write \"" + dir.Path("gone/x.png.vantelproj") + "\": No such file or directory\n"},
        // Refused by its mode bits, for root as well.
        {.project = "ro.png.vantelproj",
         .warnings = {M7},
         .log = "lumora: cannot write \"" + dir.Path("ro.png.vantelproj") + "\": Permission denied\n"},
        {.project = "ok.png.vantelproj", .warnings = {}, .log = ""},
    };
    // The same document is reused for every case, with the warnings cleared first, so each case
    // sees only its own messages.
    for (const auto& c : cases) {
        ui.warnings.clear();
        ProjectAt(c.project);
        testing::internal::CaptureStderr();
        doc.SaveProject(false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.project;
        EXPECT_EQ(ui.warnings, c.warnings) << c.project;
    }
}

}  // namespace
