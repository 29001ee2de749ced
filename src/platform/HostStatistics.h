#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

// Counters that wrap.
struct ProcessorTicks {
    quint32 user = 0;
    quint32 system = 0;
    quint32 idle = 0;
    quint32 nice = 0;
    // What the hypervisor gave to other machines while this one had work: no time of ours, and no idle time either.
    quint32 stolen = 0;
};

// In bytes. What is in use adds up to the "used" of free(1).
struct MemoryStatistics {
    double total = 0;
    double available = 0;
    // What has no file behind it, and the part of that which the kernel drops on demand.
    double internal = 0;
    double purgeable = 0;
    // The cache of files.
    double external = 0;
    // What the kernel keeps for itself.
    double wired = 0;
    double compressed = 0;
    double swapTotal = 0;
    double swapUsed = 0;
};

// The kernel's pressure stall information: the percentage of the last ten seconds in which some tasks, or all tasks
// that had work, waited for memory.
struct MemoryStalls {
    double some = 0;
    double full = 0;
};

// Bytes since the machine started.
struct PagingCounts {
    quint64 ins = 0;
    quint64 outs = 0;
};

// The kernel's counters of processors and memory, below a root folder that holds "proc" and "sys".
class HostStatistics {
public:
    explicit HostStatistics(const QString& root = {});

    // One for each processor that is online; empty when they cannot be read.
    QList<ProcessorTicks> processorTicks() const;
    std::optional<MemoryStatistics> memory() const;
    // Absent where the kernel does not count stalls.
    std::optional<MemoryStalls> memoryStalls() const;
    std::optional<PagingCounts> paging() const;
    QList<double> loadAverage() const;

private:
    QByteArray read(const char* name) const;

    QString m_proc;
    QStringList m_compressedDisks;
};

} // namespace pelorin
