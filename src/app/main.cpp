#include "app/AppDelegate.h"
#include "app/AutomationActions.h"
#include "app/CommandLine.h"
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

// Where "action" stands: first, or after "-demo", which may come before it as well as after it.
int actionIndex(int argc, char** argv)
{
    int index = 1;
    while (index < argc && QByteArrayView(argv[index]) == "-demo")
        ++index;
    return index < argc && QByteArrayView(argv[index]) == "action" ? index : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    limitAllocatorArenas();
    QCoreApplication::setApplicationName("Pelorin");
    const QByteArrayView first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h")
        return std::fputs(qUtf8Printable(helpText(pelorinManual())), stdout) < 0;
    if (first == "--version")
        return std::fputs(qUtf8Printable("Pelorin " + versionText() + '\n'), stdout) < 0;
    try {
        const int action = actionIndex(argc, argv);
        if (!action)
            runApplication(argc, argv);
        const QCoreApplication application(argc, argv);
        runAction(QCoreApplication::arguments().mid(action + 1));
    } catch (const Error& error) {
        std::fputs(qUtf8Printable(error.errorDescription() + '\n'), stderr);
        exitProcess(1);
    }
}
