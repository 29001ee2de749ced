/*
 * Turns a comma-separated traffic report into the list of processes that moved bytes in its last
 * sample.
 */
#include "network-status/ProcessTraffic.h"

#include "platform/RunningApplication.h"

namespace pelorin {

std::optional<ProcessLabel> parseProcessLabel(QStringView field)
{
    const qsizetype dot = field.lastIndexOf('.');
    // The last dot counts, so "a.b.42" gives the name "a.b" and pid 42. Without a dot the index is
    // -1 and the slice still starts at 0.
    const QStringView digits = field.sliced(dot + 1);
    bool isNumber = false;
    const qint32 pid = digits.toInt(&isNumber);
    if (dot < 0 || !isNumber || digits != digits.trimmed())
        return std::nullopt;
    return ProcessLabel{field.first(dot).toString(), pid};
}

std::optional<double> parseByteCount(QStringView field)
{
    bool isNumber = false;
    const double count = field.toDouble(&isNumber);
    return isNumber && std::isfinite(count) && field == field.trimmed() ? std::optional(count) : std::nullopt;
}

QList<ProcessTraffic> parseProcessLines(const QString& text)
{
    QList<ProcessTraffic> processes;
    bool hasHeader = false;
    for (const QStringView line : QStringView(text).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u",bytes_in")) {
            hasHeader = true;
            // A header starts a new sample and drops the rows before it. Its own first field is
            // empty, so it fails as a label and is skipped below.
            processes.clear();
        }
        const QList<QStringView> fields = line.split(',');
        const auto label = parseProcessLabel(fields[0]);
        const auto down = parseByteCount(fields.value(1));
        const auto up = parseByteCount(fields.value(2));
        if (!hasHeader || !label || !down || !up || *down + *up <= 0)
            continue;
        const auto application = runningApplication(label->pid);
        processes.append({label->pid, application ? application->name : label->name, *up, *down});
    }
    return processes;
}

} // namespace pelorin
