/*
 * Checks that unsaved work is never dropped without asking when the main frame is closed, exited,
 * renewed or given another project, and that a save that fails during a close keeps both the
 * window and the edit. Each test starts the app through the fixture's Start(), makes the document
 * modified with a gradient-type command, and then scripts the fake UI by queuing answers in
 * promptAnswers, saveAnswers and openAnswers. The outcome is read back from the fake UI's counters
 * and lists (prompts, saveDialogs, openDialogs, warnings), from the caption and from the document.
 * Frame().close() returning false means that the close was refused.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QCloseEvent>

#include "AppTestSupport.h"

using namespace lumora;

using Answer = IDocumentUi::SaveChangesAnswer;

TEST_F(AppTest, ClosingAModifiedDocumentAsksFirst)
{
    ASSERT_TRUE(Start());
    // Choosing a type is an edit, so the document now counts as modified and closing must prompt.
    Frame().OnCommand(ID_TYPE_RADIAL);

    // Cancel refuses the close, so close() returns false and the window stays visible.
    Ui().promptAnswers = {Answer::Cancel};
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());

    // Yes on an untitled document asks for a name; cancelling keeps it open.
    Ui().promptAnswers = {Answer::Yes};
    EXPECT_FALSE(Frame().close());
    // No save answer is queued, so the one save dialog that opens counts as cancelled.
    EXPECT_EQ(Ui().saveDialogs.size(), 1u);
    EXPECT_TRUE(Frame().isVisible());

    Ui().promptAnswers = {Answer::No};
    // Exit runs through the same prompt as close; No discards the change and hides the window.
    Frame().OnCommand(ID_APP_EXIT);
    EXPECT_FALSE(Frame().isVisible());
    // One prompt was shown for each attempt: Cancel, Yes and No.
    EXPECT_EQ(Ui().prompts, 3);
}

TEST_F(AppTest, AnUnmodifiedDocumentClosesWithoutAsking)
{
    ASSERT_TRUE(Start());
    // An unmodified document has nothing to lose, so close() succeeds at once.
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Ui().prompts, 0);
}

TEST_F(AppTest, NewAsksBeforeDiscardingChanges)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_RADIAL);
    Ui().promptAnswers = {Answer::Cancel};
    Frame().OnCommand(ID_FILE_NEW);
    // After Cancel the modified document remains, so the caption still carries the asterisk.
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));

    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_FILE_NEW);
    // After No a fresh document replaces it: the caption has no asterisk, the history is empty and
    // the default type is checked again.
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_TYPE_TOP_TO_BOTTOM)->isChecked());
}

TEST_F(AppTest, OpenChoosesAFileThenAsksThenOpens)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_DIAGONAL);
    // SaveAs writes both the image and a project named after it, which is why the caption later
    // reads sky.png.vantelproj.
    const std::string project = SaveAs("sky.png");
    // The saved document is unmodified, so this New asks nothing; the prompt count is still zero
    // at the cancelled open below.
    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_FILE_NEW);
    Frame().OnCommand(ID_TYPE_RADIAL);

    // Cancelled dialog: nothing asked, nothing changed.
    Frame().OnCommand(ID_FILE_OPEN);
    // With no openAnswers queued, the open dialog counts as cancelled, and the prompt is never
    // reached because the file is chosen first.
    EXPECT_EQ(Ui().openDialogs, 1);
    EXPECT_EQ(Ui().prompts, 0);
    EXPECT_EQ(Doc().CheckedGradientType(), Radial);

    Ui().openAnswers = {project};
    Ui().promptAnswers = {Answer::No};
    // This time the file is chosen first and the prompt comes second; No drops the radial edit and
    // loads the diagonal project.
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Ui().prompts, 1);
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
    EXPECT_EQ(Doc().CheckedGradientType(), Diagonal);
    EXPECT_TRUE(Frame().Action(ID_TYPE_DIAGONAL)->isChecked());
    // Loading starts a new history, so there is nothing to undo.
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
}

TEST_F(AppTest, OpeningANonProjectFromTheMenuLeavesANewDocument)
{
    ASSERT_TRUE(Start());
    Ui().openAnswers = {m_dir.Path("picture.png")};
    Frame().OnCommand(ID_FILE_OPEN);
    // Only the not-a-project warning is shown; the unmodified untitled document stays as it was.
    EXPECT_EQ(Ui().warnings, std::vector<std::string>({kMsgNotAProject}));
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    EXPECT_TRUE(Frame().isVisible());
}

// Closing with unsaved changes, answering Yes, and the save then failing in
// each of the ways it reports: the window and the user's work stay.
TEST_F(AppTest, ASaveThatFailsWhileClosingKeepsTheWindowAndTheWork)
{
    // Puts a colour into the first point through ApplyEdit with HINT_POINTS, so the change becomes
    // an undoable edit that the views are told about.
    const auto makeTransparent = [this] {
        Doc().ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) { d.m_points[0].color = 0x80FFFFFFu; });
    };
    // chosenName left empty means that no save answer is queued, so any save dialog that opens
    // counts as cancelled; projectWritten marks the one case where the project file is saved even
    // though the image is not, leaving the document unmodified.
    struct Case {
        const char* name;
        std::function<void()> prepare;  // after the radial edit
        std::optional<std::string> chosenName = std::nullopt;  // the save dialog's answer, in the scratch folder
        const char* message;
        bool projectWritten = false;
    };
    // In the image case, a folder named img.png blocks the image file, while img.png.vantelproj
    // can still be written.
    const Case cases[] = {
        {.name = "nothing to render",
         .prepare = [this] { Doc().SetImageWidth(nullptr, 0); },
         .message = kMsgCannotRender},
        {.name = "transparency in a JPEG project, dialog cancelled",
         .prepare = [&] { SaveAs("a.jpg"); makeTransparent(); },
         .message = kMsgNeedPng},
        {.name = "project without an image extension, dialog cancelled",
         .prepare = [this] {
             // Copies a saved project to a name without an image part and opens it, so that the
             // document's own path gives no image extension.
             std::filesystem::copy_file(SaveAs("a.png"), m_dir.Path("pic.vantelproj"));
             // An ASSERT inside a void lambda returns only from the lambda, so the case goes on
             // after a failure here.
             ASSERT_TRUE(Doc().OnOpenDocument(m_dir.Path("pic.vantelproj")));
             // The reopened project is unmodified, so a new edit is made for the close to prompt
             // about.
             Doc().ChangeGradientType(Radial);
         },
         .message = kMsgNeedImageExtension},
        {.name = "transparency saved as JPEG", .prepare = makeTransparent, .chosenName = "x.jpg",
         .message = kMsgSaveNeedsPng},
        {.name = "unknown image extension", .prepare = [] {}, .chosenName = "x.gif",
         .message = kMsgSaveNeedsImageExtension},
        {.name = "image cannot be written",
         .prepare = [this] { std::filesystem::create_directory(m_dir.Path("img.png")); },
         .chosenName = "img.png", .message = kMsgImageNotSaved, .projectWritten = true},
        {.name = "project cannot be written",
         .prepare = [this] {
             // The project path for the chosen ro.png is ro.png.vantelproj; making it read-only
             // (0444) makes the project write fail.
             WriteAll(m_dir.Path("ro.png.vantelproj"), "old");
             ASSERT_EQ(chmod(m_dir.Path("ro.png.vantelproj").c_str(), 0444), 0);
         },
         .chosenName = "ro.png", .message = kMsgProjectNotSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        Frame().OnCommand(ID_TYPE_RADIAL);
        // prepare runs after the radial edit, so the edit is still there to check later.
        c.prepare();
        // Warnings and dialogs caused by SaveAs inside prepare are cleared so that only those from
        // the close are counted.
        Ui().warnings.clear();
        Ui().saveDialogs.clear();
        Ui().promptAnswers = {Answer::Yes};
        if (c.chosenName)
            Ui().saveAnswers = {m_dir.Path(*c.chosenName)};

        EXPECT_FALSE(Frame().close());
        // Each failure must produce exactly one warning, the one named for its case.
        EXPECT_EQ(Ui().warnings, std::vector<std::string>{c.message});
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(Doc().CheckedGradientType(), Radial) << "the work is still there";
        // The document stays modified unless the project itself was written.
        EXPECT_EQ(Doc().IsModified(), !c.projectWritten);
        m_app.reset();
    }
}
