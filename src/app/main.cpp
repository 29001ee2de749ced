/*
 * Sorts the command line into its kinds and takes one of two paths: the graphical application, or
 * a single action without any window. Help, version and refused arguments are answered before a Qt
 * application object exists. An Error thrown on either path is caught in main(), printed and
 * turned into exit status 1.
 */
#include "app/AppDelegate.h"
#include "app/AutomationActions.h"
#include "app/CommandLine.h"
#include "app/menu-bar/StatusBarController.h"
#include "core/Arguments.h"
#include "kit/Theme.h"
#include "platform/AllocatorArenas.h"
#include "platform/Bundle.h"
#include "platform/Error.h"
#include "platform/GraphicalSession.h"
#include "platform/MainThread.h"

#include <QApplication>

#include <csignal>

using namespace pelorin;

namespace {

[[noreturn]] void runApplication(int& argc, char** argv)
{
    // Checked before QApplication is made, because its constructor ends the process with a message
    // of its own if no display can be reached.
    if (const auto missing = missingDisplay()) {
        writeText(stderr, "pelorin: Pelorin needs a graphical session, but " + *missing +
                              ". “pelorin action” works without one.\n");
        exitProcess(1);
    }
    // Has to come before QApplication, which picks its platform plugin while it is constructed.
    preferX11();
    const QApplication application(argc, argv);
    QApplication::setDesktopFileName(Bundle::identifier);
    const QStringList arguments = QApplication::arguments().mid(1);
    // The arguments are passed along with the check. If this isn't the sole instance, the process
    // ends here with status 0, before the theme and the delegate are set up.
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
    // With the signal ignored, writing to a pipe whose reader has gone fails with an error instead
    // of killing the process, so the help and version branches can return 1.
    std::signal(SIGPIPE, SIG_IGN);
    limitAllocatorArenas();
    QCoreApplication::setApplicationName("Pelorin");
    const QStringList arguments = programArguments(argc, argv);
    // Each status item contributes its own panel option, so a new kind in allStatusItemKinds is
    // accepted here without a further change.
    QStringList flags{"--quick-lookup"};
    for (const StatusItemKind kind : allStatusItemKinds)
        flags.append(panelOption(kind));
    const ArgumentsReading reading =
        readArguments(arguments, {.program = "pelorin", .flags = flags, .takesLinks = true, .command = "action"});
    // commandArguments is the index at which the words after the command begin; it matters only
    // for the command kind.
    const QStringList actionArguments = arguments.mid(reading.commandArguments);
    switch (reading.kind) {
    case ArgumentsReading::Kind::help: return writeText(stdout, helpText(pelorinManual())) ? 0 : 1;
    case ArgumentsReading::Kind::version: return writeText(stdout, "Pelorin " + versionText() + '\n') ? 0 : 1;
    case ArgumentsReading::Kind::refused: writeText(stderr, reading.message); return refusedArgumentsStatus;
    case ArgumentsReading::Kind::command:
        // Mistyped actions are turned down here, with the status used for refused arguments, so
        // runAction() below gets only arguments that passed this check.
        if (const auto refusal = actionRefusal(actionArguments)) {
            writeText(stderr, *refusal);
            return refusedArgumentsStatus;
        }
        break;
    case ArgumentsReading::Kind::run: break;
    }
    try {
        if (reading.kind == ArgumentsReading::Kind::run)
            runApplication(argc, argv);
        // An action needs no display, so the core application is enough and the check in
        // runApplication() isn't made.
        const QCoreApplication application(argc, argv);
        runAction(actionArguments);
    } catch (const Error& error) {
        std::fputs(qUtf8Printable(error.errorDescription() + '\n'), stderr);
        exitProcess(1);
    }
}
