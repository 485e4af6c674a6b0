/*
 * Tests the about box and the home-page address. The dialog must show its title, a version label
 * ending in the build's pointer width in bits, and exactly two buttons. Its home-page button must
 * hand the desktop the configured address with a `ver` query added, and the box must stay open
 * afterwards. UrlRecorder registers itself as the desktop's handler for one scheme, so opened
 * addresses are recorded and nothing is launched. ScopedEnv points the home-page setting at a test
 * value and puts the earlier environment back when the test ends.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

#include "AppTestSupport.h"
#include "app/CAboutDlg.h"

using namespace lumora;

namespace {

// Catches the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QString& scheme) : m_scheme(scheme)
    {
        // Qt calls the handler slot by its name, so Open must stay a public slot with this exact
        // name that takes a QUrl.
        QDesktopServices::setUrlHandler(m_scheme, this, "Open");
    }
    // Unregistering here stops a later test from calling into a recorder that has already been
    // destroyed.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    QString m_scheme;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // m_had is read separately because qgetenv gives an empty array both for an unset variable and
    // for one set to empty.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

}  // namespace

TEST(AboutDlgTest, ShowsNameVersionAndBuildWidth)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン情報"));
    // The number is sizeof(void*) * 8, so a 64-bit build shows 64 and a 32-bit build shows 32.
    EXPECT_EQ(dialog.VersionLabel()->text(), QStringLiteral("Version 1.0.1.1 %1ビット版").arg(sizeof(void*) * 8));
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_EQ(buttons, QStringList({"OK", "ホームページ"}));
}

TEST(AboutDlgTest, HomePageButtonOpensThePageAndTheBoxStaysOpen)
{
    ScopedEnv env("LUMORA_HOME_PAGE_URL", "https://example.test/lumora/");
    UrlRecorder recorder(QStringLiteral("https"));
    CVantelApp app;
    CAboutDlg dialog;
    // The dialog only emits HomePageRequested, and the application opens the page, so the test
    // makes that connection itself.
    QObject::connect(&dialog, &CAboutDlg::HomePageRequested, &app, &CVantelApp::OnHomePage);
    dialog.show();
    dialog.HomePageButton()->click();
    EXPECT_EQ(recorder.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.test/lumora/?ver=1.0.1.1"))}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(HomePageTest, TheAddressIsTheSettingWithTheVersion)
{
    {
        // An empty setting falls back to the address compiled in for tests.
        ScopedEnv env("LUMORA_HOME_PAGE_URL", "");
        const QUrl address = CVantelApp::HomePageAddress();
        EXPECT_EQ(address.toString(), QStringLiteral(LUMORA_HOME_PAGE_URL_FOR_TEST "?ver=1.0.1.1"));
    }
    ScopedEnv env("LUMORA_HOME_PAGE_URL", "http://localhost:8000/tool");
    EXPECT_EQ(CVantelApp::HomePageAddress().toString(), QStringLiteral("http://localhost:8000/tool?ver=1.0.1.1"));
}

TEST_F(AppTest, AboutCommandShowsTheBoxModallyAndItsButtonReachesTheHomePage)
{
    ScopedEnv env("LUMORA_HOME_PAGE_URL", "https://example.test/lumora/");
    UrlRecorder recorder(QStringLiteral("https"));
    ASSERT_TRUE(Start());
    // WithModal's timer handles the box while the about command blocks in its modal loop; accept()
    // ends that loop so OnCommand can return.
    WithModal(
        [](QWidget* modal) {
            auto* about = qobject_cast<CAboutDlg*>(modal);
            ASSERT_NE(about, nullptr);
            about->HomePageButton()->click();
            about->accept();
        },
        [&] { Frame().OnCommand(ID_APP_ABOUT); });
    EXPECT_EQ(recorder.opened.size(), 1);

    // The separate home-page command opens the same address without showing the box.
    Frame().OnCommand(ID_HOME_PAGE);
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[1], QUrl(QStringLiteral("https://example.test/lumora/?ver=1.0.1.1")));
}

#include "AboutTest.moc"
