#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "platform/ScratchDir.h"

// A signal that asks the program to end must quit it cleanly: its exit code
// says which signal, and the private settings folder it made in the
// temporary directory is gone.
TEST(SignalTest, TermIntAndHupQuitCleanly)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ScratchDir tmp;
        ScratchDir runtime;
        const QDir tmpDir(QString::fromStdString(tmp.Root().string()));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmpDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.Root().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(LUMORA_BIN_DIR "/lumora"), {});
        ASSERT_TRUE(process.waitForStarted(10000));
        // The settings folder appears once the application object exists.
        for (int wait = 0; wait < 300 && tmpDir.isEmpty(); ++wait)
            QThread::msleep(50);
        ASSERT_FALSE(tmpDir.isEmpty()) << "the program made no settings folder";
        QThread::msleep(200);
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "quit, not killed";
        EXPECT_EQ(process.exitCode(), 128 + signal);
        EXPECT_TRUE(tmpDir.isEmpty()) << tmpDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    }
}
