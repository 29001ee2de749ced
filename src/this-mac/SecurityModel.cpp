#include "this-mac/SecurityModel.h"

#include "core/Endpoint.h"
#include "platform/MachineFacts.h"
#include "platform/Protections.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

struct Check {
    Protections::Report report;
    QStringList onMarkers;
    QStringList offMarkers;
    QString symbol;
    QString detailWhenOn;
    QString detailWhenOff;
    // Absent for what is switched in the firmware.
    std::optional<DesktopTarget> settings;
};

QList<Check> runChecks(const QString& root, const QString& systemName, const Protections::ActiveUnits& units)
{
    return {
        {.report = Protections::systemIntegrity(root),
         .onMarkers = {"status: enabled"},
         .offMarkers = {"status: disabled"},
         .symbol = "lock.shield",
         .detailWhenOn = "Protects " + systemName + " system files",
         .detailWhenOff = "Disabled. System files can be modified"},
        {.report = Protections::accessControl(root, units),
         .onMarkers = {"assessments enabled"},
         .offMarkers = {"assessments disabled"},
         .symbol = "checkmark.shield",
         .detailWhenOn = "Confines apps to what their rules allow",
         .detailWhenOff = "Disabled. Any app can run unchecked",
         .settings = DesktopTarget::securitySettings},
        {.report = Protections::diskEncryption(root),
         .onMarkers = {"filevault is on"},
         .offMarkers = {"filevault is off"},
         .symbol = "lock.doc",
         .detailWhenOn = "Startup disk is encrypted",
         .detailWhenOff = "Startup disk is not encrypted",
         .settings = DesktopTarget::diskSettings},
        {.report = Protections::firewall(root, units),
         .onMarkers = {"enabled", "state = 1", "state = 2"},
         .offMarkers = {"disabled", "state = 0"},
         .symbol = "flame",
         .detailWhenOn = "Blocks unwanted incoming connections",
         .detailWhenOff = "Off. Incoming connections aren't filtered",
         .settings = DesktopTarget::firewallSettings},
        {.report = Protections::securityUpdates(root, units),
         .onMarkers = {"1"},
         .offMarkers = {"0"},
         .symbol = "arrow.down.circle",
         .detailWhenOn = "Installed automatically",
         .detailWhenOff = "Not installed automatically",
         .settings = DesktopTarget::softwareUpdateSettings},
    };
}

SecurityItem makeItem(const Check& check)
{
    const auto ok = securityState(check.report.output, check.onMarkers, check.offMarkers);
    const QString detail = !ok ? "Couldn't be determined" : *ok ? check.detailWhenOn : check.detailWhenOff;
    SecurityItem item{check.report.name, detail, ok, check.symbol};
    if (check.settings && DesktopApplications::canOpen(*check.settings))
        item.settingsURL = *check.settings;
    else if (!check.settings && ok == false && DesktopApplications::canOpenURL())
        item.settingsURL = QUrl("https://" + host(Endpoint::guides) + "/SecureBoot");
    return item;
}

} // namespace

std::optional<bool> securityState(const QString& output, const QStringList& onMarkers, const QStringList& offMarkers)
{
    const auto isInOutput = [lower = output.toLower()](const QString& marker) { return lower.contains(marker); };
    if (std::ranges::any_of(onMarkers, isInOutput))
        return true;
    return std::ranges::any_of(offMarkers, isInOutput) ? std::optional(false) : std::nullopt;
}

SecurityModel::SecurityModel(QString root) : systemName(MachineFacts(root).systemName()), m_root(std::move(root)) {}

Task<> SecurityModel::run()
{
    const RunToken token = m_run.start();
    isLoading = true;
    const auto units = co_await Protections::activeUnits();
    if (token.isStale())
        co_return;
    const QList<Check> checks = co_await WorkerPool::shared().run(
        [root = m_root, name = systemName, units] { return runChecks(root, name, units); });
    if (token.isStale())
        co_return;

    QList<SecurityItem> results;
    std::ranges::transform(checks, std::back_inserter(results), makeItem);
    items = results;
    isLoading = false;
}

int SecurityModel::passedCount() const
{
    return int(std::ranges::count(items.value(), true, &SecurityItem::ok));
}

} // namespace pelorin
