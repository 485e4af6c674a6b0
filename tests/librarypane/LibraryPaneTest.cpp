/*
 * Drives the gradient library pane over a new document in a home folder of its own, through Qt key
 * events and direct calls. The fixture points HOME and the XDG data and config folders into a
 * scratch folder and writes a user gradient, a broken file and a GIMP gradient before the pane
 * opens. Each test waits for the pane's Loaded signal after every reading of the folders. It then
 * checks the model's rows, the document's points and the files on disk. Name and confirm dialogs
 * are replaced through the pane's askName and confirm callbacks. Where no signal marks the end of
 * the work, as for thumbnails and files written by hand, WaitFor spins the event loop.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "document/CVantelDoc.h"
#include "document/SilentUi.h"
#include "librarypane/CLibraryModel.h"
#include "librarypane/CLibraryPane.h"
#include "platform/ScratchDir.h"

using namespace lumora;

namespace {

// The upper bound for every wait; a wait that runs out fails its check instead of hanging.
constexpr int kWaitMs = 5000;

// Runs the event loop until done() holds or kWaitMs have passed; done()'s last answer.
template <class Done>
bool WaitFor(const Done& done)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 10 ms while letting queued events run.
    while (!done() && timer.elapsed() < kWaitMs)
        QTest::qWait(10);
    return done();
}

std::string RedToBlue(const std::string& name)
{
    // One GIMP segment from 0 to 1 with its middle at 0.5, opaque red on the left and opaque blue
    // on the right; the thumbnail test checks those two ends.
    return "GIMP Gradient\nName: " + name + "\n1\n0 0.5 1 1 0 0 1 0 0 1 1 0 0\n";
}

// A pane over a document in a home of its own: XDG folders and settings in a
// scratch folder, with one user gradient, one broken file and GIMP's folder.
class LibraryPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME is saved so TearDown can put it back, and the XDG folders point into the scratch
        // folder, so the pane reads and writes only files made here.
        m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", m_dir.Path("home").c_str(), 1);
        setenv("XDG_DATA_HOME", m_dir.Path("home/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_dir.Path("home/config").c_str(), 1);
        Write("home/data/lumora/gradients/sky.ggr", RedToBlue("My Sky"));
        Write("home/data/lumora/gradients/broken.ggr", "GIMP Gradient\nName: Broken\n");
        Write("home/config/GIMP/2.10/gradients/g.ggr", RedToBlue("Gimp Sunset"));
        m_doc.OnNewDocument();
    }
    void TearDown() override
    {
        setenv("HOME", m_oldHome.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.Path(relative)).parent_path());
        WriteAll(m_dir.Path(relative), text);
    }
    // A new pane, once its first reading has reached the list.
    std::unique_ptr<CLibraryPane> OpenPane()
    {
        auto pane = std::make_unique<CLibraryPane>(m_doc);
        QSignalSpy loaded(pane.get(), &CLibraryPane::Loaded);
        // EXPECT rather than ASSERT, because a gtest ASSERT only works in functions returning
        // void.
        EXPECT_TRUE(loaded.wait(kWaitMs));
        pane->resize(400, 600);
        pane->show();
        return pane;
    }
    static QStringList Names(const CLibraryPane& pane)
    {
        QStringList names;
        for (int row = 0; row < pane.Model()->rowCount(); ++row)
            names << pane.Model()->index(row).data().toString();
        return names;
    }
    static QModelIndex Row(const CLibraryPane& pane, const QString& name)
    {
        const int row = int(Names(pane).indexOf(name));
        // Absent names give an invalid index, which the tests check with isValid.
        return row < 0 ? QModelIndex() : pane.Model()->index(row);
    }

    ScratchDir m_dir;
    std::string m_oldHome;
    // m_ui is declared before m_doc, which is built from it, because members are constructed in
    // declaration order.
    SilentUi m_ui;
    CVantelDoc m_doc{m_ui};
};

}  // namespace

TEST_F(LibraryPane, TypingFindsAndEnterAppliesAsOneUndoStep)
{
    const auto pane = OpenPane();
    EXPECT_GE(pane->Model()->rowCount(), 33);
    QTest::keyClicks(pane->Search(), "sunset");
    // The search matches "sunset" regardless of case, across built-in gradients and GIMP's folder.
    EXPECT_EQ(Names(*pane), (QStringList{"Desert Sunset", "Sunset", "Tropical Sunset", "Gimp Sunset"}));

    const std::vector<GradientPoint> before = m_doc.GetCurrent()->m_points;
    pane->List()->setFocus();
    pane->List()->setCurrentIndex(Row(*pane, "Sunset"));
    QTest::keyClick(pane->List(), Qt::Key_Return);
    ASSERT_EQ(m_doc.GetCurrent()->m_points.size(), 5u);
    EXPECT_EQ(m_doc.GetCurrent()->m_points.front().color, 0xFF2B1055u);
    // A single undo restores the earlier point count, so applying was one step.
    m_doc.OnEditUndo();
    EXPECT_EQ(m_doc.GetCurrent()->m_points.size(), before.size());

    // true applies the gradient reversed, which puts a different colour first.
    pane->Apply(Row(*pane, "Sunset"), true);
    EXPECT_EQ(m_doc.GetCurrent()->m_points.front().color, 0xFFFFD36Bu) << "reversed";
}

TEST_F(LibraryPane, GroupsBrokenFilesAndThumbnails)
{
    const auto pane = OpenPane();
    QStringList groups;
    for (int i = 0; i < pane->Groups()->count(); ++i)
        groups << pane->Groups()->itemText(i);
    EXPECT_EQ(groups, (QStringList{"すべて", "Lumora", "マイ グラデーション", "GIMP"})) << "no Krita folder, no Krita";

    // Index 2 is the group of the user's own folder, holding sky.ggr and broken.ggr. The broken
    // file is listed under its file name, not its Name line, and is disabled.
    pane->Groups()->setCurrentIndex(2);
    EXPECT_EQ(Names(*pane), (QStringList{"broken", "My Sky"}));
    const QModelIndex broken = Row(*pane, "broken");
    EXPECT_FALSE(pane->Model()->flags(broken) & Qt::ItemIsEnabled) << "shown greyed";
    EXPECT_EQ(broken.data(Qt::ToolTipRole).toString(), "line 3: the file ends before the number of segments");

    // The thumbnail comes from the renderer after the view asks for it.
    const QModelIndex sky = Row(*pane, "My Sky");
    // This first request only starts the drawing; WaitFor then polls until the pixel in row 20
    // turns opaque.
    sky.data(Qt::DecorationRole);
    const auto thumbnail = [&] { return sky.data(Qt::DecorationRole).value<QImage>(); };
    EXPECT_EQ(thumbnail().pixel(0, 20), 0u) << "blank until it is drawn";
    ASSERT_TRUE(WaitFor([&] { return qAlpha(thumbnail().pixel(0, 20)) == 255; }));
    EXPECT_EQ(thumbnail().size(), QSize(CLibraryModel::kThumbnailWidth, CLibraryModel::kThumbnailHeight));
    const QRgb left = thumbnail().pixel(0, 20);
    const QRgb right = thumbnail().pixel(CLibraryModel::kThumbnailWidth - 1, 20);
    EXPECT_TRUE(qRed(left) > 240 && qBlue(left) < 15) << std::hex << left;
    EXPECT_TRUE(qBlue(right) > 240 && qRed(right) < 15) << std::hex << right;
}

TEST_F(LibraryPane, AddRenameDeleteOnDiskAndFilesAddedByHandAppear)
{
    const auto pane = OpenPane();
    QStringList answers = {"Evening", "Dusk"};
    // The answers are used in order: "Evening" names the added gradient and "Dusk" is the new name
    // on rename.
    pane->askName = [&](const QString&, const QString&) -> std::optional<QString> { return answers.takeFirst(); };
    int questions = 0;
    bool answer = false;
    pane->confirm = [&](const QString&) {
        ++questions;
        return answer;
    };
    // Each add, rename or confirmed delete rereads the folder and emits Loaded again, so the one
    // spy waits every time.
    QSignalSpy loaded(pane.get(), &CLibraryPane::Loaded);
    const std::string folder = m_dir.Path("home/data/lumora/gradients/");

    pane->AddCurrentGradient();
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_TRUE(std::filesystem::exists(folder + "Evening.ggr"));
    EXPECT_TRUE(Row(*pane, "Evening").isValid());

    pane->Rename(Row(*pane, "Evening"));
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_FALSE(std::filesystem::exists(folder + "Evening.ggr"));
    EXPECT_TRUE(Row(*pane, "Dusk").isValid());

    pane->Delete(Row(*pane, "Dusk"));
    // confirm was asked once and answered no, so the file stays.
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "Dusk.ggr")) << "the user said no";
    answer = true;
    pane->Delete(Row(*pane, "Dusk"));
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_FALSE(std::filesystem::exists(folder + "Dusk.ggr"));

    pane->Delete(Row(*pane, "Sunset"));
    EXPECT_EQ(questions, 2) << "built-in gradients are not deleted, not even asked about";

    // Written straight to disk, not through the pane, and found by polling the list.
    Write("home/data/lumora/gradients/by-hand.ggr", RedToBlue("By Hand"));
    EXPECT_TRUE(WaitFor([&] { return Row(*pane, "By Hand").isValid(); }));
}

TEST_F(LibraryPane, SearchAndGroupAreRememberedForTheNextRun)
{
    {
        const auto pane = OpenPane();
        // The settings folder appears only once something changes.
        EXPECT_FALSE(std::filesystem::exists(m_dir.Path("home/config/Lumora"))) << "nothing kept before a change";
        // Key_Down moves the group from the first entry to the second, "Lumora".
        QTest::keyClick(pane->Groups(), Qt::Key_Down);
        QTest::keyClicks(pane->Search(), "gold");
    }
    // The first pane was destroyed at the brace; the new one restores the search and the group,
    // which leaves only the built-in "Gold".
    const auto pane = OpenPane();
    EXPECT_EQ(pane->Search()->text(), "gold");
    EXPECT_EQ(pane->Groups()->currentText(), "Lumora");
    EXPECT_EQ(Names(*pane), (QStringList{"Gold"}));
}
