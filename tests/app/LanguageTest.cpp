/*
 * Tests how the UI language is chosen and that window, dialog and Qt texts follow it.
 * ChooseUiLanguage is checked directly on a messages locale and Qt's UI language list.
 * SystemUiLanguage is checked under real locale variables, which LocaleEnvironment sets for one
 * case and then puts back. The last test starts the application once per language. It reads texts
 * from the frame, the point pane, the view bar, the boxes and dialogs configured by
 * CQtDocumentUi's static functions, and a plain Qt button box.
 */
#include <tuple>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "AppTestSupport.h"
#include "app/CAboutDlg.h"
#include "app/UiLanguage.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"
#include "pointpane/CCPointView.h"

using namespace lumora;

namespace {

const char* Name(UiLanguage language)
{
    return language == UiLanguage::Japanese ? "Japanese" : "English";
}

// Sets the locale variables for its lifetime and restores them after.
class LocaleEnvironment {
public:
    // Each variable's earlier state is saved before it is overwritten, including whether it was
    // set at all, because an unset variable and an empty one are restored differently.
    LocaleEnvironment(const char* all, const char* messages, const char* lang)
    {
        for (const auto& [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
            // An empty argument sets the variable to empty, not unset. The cases rely on an empty
            // value counting as not set.
            qputenv(name, value);
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, wasSet, value] : m_saved) {
            // A variable that was unset before is unset again rather than left empty.
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

private:
    // Name, whether it was set, and its earlier value, in the order the variables were set.
    std::vector<std::tuple<const char*, bool, QByteArray>> m_saved;
};

// Gathers item texts from every combo box under parent, at any depth.
QStringList ComboItems(const QWidget& parent)
{
    QStringList items;
    for (const QComboBox* combo : parent.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    }
    return items;
}

// Label texts under parent at any depth; the caller only asks whether one is present.
QStringList LabelTexts(const QWidget& parent)
{
    QStringList texts;
    for (const QLabel* label : parent.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

}  // namespace

// The messages locale and the UI languages as Qt lists them for the
// environments named.
TEST(UiLanguageTest, JapaneseForJapaneseFirstOrTheCLocaleEnglishOtherwise)
{
    const struct {
        const char* name;
        QString messagesLocale;
        QStringList uiLanguages;
        UiLanguage expected;
    } cases[] = {
        {.name = "LANG=ja_JP.UTF-8",
         .messagesLocale = "ja_JP.UTF-8",
         .uiLanguages = {"ja-JP", "ja-Jpan-JP", "ja"},
         .expected = UiLanguage::Japanese},
        {.name = "LANG=en_US.UTF-8",
         .messagesLocale = "en_US.UTF-8",
         .uiLanguages = {"en-US", "en-Latn-US", "en"},
         .expected = UiLanguage::English},
        {.name = "LANG=de_DE.UTF-8",
         .messagesLocale = "de_DE.UTF-8",
         .uiLanguages = {"de-DE", "de-Latn-DE", "de"},
         .expected = UiLanguage::English},
        {.name = "LANG=en_US.UTF-8 LANGUAGE=ja:en",
         .messagesLocale = "en_US.UTF-8",
         .uiLanguages = {"ja", "ja-Jpan-JP", "ja-JP", "en", "en-Latn-US", "en-US"},
         .expected = UiLanguage::Japanese},
        {.name = "LANG=ja_JP.UTF-8 LANGUAGE=en_GB:ja",
         .messagesLocale = "ja_JP.UTF-8",
         .uiLanguages = {"en-GB", "en-Latn-GB", "ja", "ja-Jpan-JP", "ja-JP"},
         .expected = UiLanguage::English},
        {.name = "LANG=jv_ID.UTF-8 (Javanese)",
         .messagesLocale = "jv_ID.UTF-8",
         .uiLanguages = {"jv-ID", "jv-Latn-ID", "jv"},
         .expected = UiLanguage::English},
        {.name = "LANG=C", .messagesLocale = "C", .uiLanguages = {"C"}, .expected = UiLanguage::Japanese},
        {.name = "LANG=C.UTF-8", .messagesLocale = "C.UTF-8", .uiLanguages = {"C"}, .expected = UiLanguage::Japanese},
        {.name = "LANG=POSIX", .messagesLocale = "POSIX", .uiLanguages = {"C"}, .expected = UiLanguage::Japanese},
        {.name = "no locale variable", .messagesLocale = "", .uiLanguages = {"C"}, .expected = UiLanguage::Japanese},
        {.name = "LANG=C.UTF-8 LANGUAGE=en (ignored in the C locale)",
         .messagesLocale = "C.UTF-8",
         .uiLanguages = {"en", "en-Latn-US", "en-US"},
         .expected = UiLanguage::Japanese},
    };
    // From the rows: the result is Japanese when Qt's first UI language is Japanese, or when the
    // messages locale is C, C.UTF-8, POSIX or empty, whatever Qt lists. Otherwise it is English,
    // even under a Japanese LANG when LANGUAGE puts English first. The Javanese row shows jv is
    // not taken for ja.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseUiLanguage(c.messagesLocale, c.uiLanguages), c.expected) << c.name;
}

// The messages locale is LC_ALL, else LC_MESSAGES, else LANG. The tests'
// process started in the C locale, so the UI languages Qt lists are "C":
// any other messages locale gives English.
TEST(UiLanguageTest, TheMessagesLocaleIsTheFirstSetOfLcAllLcMessagesAndLang)
{
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        UiLanguage expected;
    } cases[] = {
        {.all = "C.UTF-8", .messages = "en_US.UTF-8", .lang = "en_US.UTF-8", .expected = UiLanguage::Japanese},
        {.all = "en_US.UTF-8", .messages = "C", .lang = "C", .expected = UiLanguage::English},
        {.all = "", .messages = "POSIX", .lang = "en_US.UTF-8", .expected = UiLanguage::Japanese},
        {.all = "", .messages = "en_US.UTF-8", .lang = "C", .expected = UiLanguage::English},
        {.all = "", .messages = "", .lang = "C.UTF-8", .expected = UiLanguage::Japanese},
        {.all = "", .messages = "", .lang = "en_US.UTF-8", .expected = UiLanguage::English},
        {.all = "", .messages = "", .lang = "", .expected = UiLanguage::Japanese},
    };
    // An empty LC_ALL is passed over, so LC_MESSAGES=POSIX decides the third row even though LANG
    // is English.
    for (const auto& c : cases) {
        // The object is destroyed at the end of each iteration, so the variables are restored
        // before the next row sets its own.
        const LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(SystemUiLanguage(), c.expected)
            << "LC_ALL=" << c.all << " LC_MESSAGES=" << c.messages << " LANG=" << c.lang;
    }
}

// English runs first: the Japanese run then also shows that the English
// catalogue left with its application.
TEST_F(AppTest, WindowTextsFollowTheLanguage)
{
    const struct {
        UiLanguage language;
        const char* caption;
        const char* fileMenu;
        const char* saveAsCommand;
        const char* newTooltip;
        const char* idleStatus;
        const char* warning;
        const char* fileWarning;
        const char* done;
        const char* untitledFile;
        const char* prompt;
        const char* promptYes;
        const char* openFilter;
        const char* paneLabel;
        const char* zoomItem;
        const char* pattern;
        const char* aboutTitle;
        const char* qtCancel;
    } cases[] = {
        {.language = UiLanguage::English,
         .caption = "Untitled - Lumora",
         .fileMenu = "&File",
         .saveAsCommand = "Save &As...",
         .newTooltip = "New File",
         .idleStatus = "Ready",
         .warning = "Failed to open the document.",
         .fileWarning = "Failed to open the document.\n\nnoise.vantelproj: not a valid project file (truncated or "
                        "corrupt)",
         .done = "Wrote sky.png (640 × 480 pixels)",
         .untitledFile = "Untitled.jpg",
         .prompt = "Do you want to save the changes?",
         .promptYes = "&Yes",
         .openFilter = "Gradient project (*.vantelproj)",
         .paneLabel = "Image size",
         .zoomItem = "Fit",
         .pattern = "Light",
         .aboutTitle = "About Lumora",
         .qtCancel = "Cancel"},
        {.language = UiLanguage::Japanese,
         .caption = "無題 - Lumora",
         .fileMenu = "ファイル(&F)",
         .saveAsCommand = "名前を付けて保存(&A)...",
         .newTooltip = "新規ファイル",
         .idleStatus = "準備完了",
         .warning = "ドキュメントを開くことに失敗しました。",
         .fileWarning = "ドキュメントを開くことに失敗しました。\n\nnoise.vantelproj: "
                        "プロジェクトファイルとして正しくありません（途中で切れているか壊れています）",
         .done = "sky.png を書き出しました（640 × 480 ピクセル）",
         .untitledFile = "無題.jpg",
         .prompt = "変更を保存しますか？",
         .promptYes = "はい(&Y)",
         .openFilter = "グラデーションプロジェクト(*.vantelproj)",
         .paneLabel = "画像サイズ",
         .zoomItem = "自動",
         .pattern = "明",
         .aboutTitle = "バージョン情報",
         .qtCancel = "キャンセル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.language));
        // Each language gets a new application, and the previous one is reset first so its
        // catalogue goes with it.
        m_app.reset();
        ASSERT_TRUE(Start({QStringLiteral("lumora")}, c.language));

        EXPECT_EQ(Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Frame().menuBar()->actions().value(0)->text(), QString::fromUtf8(c.fileMenu));
        EXPECT_EQ(Frame().Action(ID_FILE_SAVE_AS)->text(), QString::fromUtf8(c.saveAsCommand));
        EXPECT_EQ(Frame().Action(ID_FILE_NEW)->toolTip(), QString::fromUtf8(c.newTooltip));
        EXPECT_EQ(Frame().IdleMessage()->text(), QString::fromUtf8(c.idleStatus));

        // The texts come from the static Configure functions, so no box is ever shown.
        QMessageBox warning;
        CQtDocumentUi::ConfigureWarningBox(warning, kMsgOpenFailed);
        EXPECT_EQ(warning.text(), QString::fromUtf8(c.warning));
        QMessageBox fileWarning;
        // The expected text is the message, a blank line, the file's name without its directory,
        // and the reason's text.
        CQtDocumentUi::ConfigureFileWarningBox(fileWarning, kMsgOpenFailed, "/home/u/noise.vantelproj",
                                               kReasonNotAProjectFile);
        EXPECT_EQ(fileWarning.text(), QString::fromUtf8(c.fileWarning));
        EXPECT_EQ(CQtDocumentUi::Translated(kDoneExported, {"sky.png", "640", "480"}), QString::fromUtf8(c.done));
        QMessageBox prompt;
        CQtDocumentUi::ConfigureSaveChangesBox(prompt, kMsgSaveChanges);
        EXPECT_EQ(prompt.text(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(prompt.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.promptYes));
        QFileDialog open;
        CQtDocumentUi::ConfigureOpenDialog(open);
        // The first name filter is the project filter.
        EXPECT_EQ(open.nameFilters().value(0), QString::fromUtf8(c.openFilter));
        QFileDialog save;
        IDocumentUi::SaveDialogRequest untitled;
        // The English run expects Untitled.jpg from this Japanese name, so an untitled request's
        // name is shown in the current language with its extension kept.
        untitled.initialPath = "無題.jpg";
        untitled.untitled = true;
        CQtDocumentUi::ConfigureSaveDialog(save, untitled);
        const auto* saveName = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A missing name field fails the case here rather than being dereferenced.
        ASSERT_NE(saveName, nullptr);
        EXPECT_EQ(saveName->text(), QString::fromUtf8(c.untitledFile));

        EXPECT_TRUE(LabelTexts(*Frame().PointPane()).contains(QString::fromUtf8(c.paneLabel)));
        // The bar's combo boxes hold both the zoom items and the pattern items, so one list serves
        // both checks.
        const QStringList barItems = ComboItems(Frame().GradientView()->Bar());
        EXPECT_TRUE(barItems.contains(QString::fromUtf8(c.zoomItem))) << barItems.join(' ').toStdString();
        EXPECT_TRUE(barItems.contains(QString::fromUtf8(c.pattern))) << barItems.join(' ').toStdString();
        // A dialog built on the frame takes its title in the current language.
        EXPECT_EQ(CAboutDlg(&Frame()).windowTitle(), QString::fromUtf8(c.aboutTitle));

        // Qt's own texts.
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.qtCancel));
    }
}
