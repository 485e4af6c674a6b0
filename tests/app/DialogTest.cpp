/*
 * Checks CQtDocumentUi, the Qt side of IDocumentUi. It turns file filters into Qt name filters,
 * configures the save and open dialogs and the message boxes, and maps the prompt's buttons to
 * answers. It also checks that wait cursors nest and that Qt's own dialogs leave no settings
 * behind. WithModal drives a modal window: its first callback receives the modal widget once it
 * opens, and its second runs the code that opens it.
 */
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "AppTestSupport.h"

using namespace lumora;

namespace {

IDocumentUi::SaveDialogRequest OpaqueRequest()
{
    IDocumentUi::SaveDialogRequest request;
    request.defaultExtension = "jpg";
    // filterIndex 2 selects the second filter, jpg, so the index counts from 1.
    request.filterIndex = 2;
    // Patterns within one description are separated by semicolons, in the request's own form.
    request.filters = {{"pngファイル (*.png)", {"*.png"}},
                       {"jpgファイル (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}},
                       {"bmpファイル (*.bmp)", {"*.bmp"}},
                       {"すべてのファイル (*.*)", {"*.*"}}};
    return request;
}

}  // namespace

TEST(DocumentUiTest, FiltersKeepTheirDescriptionsInQtsForm)
{
    const struct {
        IDocumentUi::FileFilter filter;
        const char* nameFilter;
    } cases[] = {
        {.filter = {"pngファイル (*.png)", {"*.png"}}, .nameFilter = "pngファイル (*.png)"},
        {.filter = {"jpgファイル (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}}, .nameFilter = "jpgファイル (*.jpg *.jpeg)"},
        {.filter = {"すべてのファイル (*.*)", {"*.*"}}, .nameFilter = "すべてのファイル (*)"},
        {.filter = {"グラデーションプロジェクト(*.vantelproj)", {"*.vantelproj"}}, .nameFilter = "グラデーションプロジェクト(*.vantelproj)"},
        {.filter = {"画像", {"*.png", "*.bmp"}}, .nameFilter = "画像 (*.png *.bmp)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQtDocumentUi::NameFilter(c.filter), QString::fromUtf8(c.nameFilter));
}

TEST(DocumentUiTest, SaveDialogTakesFiltersSelectionSuffixAndFolder)
{
    ScratchDir dir;
    IDocumentUi::SaveDialogRequest request = OpaqueRequest();
    // The folder of initialPath becomes the dialog's directory.
    request.initialPath = dir.Path("sky.jpg");
    QFileDialog dialog;
    CQtDocumentUi::ConfigureSaveDialog(dialog, request);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"pngファイル (*.png)", "jpgファイル (*.jpg *.jpeg)",
                                                 "bmpファイル (*.bmp)", "すべてのファイル (*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("jpgファイル (*.jpg *.jpeg)"));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("jpg"));
    // Overwrite confirmation is left on.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // Both sides are compared as canonical paths, so symbolic links in the scratch folder do not
    // matter.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(QString::fromStdString(dir.Root().string())).canonicalPath());
}

TEST(DocumentUiTest, OpenDialogAsksForAnExistingProject)
{
    QFileDialog dialog;
    CQtDocumentUi::ConfigureOpenDialog(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("開く"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList({"グラデーションプロジェクト(*.vantelproj)", "すべてのファイル (*)"}));
}

TEST(DocumentUiTest, ATypedNameWithoutExtensionGetsTheDefaultOne)
{
    ScratchDir dir;
    IDocumentUi::SaveDialogRequest request = OpaqueRequest();
    // An empty name gives the scratch folder itself, with no file preselected.
    request.initialPath = dir.Path("");
    CQtDocumentUi ui;
    std::optional<std::string> chosen;
    WithModal(
        [](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Typed into the name field (selectFile leaves a focused field alone).
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("sky"));
            // accept is invoked through the meta-object, so the dialog closes as if it had been
            // confirmed.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&] { chosen = ui.AskSaveFileName(request); });
    // The request's default suffix is appended to the typed name, giving sky.jpg in the folder.
    EXPECT_EQ(chosen, dir.Path("sky.jpg"));
}

TEST(DocumentUiTest, MessageBoxesCarryTheTitleIconAndButtons)
{
    QMessageBox warning;
    CQtDocumentUi::ConfigureWarningBox(warning, kMsgProjectNotSaved);
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("Lumora"));
    EXPECT_EQ(warning.icon(), QMessageBox::Warning);
    EXPECT_EQ(warning.text(), QStringLiteral("プロジェクトをファイルに保存できません。"));
    EXPECT_EQ(warning.standardButtons(), QMessageBox::Ok);

    QMessageBox prompt;
    CQtDocumentUi::ConfigureSaveChangesBox(prompt, kMsgSaveChanges);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Lumora"));
    EXPECT_EQ(prompt.icon(), QMessageBox::Question);
    EXPECT_EQ(prompt.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Escape maps to Cancel.
    EXPECT_EQ(prompt.escapeButton(), prompt.button(QMessageBox::Cancel));
}

TEST(DocumentUiTest, ThePromptReportsTheButtonPressed)
{
    const struct {
        QMessageBox::StandardButton button;  // NoButton: closed with Escape
        IDocumentUi::SaveChangesAnswer answer;
    } cases[] = {
        {.button = QMessageBox::Yes, .answer = IDocumentUi::SaveChangesAnswer::Yes},
        {.button = QMessageBox::No, .answer = IDocumentUi::SaveChangesAnswer::No},
        {.button = QMessageBox::Cancel, .answer = IDocumentUi::SaveChangesAnswer::Cancel},
        {.button = QMessageBox::NoButton, .answer = IDocumentUi::SaveChangesAnswer::Cancel},
    };
    CQtDocumentUi ui;
    for (const auto& c : cases) {
        IDocumentUi::SaveChangesAnswer answer{};
        WithModal(
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                // Rejecting the box (as Escape does) counts as Cancel.
                if (c.button == QMessageBox::NoButton)
                    box->reject();
                else
                    box->button(c.button)->click();
            },
            [&] { answer = ui.AskSaveChanges(kMsgSaveChanges); });
        EXPECT_EQ(answer, c.answer) << int(c.button);
    }
}

TEST(DocumentUiTest, WaitCursorsNestAndAreNeverLeftBehind)
{
    {
        CQtDocumentUi ui;
        ui.BeginWaitCursor();
        ui.BeginWaitCursor();
        ui.EndWaitCursor();
        // Two begins and one end leave the wait cursor in place.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ui.EndWaitCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The extra end finds no cursor of its own to remove and changes nothing.
        ui.EndWaitCursor();  // one too many: harmless
        // This begin is never ended, yet the check below finds no cursor, so destroying the UI
        // object takes it off.
        ui.BeginWaitCursor();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AppTest, QtsOwnDialogsKeepNothingForTheNextRun)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The test environment must set its own config folder, or the emptiness check below would
    // prove nothing.
    ASSERT_FALSE(configHome.isEmpty());
    ASSERT_TRUE(Start());
    CQtDocumentUi realUi;
    realUi.SetFrame(&Frame());
    WithModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); },
              [&] { EXPECT_EQ(realUi.AskOpenFileName(), std::nullopt); });
    // The app is dropped first, so anything written when it shuts down would already be in the
    // folder.
    m_app.reset();
    EXPECT_TRUE(QDir(configHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(configHome).entryList().join(' ').toStdString();
}
