#pragma once

#include <QHash>
#include <QString>

namespace pelorin {

// Lists the greediest processes in the columns of ps(1): identifier, figure and name, one process a line.
// The processor share is that since the previous reading, where ps gives an average over the process's life.
// It blocks, and is for one thread at a time.
class ProcessRanking {
public:
    struct Lists {
        // In percent of one processor.
        QString byProcessor;
        // In resident kibibytes.
        QString byMemory;
    };

    explicit ProcessRanking(const QString& root = {}) : m_proc(root + "/proc/") {}

    // Without a recent reading to compare with, it watches the processes for a moment.
    Lists read();

private:
    struct Process {
        int pid = 0;
        QByteArray name;
        quint64 startTime = 0;
        quint64 ticks = 0;
        double residentKibibytes = 0;
        double percent = 0;
    };

    void sample();
    std::optional<Process> readProcess(int pid) const;
    QString list(double Process::* figure) const;
    QString fullName(const Process&) const;

    QString m_proc;
    QHash<int, Process> m_processes;
    std::optional<double> m_sampledAt;
};

} // namespace pelorin
