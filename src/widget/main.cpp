#include "core/SharedSuite.h"
#include "kit/Theme.h"
#include "platform/MainThread.h"
#include "platform/Termination.h"
#include "widget/WidgetHost.h"

#include <QApplication>

#include <csignal>

using namespace pelorin;

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setApplicationName("PelorinWidget");
    preferX11();
    const QApplication application(argc, argv);
    Theme::install();
    onTerminationSignal(qApp, [] { QApplication::exit(); });

    WidgetHost host;
    host.show();
    const int status = QApplication::exec();
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
    exitProcess(status);
}
