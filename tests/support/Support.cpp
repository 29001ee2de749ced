/*
 * Gives the tests their event loop, shell commands and background processes. Waiting keeps the
 * event loop running, so queued callbacks go on while a test stands still.
 */
#include "support/Support.h"

#include <QTest>

namespace pelorin {

bool waitUntil(const std::function<bool()>& condition, double timeout)
{
    return QTest::qWaitFor(condition, int(timeout * 1000));
}

void settle()
{
    // What one round handles may queue more events or deferred deletions, so a single round is not
    // enough.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString shell(const QString& command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("bash", {"-c", command});
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 120)) << command;
    const QString output = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << command << '\n' << output;
    return output;
}

bool withoutPingSockets(const QString& filter)
{
    if (qEnvironmentVariableIsSet("WITHOUT_ICMP"))
        return true;
    const QString output =
        shell("WITHOUT_ICMP=1 unshare --user --map-current-user --net env QT_QPA_PLATFORM=offscreen " +
              QCoreApplication::applicationFilePath() + " --gtest_filter=" + filter);
    // A run with failures can print both marks, so the first alone does not prove success.
    EXPECT_TRUE(output.contains("[  PASSED  ] ")) << output;
    EXPECT_FALSE(output.contains("[  FAILED  ] ")) << output;
    return false;
}

Background::Background(const QString& command)
{
    // With exec the command takes the shell's place, so the kill in the destructor hits the
    // command itself.
    process.start("bash", {"-c", "exec " + command});
    EXPECT_TRUE(process.waitForStarted()) << command;
}

Background::~Background()
{
    process.kill();
    process.waitForFinished();
}

} // namespace pelorin
