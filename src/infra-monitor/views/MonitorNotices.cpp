/*
 * Runs imports and exports as coroutines and joins two sources into one notice: a passing one set
 * here, and the engine's storage problem. Both go through update, which prefers the passing one.
 * After a wait, the token from m_life is checked before a member is touched.
 */
#include "infra-monitor/views/MonitorNotices.h"

#include "infra-monitor/MonitorList.h"
#include "infra-monitor/views/MonitorBoard.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QFileInfo>

namespace pelorin {

namespace {

QString monitorsText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " monitor" : " monitors");
}

} // namespace

MonitorNotices::MonitorNotices(InfraMonitor& engine, Clock& clock) : m_engine(engine), m_clock(clock)
{
    observe(
        this, [&engine] { return engine.storageProblem.value(); },
        [this](const std::optional<QString>& problem) {
            // A new problem takes the place of a passing notice; a problem that goes away leaves
            // it alone.
            if (problem)
                m_passing.reset();
            update();
        });
}

Task<> MonitorNotices::importFile(QString path)
{
    if (isImporting)
        co_return;
    const RunToken token = m_life.token();
    isImporting = true;
    showNotice({"Importing monitors from “" + QFileInfo(path).fileName() + "”…", Kind::underWay});
    InfraMonitor& engine = m_engine;
    Notice outcome;
    try {
        const auto [added, skipped] = co_await engine.importFile(path);
        // 3 added and 2 skipped gives "Imported 3 monitors · 2 already here."; none of either
        // gives "Nothing new to import."
        outcome.text = (added > 0 ? "Imported " + monitorsText(added) : "Nothing new to import") +
                       (skipped > 0 ? QString(" · %1 already here.").arg(skipped) : ".");
        // Whatever group was chosen before, the imported monitors are then in view.
        if (!token.isStale())
            GroupFilter::setting.setValue(GroupFilter::all);
    } catch (const Error& error) {
        outcome = {error.errorDescription(), Kind::failed};
    }
    if (token.isStale())
        co_return;
    isImporting = false;
    showNotice(outcome);
}

Task<> MonitorNotices::exportFile(QString path, QByteArray data, qsizetype monitorCount)
{
    const RunToken token = m_life.token();
    const QString name = "“" + QFileInfo(path).fileName() + "”";
    Notice outcome{"Exported " + monitorsText(monitorCount) + " to " + name + '.'};
    try {
        co_await WorkerPool::shared().run([path, data] { writeAtomically(path, data, FileAccess::ownerOnly); });
    } catch (const Error& error) {
        outcome = {name + " couldn't be saved: " + error.errorDescription() + '.', Kind::failed};
    }
    if (!token.isStale())
        showNotice(outcome);
}

void MonitorNotices::showNotice(Notice next)
{
    next.number = ++m_shownCount;
    m_passing = next;
    update();
    // Started for any kind of notice, so that the countdown of an earlier one can't take this one
    // away.
    const RunToken hiding = m_hide.start();
    if (next.kind == Kind::done) {
        m_clock.after(5, hiding, [this] {
            m_passing.reset();
            update();
        });
    }
}

void MonitorNotices::close()
{
    // One close removes one thing: a storage problem beneath a passing notice shows next, and a
    // second close clears it.
    if (!std::exchange(m_passing, std::nullopt))
        m_engine.storageProblem = std::nullopt;
    update();
}

void MonitorNotices::update()
{
    const std::optional<QString> problem = m_engine.storageProblem;
    isShown = m_passing || problem;
    if (isShown)
        notice = m_passing ? *m_passing : Notice{*problem, Kind::failed};
}

} // namespace pelorin
