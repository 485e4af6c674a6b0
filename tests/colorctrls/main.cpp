#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform cannot grab the mouse and says so at every grab;
// Qt still routes the grab within the application, which the tests check.
void QuietGrabWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.contains(QLatin1String("does not support grabbing the mouse")) && g_previousHandler)
        g_previousHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv)
{
    // Widget tests run without a display, also when ctest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(QuietGrabWarning);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
