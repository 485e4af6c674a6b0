/*
 * Tests the main window's caption: "untitled" until the first save, then the project file name,
 * with " *" while there are unsaved changes. Undo and redo move the marker back and forth, and
 * undoing to the saved state removes it.
 */
#include <QWindow>

#include "AppTestSupport.h"

using namespace lumora;

TEST_F(AppTest, StartsMaximisedWithAnUntitledDocument)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AppTest, CaptionFollowsEditUndoRedoAndSave)
{
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_TYPE_DIAGONAL);
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));
    Frame().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    Frame().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));

    // SaveAs appends .vantelproj, so the caption shows the project file and not the image name.
    SaveAs("sky.png");
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
    Frame().OnCommand(ID_TYPE_RADIAL);
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj * - Lumora"));
    Frame().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
}

TEST_F(AppTest, CaptionShowsAFileNameWithQtsPlaceholderLiterally)
{
    ASSERT_TRUE(Start());
    SaveAs("a[*]b.png");
    // The native window's title is checked because it is the text left after Qt handles its [*]
    // placeholder; the brackets in the file name must appear as typed.
    EXPECT_EQ(Frame().windowHandle()->title(), QStringLiteral("a[*]b.png.vantelproj - Lumora"));
    Frame().OnCommand(ID_TYPE_RADIAL);
    EXPECT_EQ(Frame().windowHandle()->title(), QStringLiteral("a[*]b.png.vantelproj * - Lumora"));
}
