/*
 * Starts the widget: it reads the arguments, answers help and version requests at once, and
 * otherwise opens the window and runs the event loop. The steps before QApplication need no
 * display, and the settings are synchronized after the loop has ended.
 */
#include "core/Arguments.h"
#include "core/SharedSuite.h"
#include "kit/Theme.h"
#include "platform/Bundle.h"
#include "platform/GraphicalSession.h"
#include "platform/MainThread.h"
#include "platform/Notifications.h"
#include "platform/Termination.h"
#include "widget/CommandLine.h"
#include "widget/WidgetHost.h"

#include <QApplication>

#include <csignal>

using namespace pelorin;

int main(int argc, char** argv)
{
    // Writing to a closed pipe then fails with an error instead of killing the process, and the
    // exit status can report it.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setApplicationName("PelorinWidget");
    const QStringList arguments = programArguments(argc, argv);
    const ArgumentsReading reading = readArguments(arguments, {.program = "pelorin-widget"});
    // Handled before the display check, so --help and --version work without a graphical session.
    switch (reading.kind) {
    case ArgumentsReading::Kind::help: return writeText(stdout, helpText(widgetManual())) ? 0 : 1;
    case ArgumentsReading::Kind::version:
        return writeText(stdout, QString("Pelorin Widget %1 (%2)\n").arg(Bundle::shortVersion(), Bundle::buildNumber()))
                   ? 0
                   : 1;
    case ArgumentsReading::Kind::refused: writeText(stderr, reading.message); return refusedArgumentsStatus;
    case ArgumentsReading::Kind::run:
    case ArgumentsReading::Kind::command: break;
    }
    // Checked here because Qt aborts the process when it cannot connect to a display. The text in
    // missing completes the sentence.
    if (const auto missing = missingDisplay()) {
        writeText(stderr, "pelorin-widget: Pelorin Widget needs a graphical session, but " + *missing + ".\n");
        return 1;
    }
    // Has to come before QApplication, whose constructor chooses the platform plugin.
    preferX11();
    const QApplication application(argc, argv);
    Theme::install();
    // Ends the event loop instead of the process, so the synchronizing below still takes place.
    onTerminationSignal(qApp, [] { QApplication::exit(); });

    WidgetHost host;
    host.show();
    // The widget has no place for a notice of its own.
    const auto notify = [](const QString& problem) {
        NotificationCenter::shared().post({"Pelorin Widget", problem}, {});
    };
    // Problems met so far are posted first; those found later arrive through the callback.
    for (const QString& problem : settingsProblems())
        notify(problem);
    onLaterSettingsProblem(qApp, notify);
    const int status = QApplication::exec();
    // Both stores are synchronized before exitProcess() ends the program.
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
    exitProcess(status);
}
