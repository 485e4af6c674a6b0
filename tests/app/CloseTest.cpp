#include <QCloseEvent>

#include "AppTestSupport.h"

using namespace lumora;

using Answer = IDocumentUi::SaveChangesAnswer;

TEST_F(AppTest, ClosingAModifiedDocumentAsksFirst)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_RADIAL);

    Ui().promptAnswers = {Answer::Cancel};
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());

    // Yes on an untitled document asks for a name; cancelling keeps it open.
    Ui().promptAnswers = {Answer::Yes};
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(Ui().saveDialogs.size(), 1u);
    EXPECT_TRUE(Frame().isVisible());

    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_APP_EXIT);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(Ui().prompts, 3);
}

TEST_F(AppTest, AnUnmodifiedDocumentClosesWithoutAsking)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Ui().prompts, 0);
}

TEST_F(AppTest, NewAsksBeforeDiscardingChanges)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_RADIAL);
    Ui().promptAnswers = {Answer::Cancel};
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));

    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_TYPE_TOP_TO_BOTTOM)->isChecked());
}

TEST_F(AppTest, OpenChoosesAFileThenAsksThenOpens)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_DIAGONAL);
    const std::string project = SaveAs("sky.png");
    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_FILE_NEW);
    Frame().OnCommand(ID_TYPE_RADIAL);

    // Cancelled dialog: nothing asked, nothing changed.
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Ui().openDialogs, 1);
    EXPECT_EQ(Ui().prompts, 0);
    EXPECT_EQ(Doc().CheckedGradientType(), Radial);

    Ui().openAnswers = {project};
    Ui().promptAnswers = {Answer::No};
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Ui().prompts, 1);
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
    EXPECT_EQ(Doc().CheckedGradientType(), Diagonal);
    EXPECT_TRUE(Frame().Action(ID_TYPE_DIAGONAL)->isChecked());
    EXPECT_FALSE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
}

TEST_F(AppTest, OpeningANonProjectFromTheMenuLeavesANewDocument)
{
    ASSERT_TRUE(Start());
    Ui().openAnswers = {m_dir.Path("picture.png")};
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(Ui().warnings, std::vector<std::string>({CVantelDoc::kMsgNotAProject}));
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    EXPECT_TRUE(Frame().isVisible());
}
