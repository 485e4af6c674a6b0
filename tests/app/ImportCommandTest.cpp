/*
 * Tests three ways of bringing a gradient into a document: a CSS file through the import command,
 * CSS text pasted from the clipboard, and a dropped .ggr file. Before each command, Ui() is given
 * the file to pick and where the import goes, either replacing the points or opening a new
 * document. When a warning appears, the first detail is printed.
 */
#include <QApplication>
#include <QClipboard>
#include <QStatusBar>

#include "AppTestSupport.h"

using namespace lumora;

using Target = IDocumentUi::ImportTarget;

TEST_F(AppTest, ImportedCssReplacesThePointsAndRepaints)
{
    ASSERT_TRUE(Start());
    const std::string path = m_dir.Path("sunset.css");
    // A two-colour gradient. Its colours become the only points and are stored as opaque ARGB, so
    // #ff8800 reads 0xFFFF8800.
    WriteAll(path, "background-image: linear-gradient(90deg, #ff8800, #220088);");
    Ui().importAnswers = {path};
    Ui().importTargets = {Target::ReplacePoints};
    Frame().OnCommand(ID_FILE_IMPORT);
    ASSERT_TRUE(Ui().warnings.empty()) << Ui().warningDetails.front();
    const auto data = Doc().GetCurrent();
    ASSERT_EQ(data->m_points.size(), 2u);
    EXPECT_EQ(data->m_points[0].color, 0xFFFF8800u);
    EXPECT_EQ(data->m_type, TopToBottom) << "the document keeps its shape";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Frame().statusBar()->currentMessage(), QStringLiteral("sunset.css を読み込みました"));
    // One undo returns to unmodified, so the import is a single history step.
    Frame().OnCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AppTest, PasteCssTakesTheClipboardsText)
{
    ASSERT_TRUE(Start());
    QApplication::clipboard()->setText(QStringLiteral("conic-gradient(from 90deg, red, lime, red)"));
    Frame().OnCommand(ID_EDIT_PASTE_CSS);
    ASSERT_TRUE(Ui().warnings.empty()) << Ui().warningDetails.front();
    EXPECT_EQ(Doc().CheckedShape(), GradientShape::Conic);
    EXPECT_TRUE(Frame().Action(ID_SHAPE_CONIC)->isChecked());
    // Only the colours and shape come from the pasted text; the document's size stays as it was.
    EXPECT_EQ(Doc().GetCurrent()->m_width, 400) << "the image keeps its size";
}

TEST_F(AppTest, ADroppedGimpGradientOpensAsANewDocument)
{
    ASSERT_TRUE(Start());
    const std::string path = m_dir.Path("fire.ggr");
    // The file declares one segment, and it opens as a document of two points.
    WriteAll(path, "GIMP Gradient\nName: Fire\n1\n0 0.5 1 1 0 0 1 1 1 0 1 0 0\n");
    Ui().importTargets = {Target::NewDocument};
    m_app->OnDropFile(QString::fromStdString(path));
    ASSERT_TRUE(Ui().warnings.empty()) << Ui().warningDetails.front();
    // The caption is untitled and unmodified, so the gradient opened as a fresh document rather
    // than as an edit.
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Lumora"));
    const auto data = Doc().GetCurrent();
    ASSERT_EQ(data->m_points.size(), 2u);
    EXPECT_EQ(data->m_points[1].color, 0xFFFFFF00u);
}
