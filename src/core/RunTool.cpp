/*
 * Runs a program on a worker thread and collects its output. The wait has no time limit, so a tool
 * that does not end keeps its worker busy and its caller waiting.
 */
#include "core/RunTool.h"

#include "platform/WorkerPool.h"

#include <QProcess>

namespace pelorin {

Task<QString> runTool(QString path, QStringList arguments)
{
    return WorkerPool::shared().run([path, arguments] {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.setInputChannelMode(QProcess::ForwardedInputChannel);
        tool.start(path, arguments, QIODevice::ReadOnly);
        return tool.waitForFinished(-1) ? QString::fromUtf8(tool.readAll()) : QString();
    });
}

} // namespace pelorin
