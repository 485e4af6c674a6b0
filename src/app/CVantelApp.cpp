/*
 * Builds and runs the application object. The constructor takes the given document UI or makes the
 * Qt one, binds the document to it, points user settings at a folder of this run, installs a
 * translator and sets the window icon and desktop name. InitInstance then makes the main frame for
 * a fresh document, opens a command-line file if one is named, installs the drop filter and shows
 * the frame. Each command hands its path or choice to the document and restarts the frame's views
 * through OnInitialUpdate only when the document reports a new or replaced document.
 */
#include "CVantelApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include "AppInfo.h"
#include "CAboutDlg.h"
#include "CFileDropFilter.h"
#include "CIconPainter.h"
#include "CMainFrame.h"

#ifndef LUMORA_HOME_PAGE_URL
#error "the build defines LUMORA_HOME_PAGE_URL"
#endif
#ifndef LUMORA_APP_ID
#error "the build defines LUMORA_APP_ID"
#endif

namespace lumora {

// m_doc is built from *m_ui, so m_ui must be declared before m_doc, as it is; a null argument
// falls back to the Qt UI.
CVantelApp::CVantelApp(std::unique_ptr<CQtDocumentUi> ui, UiLanguage language)
    : m_ui(ui ? std::move(ui) : std::make_unique<CQtDocumentUi>()), m_doc(*m_ui)
{
    KeepSettingsForThisRun();
    LoadTranslations(language);
    QApplication::setWindowIcon(CIconPainter::AppIcon());
    // Desktops find the installed entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMORA_APP_ID));
}

CVantelApp::~CVantelApp()
{
    // The UI's frame pointer is cleared first so it never points at the frame destroyed below; the
    // drop filter, built on the frame, goes before it.
    m_ui->SetFrame(nullptr);
    m_dropFilter.reset();
    m_frame.reset();
    // A translator that failed to load was never installed and leaves m_translator null.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void CVantelApp::KeepSettingsForThisRun()
{
    m_settingsDir = std::make_unique<QTemporaryDir>();
    // Without a valid temporary folder, Qt's usual settings paths stay in use.
    if (!m_settingsDir->isValid())
        return;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_settingsDir->path());
}

void CVantelApp::LoadTranslations(UiLanguage language)
{
    auto translator = std::make_unique<QTranslator>();
    // English loads the embedded catalogue; Japanese loads Qt's own qtbase catalogue for ja_JP
    // from Qt's translations folder.
    const bool loaded =
        language == UiLanguage::English
            ? translator->load(QStringLiteral(":/i18n/lumora_en.qm"))
            : translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
    }
}

bool CVantelApp::InitInstance(const QStringList& arguments)
{
    // The views are made for a document that already has its history.
    m_doc.OnNewDocument();
    // The UI gets the frame at once so dialogs shown while opening the command-line file have an
    // owner.
    m_frame = std::make_unique<CMainFrame>(*this, m_doc, m_patterns);
    m_ui->SetFrame(m_frame.get());
    const QString file = CommandLineFile(arguments);
    if (!file.isEmpty()) {
        // A relative name is made absolute and encoded as a local file name, as a dropped file is.
        const std::string path = QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString();
        // A failed open returns before the frame is updated or shown.
        if (!m_doc.OnOpenDocument(path))
            return false;
    }
    m_frame->OnInitialUpdate();
    m_dropFilter = std::make_unique<CFileDropFilter>(*m_frame, [this](const QString& file) { OnDropFile(file); });
    m_frame->showMaximized();
    return true;
}

QString CVantelApp::CommandLineFile(const QStringList& arguments)
{
    bool switches = true;
    // Index 0 is the program. For {"lumora", "-x", "--", "-a"} the result is "-a"; for {"lumora",
    // "-x"} it is empty.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (switches && argument == QStringLiteral("--"))
            switches = false;
        else if (!switches || !argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return QString();
}

// ---- Commands ----

void CVantelApp::OnFileNew()
{
    if (m_doc.OnFileNew())
        m_frame->OnInitialUpdate();
}

void CVantelApp::OnFileOpen()
{
    if (const std::optional<std::string> path = m_ui->AskOpenFileName())
        OpenFile(*path);
}

void CVantelApp::OnFileImport()
{
    const std::optional<std::string> path = m_ui->AskImportFileName();
    // An import into the current document keeps the views; only a new document restarts them.
    if (path && m_doc.ImportFile(*path) == CVantelDoc::ImportOutcome::NewDocument)
        m_frame->OnInitialUpdate();
}

void CVantelApp::OnDropFile(const QString& file)
{
    if (m_doc.OpenDroppedFile(QFile::encodeName(file).toStdString()))
        m_frame->OnInitialUpdate();
}

void CVantelApp::OpenFile(const std::string& path)
{
    if (m_doc.OpenDocumentFile(path))
        m_frame->OnInitialUpdate();
}

void CVantelApp::OnAppAbout()
{
    // The connection ends with the dialog, which lives only until exec returns.
    CAboutDlg dialog(m_frame.get());
    connect(&dialog, &CAboutDlg::HomePageRequested, this, &CVantelApp::OnHomePage);
    dialog.exec();
}

void CVantelApp::OnHomePage()
{
    QDesktopServices::openUrl(HomePageAddress());
}

QUrl CVantelApp::HomePageAddress()
{
    // A non-empty environment value wins over the build's; for a base B the result is B?ver=
    // followed by APP_VERSION.
    QString base = qEnvironmentVariable("LUMORA_HOME_PAGE_URL");
    if (base.isEmpty())
        base = QStringLiteral(LUMORA_HOME_PAGE_URL);
    return QUrl(base + QStringLiteral("?ver=") + QString::fromUtf8(APP_VERSION));
}

}  // namespace lumora
