/*
 * Starts the test run: refuses to go on outside the sandbox, then sets up the mocks, the
 * application and the theme before the tests begin.
 */
#include "kit/Theme.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <gmock/gmock.h>

#include <csignal>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("PELORIN_SANDBOX")) {
        std::fputs("These tests send packets. Run them with ./dev test or ./dev sandbox.\n", stderr);
        return 1;
    }
    // A write to a closed pipe or socket then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    pelorin::Theme::install();
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtDebugMsg || type == QtInfoMsg)
            std::puts(qPrintable(message));
        else
            ADD_FAILURE() << "Qt warned: " << message.toStdString();
    });
    pelorin::exitProcess(RUN_ALL_TESTS());
}
