#include "core/Arguments.h"
#include "core/SharedSuite.h"
#include "kit/Theme.h"
#include "platform/Bundle.h"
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
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setApplicationName("PelorinWidget");
    const QStringList arguments = programArguments(argc, argv);
    const ArgumentsReading reading = readArguments(arguments, {.program = "pelorin-widget"});
    switch (reading.kind) {
    case ArgumentsReading::Kind::help: return std::fputs(qUtf8Printable(helpText(widgetManual())), stdout) < 0;
    case ArgumentsReading::Kind::version:
        return std::fputs(qUtf8Printable(
                              QString("Pelorin Widget %1 (%2)\n").arg(Bundle::shortVersion(), Bundle::buildNumber())),
                          stdout) < 0;
    case ArgumentsReading::Kind::refused:
        std::fputs(qUtf8Printable(reading.message), stderr);
        return refusedArgumentsStatus;
    case ArgumentsReading::Kind::run:
    case ArgumentsReading::Kind::command: break;
    }
    preferX11();
    const QApplication application(argc, argv);
    Theme::install();
    onTerminationSignal(qApp, [] { QApplication::exit(); });

    WidgetHost host;
    host.show();
    // The widget has no place for a notice of its own.
    for (const QString& problem : settingsProblems())
        NotificationCenter::shared().post({"Pelorin Widget", problem}, {});
    const int status = QApplication::exec();
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
    exitProcess(status);
}
