/*
 * Ranks processes by comparing two samples of /proc. read() makes sure that a recent earlier
 * sample exists, takes a new one and formats both lists from it. sample() replaces the stored
 * table, against which the next sample computes its shares. As the table and its time carry over
 * between calls, a caller that returns every two seconds does not wait.
 */
#include "platform/ProcessRanking.h"

#include "platform/Clock.h"
#include "platform/KernelFiles.h"

#include <thread>
#include <unistd.h>

namespace pelorin {

namespace {

constexpr double shortestSpan = 0.3;
constexpr double longestSpan = 5;
constexpr qsizetype listLength = 20;
constexpr qsizetype kernelNameLength = 15;

} // namespace

ProcessRanking::Lists ProcessRanking::read()
{
    if (!m_sampledAt || monotonicSeconds() - *m_sampledAt > longestSpan)
        sample();
    // Waits only for the rest of the shortest span: 0.1 s after the last sample it sleeps 0.2 s,
    // and 2 s after it the duration is negative and the call returns at once.
    std::this_thread::sleep_for(std::chrono::duration<double>(*m_sampledAt + shortestSpan - monotonicSeconds()));
    sample();
    return {list(&Process::percent), list(&Process::residentKibibytes)};
}

void ProcessRanking::sample()
{
    const double now = monotonicSeconds();
    // On the very first sample the shares mean nothing, as there is no earlier time; read()
    // samples again before it lists them. At 100 ticks a second, 0.3 s are 30 ticks, so a process
    // that used 15 shows 50%.
    const double elapsedTicks = (now - m_sampledAt.value_or(0)) * double(sysconf(_SC_CLK_TCK));
    QHash<int, Process> processes;
    for (const QString& folder : KernelFiles::entries(m_proc, "[1-9]*")) {
        auto process = readProcess(folder.section('/', -1).toInt());
        if (!process)
            continue;
        // An identifier may have passed to a new process.
        const Process earlier = m_processes.value(process->pid);
        const quint64 ticksBefore = earlier.startTime == process->startTime ? earlier.ticks : 0;
        // The minimum keeps the unsigned difference from wrapping should the count have gone down.
        process->percent = double(process->ticks - std::min(ticksBefore, process->ticks)) / elapsedTicks * 100;
        processes.insert(process->pid, *process);
    }
    m_processes = std::move(processes);
    m_sampledAt = now;
}

std::optional<ProcessRanking::Process> ProcessRanking::readProcess(int pid) const
{
    // The name may hold parentheses of its own; nothing after it does.
    const QByteArray stat = KernelFiles::contents(m_proc + QString::number(pid) + "/stat");
    const qsizetype nameStart = stat.indexOf('(') + 1;
    const qsizetype nameEnd = stat.lastIndexOf(')');
    // Positions count from the process state, the first field after the name, as 0.
    enum Field { userTicks = 11, systemTicks = 12, startTime = 19, residentPages = 21 };
    const QByteArrayList fields = stat.mid(nameEnd + 2).split(' ');
    // Empty contents give a start of 0 and an end of -1, and the process is skipped.
    if (nameEnd < nameStart || fields.size() <= residentPages)
        return std::nullopt;
    return Process{pid, stat.mid(nameStart, nameEnd - nameStart), fields[startTime].toULongLong(),
                   fields[userTicks].toULongLong() + fields[systemTicks].toULongLong(),
                   fields[residentPages].toDouble() * getpagesize() / 1024};
}

QString ProcessRanking::list(double Process::* figure) const
{
    QList<Process> processes = m_processes.values();
    // Ties go to the larger memory and then the higher identifier, so the order does not depend on
    // the hash.
    std::ranges::sort(processes, std::greater(), [figure](const Process& process) {
        return std::tuple(process.*figure, process.residentKibibytes, process.pid);
    });
    QString text;
    for (const Process& process : processes.mid(0, listLength))
        text += QString::asprintf("%7d %9.1f ", process.pid, process.*figure) + fullName(process) + '\n';
    return text;
}

QString ProcessRanking::fullName(const Process& process) const
{
    QByteArray bytes = process.name;
    if (bytes.size() == kernelNameLength) {
        // The kernel cuts names to 15 bytes, so one of that length may be incomplete. data() is
        // taken up to the first zero byte, which leaves only the first argument.
        const QByteArray program = KernelFiles::contents(m_proc + QString::number(process.pid) + "/cmdline").data();
        const QByteArray uncut = program.mid(program.lastIndexOf('/') + 1, NAME_MAX);
        // A program can rewrite its arguments, so the longer name counts only if it continues the
        // short one.
        if (uncut.startsWith(bytes))
            bytes = uncut;
    }
    // A process chooses its own name, and must not be able to add a line with it. Its spaces are part of it.
    QString name = QString::fromUtf8(bytes);
    for (QChar& character : name) {
        if (character.isSpace())
            character = ' ';
        else if (!character.isPrint() && !character.isSurrogate())
            character = '?';
    }
    return name.trimmed().isEmpty() ? "?" : name;
}

} // namespace pelorin
