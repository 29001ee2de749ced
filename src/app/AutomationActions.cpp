#include "app/AutomationActions.h"

#include "app/ActionTitles.h"
#include "app/CommandLine.h"

#include "core/Arguments.h"
#include "core/Json.h"
#include "core/OutsideText.h"
#include "core/SharedSuite.h"
#include "core/Strings.h"
#include "diagnostics/SpeedHistory.h"
#include "diagnostics/SpeedTestModel.h"
#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/MonitorStore.h"
#include "platform/ApplicationBus.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/MainThread.h"
#include "platform/Notifications.h"
#include "platform/PathMonitor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace pelorin {

namespace {

enum class Notifying { no, yes };
// Where the action runs. The running copy has settings of its own, and shows sample data only where it was started so.
enum class Performer { runningCopy, thisProcess };
// What an action writes besides its answer.
enum class Writing { nothing, settings };

Task<QString> getPublicIP(QVariant wantsDetails)
{
    // Without a route the lookup could only wait for the resolver's time-out.
    if (!NetworkPath::current().isSatisfied())
        throw TransportError(TransportError::Kind::notConnected);
    const IPDetails details = co_await fetchIPDetails();
    if (!details.query)
        throw Error("Couldn't look up the public IP. Check the connection.");
    if (!wantsDetails.toBool())
        co_return escapedText(*details.query);
    // Each line alone, so that a line break in an answer can't pass for one of ours.
    QStringList lines;
    for (const QString& line : details.summaryLines())
        lines.append(escapedText(line));
    co_return lines.join('\n');
}

Task<QString> runSpeedTest(QVariant)
{
    SpeedTestModel model;
    co_await model.start();
    if (model.phase == SpeedTestModel::Phase::failed)
        throw Error(model.failure);
    if (!model.download.value() || !model.upload.value())
        throw Error("The speed test didn't finish.");
    // The model has added the result to the history in the settings, where a full disk would drop it. It is taken
    // back, so that a later save, of the window's, does not keep it after all.
    if (const std::optional<QString> failure = co_await Defaults::standard().saved()) {
        SpeedHistory::remove(model.storedResult().value_or(QUuid()));
        throw Error(model.resultText() + "\nThis result isn't kept in the history. " + *failure);
    }
    co_return model.resultText();
}

// Names and targets come from a file that an import may have filled.
QString namesText(const QList<MonitorConfig>& monitors)
{
    QStringList names;
    for (const MonitorConfig& monitor : monitors)
        names.append(escapedText(monitor.displayName()));
    return names.join(", ");
}

QString monitorStatusText(const QList<MonitorConfig>& monitors, const std::function<bool(const MonitorConfig&)>& isDown)
{
    if (monitors.isEmpty())
        return "No monitors set up yet.";
    QList<MonitorConfig> down;
    for (const MonitorConfig& monitor : monitors) {
        if (isDown(monitor))
            down.append(monitor);
    }
    if (down.isEmpty())
        return QString("All %1 monitors are up.").arg(monitors.size());
    return QString("%1 of %2 down: ").arg(down.size()).arg(monitors.size()) + namesText(down);
}

Task<QString> liveMonitorStatus(QVariant)
{
    InfraMonitor& engine = InfraMonitor::shared();
    engine.start();
    if (const std::optional<QString> reason = engine.unreadList())
        throw Error(*reason);
    // Such a monitor counts as up until it has failed as often as its alert waits for, while it may have been down
    // all along.
    if (const std::optional<InfraMonitor::UnknownStatus> unknown = engine.unknownStatus())
        throw Error("Your monitors' status couldn't be read at start. " + unknown->reason +
                    " Not checked since: " + namesText(unknown->monitors) + '.');
    co_return monitorStatusText(engine.monitors, [&](const MonitorConfig& monitor) {
        return engine.states.status(monitor.id) == MonitorStatus::down;
    });
}

MonitorList savedMonitors(const MonitorStore& store)
{
    if (!QFileInfo::exists(store.configPath()))
        return {};
    try {
        return MonitorList::fromConfigFile(readPlainFile(store.configPath(), largestMonitorFile));
    } catch (const DecodingError&) {
        throw Error("Your monitors couldn't be read. “" + QFileInfo(store.configPath()).fileName() + "” is damaged.");
    } catch (const Error& error) {
        throw Error("Your monitors couldn't be read. " + error.errorDescription());
    }
}

// Without the engine, which would check, alert and save: a copy in another session may own the files.
Task<QString> savedMonitorStatus(QVariant)
{
    MonitorStore store(Bundle::dataFolder());
    const MonitorList list = savedMonitors(store);
    MonitorStore::LoadedStates loaded = store.loadStates(list.monitors, MonitorStore::Damaged::leftAlone);
    // Without it, a monitor that is down would count as up.
    if (loaded.statusProblem)
        throw Error(*loaded.problem);
    const QString text = monitorStatusText(list.monitors, [&](const MonitorConfig& monitor) {
        // As in the engine, a monitor whose group is gone belongs to the first one.
        const auto group = std::ranges::find(list.groups, monitor.groupID, &MonitorGroup::id);
        const bool isPaused = monitor.paused || (group != list.groups.end() ? *group : list.groups.value(0)).paused;
        return !isPaused && loaded.states[monitor.id].status == MonitorStatus::down;
    });
    // The answer holds, but what the window will find of the results is for the user to hear now.
    if (loaded.problem)
        throw Error(text + '\n' + *loaded.problem);
    co_return text;
}

struct AutomationAction {
    using Perform = Task<QString> (*)(QVariant);

    const ActionTitle& title;
    QString method;
    Perform perform;
    Perform performAlone = perform;
    // What a notification says at once for an action that takes a while; its answer replaces it.
    const char* progress = nullptr;
    Writing writes = Writing::nothing;
};

const AutomationAction actions[]{
    {actionTitles[0], "GetPublicIP", getPublicIP},
    {actionTitles[1], "RunSpeedTest", runSpeedTest, runSpeedTest, "Measuring…", Writing::settings},
    {actionTitles[2], "CheckMonitorStatus", liveMonitorStatus, savedMonitorStatus},
};

[[noreturn]] void finish(const QString& printed, bool isPrinted, int status)
{
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
    // Told to whoever runs the action, since the files were moved aside and the window won't find them again, or
    // what was changed is lost as it ends.
    for (const QString& problem : settingsProblems()) {
        if (!printed.contains(problem))
            std::fputs(qUtf8Printable(problem + '\n'), stderr);
    }
    exitProcess(isPrinted ? status : 1);
}

bool print(const QString& text, int status)
{
    return writeText(status == 0 ? stdout : stderr, text + '\n');
}

const AutomationAction* findAction(const QString& command)
{
    const auto* action =
        std::ranges::find(actions, command, [](const AutomationAction& each) { return QString(each.title.command); });
    return action == std::end(actions) ? nullptr : action;
}

Task<> performAndFinish(const AutomationAction& action, QVariantList values, Notifying notifying, Performer performer)
{
    NotificationCenter& notifications = NotificationCenter::shared();
    // Shown before the action starts, since a running copy keeps this process waiting for its answer.
    const uint progress = notifying == Notifying::yes && action.progress
                              ? co_await notifications.post({action.title.title, action.progress, true}, {})
                              : 0;
    QString text;
    int status = 0;
    try {
        const auto answer =
            performer == Performer::runningCopy ? ApplicationBus::callRunningCopy(action.method, values) : std::nullopt;
        text = answer ? *answer : co_await action.performAlone(values.value(0));
    } catch (const Error& error) {
        text = error.errorDescription();
        status = 1;
    }
    // Printed first: a script that reads the answer need not wait for the notification server.
    const bool isPrinted = print(text, status);
    if (notifying == Notifying::yes)
        co_await notifications.post({action.title.title, text}, {}, progress);
    finish(text, isPrinted, status);
}

} // namespace

QList<ApplicationBus::Method> automationActions()
{
    QList<ApplicationBus::Method> methods;
    for (const AutomationAction& action : actions)
        methods.append({action.method, *action.title.option ? "b" : "", action.perform});
    return methods;
}

std::optional<QString> actionRefusal(const QStringList& arguments)
{
    const ArgumentRules rules{.program = "pelorin", .usage = actionUsage()};
    const AutomationAction* action = findAction(arguments.value(0));
    if (!action) {
        return refusedArguments(rules, arguments.isEmpty() ? QString("no action named")
                                                           : QString("unknown action '%1'").arg(arguments[0]))
            .message;
    }
    // After the name, the action's own switches, "-demo" and settings for this run, as before it.
    ArgumentRules own = rules;
    own.flags = {notifyOption};
    if (*action->title.option)
        own.flags.append(action->title.option);
    const ArgumentsReading reading = readArguments(arguments.mid(1), own);
    return reading.kind == ArgumentsReading::Kind::refused ? std::optional(reading.message) : std::nullopt;
}

void runAction(const QStringList& arguments)
{
    const AutomationAction& action = *findAction(arguments.value(0));
    const QString option = action.title.option;
    const QVariantList values = option.isEmpty() ? QVariantList() : QVariantList{arguments.contains(option)};
    // "-KEY VALUE" and "-demo" hold in this process alone.
    QStringList settings = arguments.mid(1).filter(QRegularExpression("^-[^-]"));
    if (isDemoMode() && !settings.contains("-demo"))
        settings.prepend("-demo");
    // Run beside the running copy, the action would write settings that the copy's next save writes over.
    if (!settings.isEmpty() && action.writes == Writing::settings && ApplicationBus::isAnotherCopyRunning()) {
        const QString named = "“" + settings.join("”, “") + "”";
        writeText(stderr, "pelorin: Pelorin is running and keeps the speed test history, so a test with " + named +
                              " can't run beside it: the running copy would write over its result. Quit Pelorin "
                              "first, or leave out " +
                              named + ".\n");
        exitProcess(1);
    }
    const bool isForThisRun = !settings.isEmpty();
    performAndFinish(action, values, arguments.contains(notifyOption) ? Notifying::yes : Notifying::no,
                     isForThisRun ? Performer::thisProcess : Performer::runningCopy);
    exitProcess(QCoreApplication::exec());
}

} // namespace pelorin
