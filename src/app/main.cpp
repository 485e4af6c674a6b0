/*
 * Checks for a display before QApplication is constructed, printing one line and failing when
 * there is none, then installs signal quitting, starts the application and runs the event loop.
 */
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "app/CQuitOnSignals.h"
#include "app/CVantelApp.h"
#include "app/DisplayCheck.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    if (const auto message = lumora::NoDisplayMessage(arguments, [](const char* name) { return std::getenv(name); })) {
        std::fprintf(stderr, "%s\n", message->c_str());
        return EXIT_FAILURE;
    }
    QApplication qtApp(argc, argv);
    // Declared after qtApp, because its socket notifier needs the application, and before app, so
    // it is destroyed after app.
    const lumora::CQuitOnSignals quitOnSignals;
    lumora::CVantelApp app;
    // Qt's list, not argv, because QApplication takes out its own switches such as -platform.
    if (!app.InitInstance(QApplication::arguments()))
        return EXIT_FAILURE;
    return QApplication::exec();
}
