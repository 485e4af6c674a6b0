/*
 * Checks how the program starts with a file named on the command line, which argument is taken as
 * that file, and that the binary fails with one line on standard error when no display is
 * available. Start() takes the argument list and returns false when the start ends early, with the
 * reason left in the fake UI's warnings and warningDetails. NamedProjectTest first saves a radial
 * project with one app and then starts a second app on it.
 */
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "AppTestSupport.h"

using namespace lumora;

TEST_F(AppTest, ANamedFileThatIsNoProjectEndsTheStart)
{
    // A file that is not a project ends the start with a single warning.
    EXPECT_FALSE(Start({"lumora", QString::fromStdString(m_dir.Path("picture.png"))}));
    EXPECT_EQ(Ui().warnings, std::vector<std::string>({kMsgNotAProject}));
}

TEST_F(AppTest, ANamedProjectThatCannotBeReadEndsTheStart)
{
    // The content "abc" is not a readable project, so the warning detail names the path followed
    // by the reason.
    WriteAll(m_dir.Path("broken.vantelproj"), "abc");
    EXPECT_FALSE(Start({"lumora", QString::fromStdString(m_dir.Path("broken.vantelproj"))}));
    EXPECT_EQ(Ui().warnings, std::vector<std::string>({kMsgOpenFailed}));
    EXPECT_EQ(Ui().warningDetails,
              std::vector<std::string>({m_dir.Path("broken.vantelproj") + ": " + kReasonNotAProjectFile}));
}

class NamedProjectTest : public AppTest {
protected:
    // A radial project saved as sky.png.vantelproj in the scratch folder.
    std::string MakeProject()
    {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(Start());
        Frame().OnCommand(ID_TYPE_RADIAL);
        const std::string project = SaveAs("sky.png");
        // The app that made the project is dropped, so the test's own Start builds a new one.
        m_app.reset();
        return project;
    }
};

TEST_F(NamedProjectTest, OpensWithItsFileNameAsTitle)
{
    const std::string project = MakeProject();
    ASSERT_TRUE(Start({"lumora", QString::fromStdString(project)}));
    EXPECT_EQ(Caption(), QStringLiteral("sky.png.vantelproj - Lumora"));
    EXPECT_EQ(Doc().CheckedGradientType(), Radial);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Frame().Action(ID_TYPE_RADIAL)->isChecked());
    // A radial project enables the reset commands, as it does after an edit.
    EXPECT_TRUE(Frame().Action(ID_RESET_CENTER)->isEnabled());
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(NamedProjectTest, ARelativeNameIsTakenFromTheWorkingFolder)
{
    MakeProject();
    const QString previous = QDir::currentPath();
    // The working folder is switched so that the relative name resolves inside the scratch folder,
    // and it is restored before the ASSERT so that a failed start does not leave it changed.
    QDir::setCurrent(QString::fromStdString(m_dir.Root().string()));
    // The switch is skipped, and the first plain argument is taken as the file.
    const bool started = Start({"lumora", "-someswitch", "sky.png.vantelproj"});
    QDir::setCurrent(previous);
    ASSERT_TRUE(started);
    // The document keeps the full path, not the relative name given.
    EXPECT_EQ(Doc().GetPathName(), m_dir.Path("sky.png.vantelproj"));
}

TEST(CommandLineFileTest, TheFirstPlainArgumentIsTheFile)
{
    // The first argument is the program name and is skipped, as are arguments that start with a
    // dash; "--" makes the next argument plain even if it starts with a dash; with no plain
    // argument the result is empty.
    const struct {
        QStringList arguments;
        QString file;
    } cases[] = {
        {.arguments = {"lumora"}, .file = ""},
        {.arguments = {"lumora", "a.vantelproj"}, .file = "a.vantelproj"},
        {.arguments = {"lumora", "-x", "a.vantelproj", "b.vantelproj"}, .file = "a.vantelproj"},
        {.arguments = {"lumora", "--", "-a.vantelproj"}, .file = "-a.vantelproj"},
        {.arguments = {"lumora", "-x"}, .file = ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVantelApp::CommandLineFile(c.arguments), c.file) << c.arguments.join(' ').toStdString();
}

TEST(CommandLineTest, WithoutADisplayTheProgramSaysSoAndNamesLumoraRender)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves Qt no display platform to choose.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(LUMORA_BIN_DIR "/lumora"), {});
    // The process must end by itself within 30 seconds.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    EXPECT_TRUE(error.contains(QStringLiteral("lumora-render"))) << error.toStdString();
    // The message must name lumora-render on a single line.
    EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << error.toStdString();
}
