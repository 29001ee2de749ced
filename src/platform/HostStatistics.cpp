/*
 * Turns the text of kernel files below a root folder into numbers. Each query reads its file anew
 * and keeps no earlier values, so a rate has to come from two readings of the counters. Text that
 * is absent or can't be understood gives an empty result, or zero for a part that the rest can do
 * without.
 */
#include "platform/HostStatistics.h"

#include "platform/KernelFiles.h"

namespace pelorin {

namespace {

constexpr int kibibyte = 1024;

// From a line such as "some avg10=12.50 avg60=1.00 avg300=0.20 total=8913".
std::optional<double> tenSecondAverage(const QByteArray& pressure, const QByteArray& tasks)
{
    // The newline put in front lets the first line match too, and makes the index found that of
    // the line's start in the unprefixed text. For "some" at 0, the number starts at 0 + 4 + 7 =
    // 11.
    const qsizetype line = ('\n' + pressure).indexOf('\n' + tasks + " avg10=");
    if (line < 0)
        return std::nullopt;
    bool isNumber = false;
    const double percent = pressure.mid(line + tasks.size() + 7).split(' ').first().trimmed().toDouble(&isNumber);
    return isNumber ? std::optional(percent) : std::nullopt;
}

} // namespace

// The compressed disks are listed once, here; their sizes are read with each call of memory().
HostStatistics::HostStatistics(const QString& root)
    : m_proc(root + "/proc/"), m_compressedDisks(KernelFiles::entries(root + "/sys/block", "zram*"))
{
}

QByteArray HostStatistics::read(const char* name) const
{
    return KernelFiles::contents(m_proc + name);
}

QList<ProcessorTicks> HostStatistics::processorTicks() const
{
    const QByteArray stat = read("stat");
    QList<ProcessorTicks> processors;
    // The first line is the sum of the others.
    for (qsizetype line = 0; (line = stat.indexOf("\ncpu", line) + 1) > 0;) {
        // The search ends where indexOf() gives -1, which the added 1 turns into 0. Skipping "cpu"
        // and the processor's number leaves the cursor at the counters.
        char* cursor = nullptr;
        std::strtoul(stat.constData() + line + 3, &cursor, 10);
        std::array<quint32, 8> counters{};
        for (quint32& counter : counters)
            counter = quint32(std::strtoull(cursor, &cursor, 10));
        const auto [user, nice, system, idle, waiting, interrupts, softInterrupts, stolen] = counters;
        processors.append({user, system + interrupts + softInterrupts, idle + waiting, nice, stolen});
    }
    return processors;
}

std::optional<MemoryStatistics> HostStatistics::memory() const
{
    const QByteArray info = read("meminfo");
    const auto bytes = [&](const char* name) { return double(KernelFiles::field(info, name).value_or(0)) * kibibyte; };
    MemoryStatistics memory{.total = bytes("MemTotal:"), .available = bytes("MemAvailable:")};
    if (memory.total <= 0)
        return std::nullopt;

    double compressed = bytes("Zswap:");
    for (const QString& disk : m_compressedDisks)
        compressed += KernelFiles::text(disk + "/mm_stat").section(' ', 2, 2, QString::SectionSkipEmpty).toDouble();

    // Compressed, programs and wired always add up to used, hence the limits. With 16 GB total, 10
    // available, 1 compressed and 4 of programs, used is 6 and wired 1.
    const double used = std::max(memory.total - memory.available, 0.0);
    memory.compressed = std::min(compressed, used);
    const double programs = std::min(bytes("AnonPages:") + bytes("Shmem:"), used - memory.compressed);
    memory.purgeable = bytes("SReclaimable:");
    memory.internal = programs + memory.purgeable;
    // The kernel counts shared memory as cached, but here it is already among the programs.
    memory.external = std::max(bytes("Buffers:") + bytes("Cached:") - bytes("Shmem:"), 0.0);
    memory.wired = used - memory.compressed - programs;
    memory.swapTotal = bytes("SwapTotal:");
    memory.swapUsed = memory.swapTotal - bytes("SwapFree:");
    return memory;
}

std::optional<MemoryStalls> HostStatistics::memoryStalls() const
{
    const QByteArray pressure = read("pressure/memory");
    const auto some = tenSecondAverage(pressure, "some");
    if (!some)
        return std::nullopt;
    return MemoryStalls{*some, tenSecondAverage(pressure, "full").value_or(0)};
}

std::optional<PagingCounts> HostStatistics::paging() const
{
    const QByteArray counters = read("vmstat");
    const auto ins = KernelFiles::field(counters, "pgpgin ");
    const auto outs = KernelFiles::field(counters, "pgpgout ");
    if (!ins || !outs)
        return std::nullopt;
    return PagingCounts{quint64(*ins) * kibibyte, quint64(*outs) * kibibyte};
}

QList<double> HostStatistics::loadAverage() const
{
    const QByteArrayList fields = read("loadavg").split(' ');
    // An unreadable file splits into one empty field and so gives an empty list.
    if (fields.size() < 3)
        return {};
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble()};
}

} // namespace pelorin
