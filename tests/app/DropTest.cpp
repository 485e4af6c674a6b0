/*
 * Drives the main window's drag-and-drop path as a file manager would: Drop sends a drag-enter
 * event and then a drop event carrying file URLs and the same names as text. The tests then check
 * the document, the caption and what the faked UI recorded. SavedProjectAndAModifiedDocument
 * leaves a saved radial project on disk with a modified top-to-bottom document in front of it, so
 * closing needs a prompt. Prompt answers are queued in Ui() before a drop, and each looping test
 * resets m_app so that the next case starts a fresh application.
 */
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include "AppTestSupport.h"
#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"

using namespace lumora;

using Answer = IDocumentUi::SaveChangesAnswer;

// Files dragged from a file manager onto the main window.
class DropTest : public AppTest {
protected:
    // A radial project saved as sky.png.vantelproj, then a new document
    // made top-to-bottom, so that it is modified.
    std::string SavedProjectAndAModifiedDocument()
    {
        EXPECT_TRUE(Start());
        Frame().OnCommand(ID_TYPE_RADIAL);
        const std::string project = SaveAs("sky.png");
        Frame().OnCommand(ID_FILE_NEW);
        Frame().OnCommand(ID_TYPE_LEFT_TO_RIGHT);
        EXPECT_TRUE(Doc().IsModified());
        return project;
    }

    // Drags `urls` over `target` (the canvas unless given) and drops them
    // there, as the platform does with a drag from a file manager that
    // offers to copy or to move and gives the names as text too; false when
    // the window refused the drag.
    bool Drop(const QList<QUrl>& urls, QWidget* target = nullptr)
    {
        if (!target)
            target = Frame().GradientView()->Canvas().viewport();
        QMimeData data;
        data.setUrls(urls);
        QStringList names;
        for (const QUrl& url : urls)
            names << url.toString();
        data.setText(names.join(QLatin1Char('\n')));
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt builds events already accepted, so ignoring first leaves isAccepted true only when
        // the window's handler accepted the drag; otherwise a refused drag would look taken.
        enter.ignore();
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Ignored for the same reason, so the check below sees only the window's own accept.
        drop.ignore();
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a move would let the source delete the file";
        QApplication::processEvents();  // the open follows the drop
        return true;
    }

    // Turns a path into a file URL, the form a file manager puts in the drag's URL list.
    static QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
};

TEST_F(DropTest, ADroppedProjectOpensAfterTheClosePrompt)
{
    const struct {
        const char* name;
        Answer answer;
        bool opens;
    } cases[] = {
        {.name = "cancel keeps the document", .answer = Answer::Cancel, .opens = false},
        {.name = "no discards it and opens", .answer = Answer::No, .opens = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = SavedProjectAndAModifiedDocument();
        // A single queued answer, used up by the one prompt that the drop is expected to raise.
        Ui().promptAnswers = {c.answer};
        ASSERT_TRUE(Drop({Local(project)}));
        EXPECT_EQ(Ui().prompts, 1);
        EXPECT_TRUE(Ui().warnings.empty());
        if (c.opens) {
            EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
            EXPECT_EQ(Doc().CheckedGradientType(), Radial);
            EXPECT_FALSE(Doc().IsModified());
            EXPECT_TRUE(Frame().Action(ID_RESET_CENTER)->isEnabled());
        } else {
            // After Cancel, the modified untitled document is still in front and keeps its
            // top-to-bottom type.
            EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));
            EXPECT_EQ(Doc().CheckedGradientType(), LeftToRight);
        }
        // Dropping the application lets the next case call Start again inside the helper.
        m_app.reset();
    }
}

// Anywhere on the window will do, a field that takes dropped text too.
TEST_F(DropTest, AnUnmodifiedDocumentGivesWayWithoutAskingWhereverTheDropLands)
{
    const std::function<QWidget*()> targets[] = {
        [this] { return Frame().ToolBar(); },
        [this] { return Frame().GradientView()->Bar().ZoomCombo()->lineEdit(); },
    };
    for (const auto& target : targets) {
        const std::string project = SavedProjectAndAModifiedDocument();
        // Undoing the one type change returns the new document to unmodified, so no prompt is due.
        Frame().OnCommand(ID_EDIT_UNDO);
        ASSERT_FALSE(Doc().IsModified());
        ASSERT_TRUE(Drop({Local(project)}, target()));
        EXPECT_EQ(Ui().prompts, 0);
        EXPECT_EQ(Doc().GetPathName(), project);
        // The zoom field shows a value after the open rather than the names the drag also carries
        // as text.
        EXPECT_EQ(Frame().GradientView()->Bar().ZoomCombo()->currentText(), QStringLiteral("100.000000"));
        m_app.reset();
    }
}

TEST_F(DropTest, AnyOtherFileIsRefusedWithTheMessageAndTheDocumentStays)
{
    SavedProjectAndAModifiedDocument();
    const std::string picture = m_dir.Path("sky.png");  // written by the save
    ASSERT_TRUE(Drop({Local(picture)}));
    // The refusal comes with exactly one warning and no close prompt, so the file is turned away
    // before the document is asked to close.
    EXPECT_EQ(Ui().warnings, std::vector<std::string>({kMsgNotAProject}));
    EXPECT_EQ(Ui().prompts, 0);
    EXPECT_EQ(Caption(), QStringLiteral("無題 * - Lumora"));
    EXPECT_EQ(Doc().CheckedGradientType(), LeftToRight);
}

TEST_F(DropTest, OnlyTheFirstLocalFileCounts)
{
    const std::string project = SavedProjectAndAModifiedDocument();
    Ui().promptAnswers = {Answer::No};
    // The web URL is skipped because it is not local, and the project, the first local file,
    // opens. The PNG after it raises no warning.
    ASSERT_TRUE(Drop({QUrl(QStringLiteral("https://example.org/a.vantelproj")), Local(project),
                      Local(m_dir.Path("sky.png"))}));
    EXPECT_EQ(Doc().GetPathName(), project);
    EXPECT_TRUE(Ui().warnings.empty());
}

TEST_F(DropTest, DragsWithoutALocalFileAreNotTaken)
{
    ASSERT_TRUE(Start());
    // Both drags are refused at drag-enter, so Drop returns false before any drop is sent: a
    // remote URL on its own, and an empty URL list.
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/sky.png.vantelproj"))}));
    EXPECT_FALSE(Drop({}));
    EXPECT_TRUE(Ui().warnings.empty());
    EXPECT_EQ(Ui().prompts, 0);
}
