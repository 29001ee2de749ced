#include "app/AppDelegate.h"
#include "app/AutomationActions.h"
#include "app/CommandLine.h"
#include "app/menu-bar/StatusBarController.h"
#include "core/Arguments.h"
#include "kit/Theme.h"
#include "platform/AllocatorArenas.h"
#include "platform/Bundle.h"
#include "platform/Error.h"
#include "platform/MainThread.h"

#include <QApplication>

#include <csignal>

using namespace pelorin;

namespace {

[[noreturn]] void runApplication(int& argc, char** argv)
{
    preferX11();
    const QApplication application(argc, argv);
    QApplication::setDesktopFileName(Bundle::identifier);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!AppDelegate::ensureSingleInstance(arguments))
        exitProcess(0);

    Theme::install();
    AppDelegate delegate;
    delegate.launch(arguments);
    exitProcess(QApplication::exec());
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    limitAllocatorArenas();
    QCoreApplication::setApplicationName("Pelorin");
    const QStringList arguments = programArguments(argc, argv);
    QStringList flags{"--quick-lookup"};
    for (const StatusItemKind kind : allStatusItemKinds)
        flags.append(panelOption(kind));
    const ArgumentsReading reading =
        readArguments(arguments, {.program = "pelorin", .flags = flags, .takesLinks = true, .command = "action"});
    switch (reading.kind) {
    case ArgumentsReading::Kind::help: return std::fputs(qUtf8Printable(helpText(pelorinManual())), stdout) < 0;
    case ArgumentsReading::Kind::version:
        return std::fputs(qUtf8Printable("Pelorin " + versionText() + '\n'), stdout) < 0;
    case ArgumentsReading::Kind::refused:
        std::fputs(qUtf8Printable(reading.message), stderr);
        return refusedArgumentsStatus;
    case ArgumentsReading::Kind::run:
    case ArgumentsReading::Kind::command: break;
    }
    try {
        if (reading.kind == ArgumentsReading::Kind::run)
            runApplication(argc, argv);
        const QCoreApplication application(argc, argv);
        runAction(arguments.mid(reading.commandArguments));
    } catch (const Error& error) {
        std::fputs(qUtf8Printable(error.errorDescription() + '\n'), stderr);
        exitProcess(1);
    }
}
