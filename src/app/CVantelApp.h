#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "CQtDocumentUi.h"
#include "UiLanguage.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"

class QTemporaryDir;
class QTranslator;

namespace lumora {

class CFileDropFilter;
class CMainFrame;

// The application: the background patterns, the document, its user
// interface and the main frame; start-up and the application's commands.
class CVantelApp : public QObject {
    Q_OBJECT
public:
    // ui: the document's dialogs and boxes (a scripted one in tests);
    // nullptr for the Qt ones. language: that of every text, Qt's own
    // included, for as long as the application lives.
    explicit CVantelApp(std::unique_ptr<CQtDocumentUi> ui = nullptr, UiLanguage language = SystemUiLanguage());
    ~CVantelApp() override;

    // Creates the main frame with a new document, or opens the project the
    // command line names, and shows the frame maximised. False when the
    // named file could not be opened (the reason has been shown).
    bool InitInstance(const QStringList& arguments);

    // Commands of the application.
    void OnFileNew();
    void OnFileOpen();
    // File > Import: a CSS, SVG or GIMP gradient file chosen and imported.
    void OnFileImport();
    // A file dropped on the main frame: a project opens as with OnFileOpen,
    // a gradient file is imported as with OnFileImport; any other file is
    // refused with the open-failure message.
    void OnDropFile(const QString& file);
    void OnAppAbout();
    void OnHomePage();

    // HOME_PAGE_URL (the build's setting, or LUMORA_HOME_PAGE_URL from the
    // environment when set) followed by "?ver=" and the version.
    static QUrl HomePageAddress();
    // The file named on the command line: the first argument after the
    // program's that is no switch ("-..."); after "--" every argument is a
    // file. Empty for none.
    static QString CommandLineFile(const QStringList& arguments);

    CBackgroundPatterns& Patterns() { return m_patterns; }
    CVantelDoc& Document() { return m_doc; }
    CQtDocumentUi& Ui() { return *m_ui; }
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    // Settings that Qt's own dialogs write go to a folder of this run that
    // is removed at exit: nothing is kept between runs.
    void KeepSettingsForThisRun();
    // Japanese: Qt's own texts in Japanese (ours are the source texts);
    // English: our catalogue (Qt's own texts are English).
    void LoadTranslations(UiLanguage language);
    // The close prompt when modified, then the open; the views start over.
    void OpenFile(const std::string& path);

    CBackgroundPatterns m_patterns;
    std::unique_ptr<QTemporaryDir> m_settingsDir;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<CQtDocumentUi> m_ui;
    CVantelDoc m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFileDropFilter> m_dropFilter;
};

}  // namespace lumora
