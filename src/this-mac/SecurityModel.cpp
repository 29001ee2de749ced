/*
 * Reports which protections of the system are on, with a link to change or read about one where
 * that is possible. A run first awaits the active units, then has a worker collect the reports as
 * Checks, and turns these into items once it is back. The state comes from searching a report's
 * text for marker phrases and has three values: on, off and unknown. Two text functions word the
 * links and the footnote by the kind of link an item holds.
 */
#include "this-mac/SecurityModel.h"

#include "platform/MachineFacts.h"
#include "platform/Protections.h"
#include "platform/WorkerPool.h"

namespace pelorin {

namespace {

// One report with what is needed to judge and describe it. The markers must be in lower case,
// because securityState lowers the output but not them.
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

// Runs on a worker. The order here is the order of the items. Markers are matched anywhere in the
// output: for the firewall, "state = 2" means on and "state = 0" off, and "disabled" does not
// contain "enabled".
QList<Check> runChecks(const QString& root, const Protections::ActiveUnits& units)
{
    return {
        {.report = Protections::systemIntegrity(root),
         .onMarkers = {"status: enabled"},
         .offMarkers = {"status: disabled"},
         .symbol = "lock.shield",
         .detailWhenOn = "Only signed boot loaders and kernels start",
         .detailWhenOff = "Off. Unsigned boot loaders and kernels can start"},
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
         .detailWhenOn = "System disk is encrypted",
         .detailWhenOff = "System disk is not encrypted",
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

struct Guide {
    // In os-release's "ID".
    const char* system;
    const char* name;
    const char* secureBoot;
};

// How to turn Secure Boot on, from the system itself or, failing that, from a system that it derives from.
std::pair<QString, QUrl> secureBootGuide(const QStringList& family)
{
    static constexpr Guide guides[] = {
        {"debian", "Debian", "https://wiki.debian.org/SecureBoot"},
        {"ubuntu", "Ubuntu", "https://wiki.ubuntu.com/UEFI/SecureBoot"},
        {"arch", "Arch Linux", "https://wiki.archlinux.org/title/Unified_Extensible_Firmware_Interface/Secure_Boot"},
        {"opensuse", "openSUSE", "https://en.opensuse.org/openSUSE:UEFI"},
        {"suse", "openSUSE", "https://en.opensuse.org/openSUSE:UEFI"},
    };
    // The family's order decides, not the table's: for linuxmint, ubuntu, debian the Ubuntu guide
    // is found first.
    for (const QString& system : family) {
        const auto found = std::ranges::find_if(guides, [&](const Guide& guide) { return system == guide.system; });
        if (found != std::end(guides))
            return {found->name, QUrl(found->secureBoot)};
    }
    // The empty name tells linkHelp that the guide belongs to no particular system.
    return {{}, QUrl("https://en.wikipedia.org/wiki/UEFI#Secure_Boot")};
}

SecurityItem makeItem(const Check& check, const QStringList& family)
{
    const auto ok = securityState(check.report.output, check.onMarkers, check.offMarkers);
    const QString detail = !ok ? "Couldn't be determined" : *ok ? check.detailWhenOn : check.detailWhenOff;
    SecurityItem item{check.report.name, detail, ok, check.symbol};
    // A settings program gives the link whatever the state. A guide is offered only for a check
    // without settings that is known to be off: ok == false does not hold for an empty optional,
    // so an unknown state gets no guide.
    if (const auto program = check.settings ? DesktopApplications::find(*check.settings) : std::nullopt) {
        item.settingsURL = *check.settings;
        item.linkName = program->name;
    } else if (!check.settings && ok == false && DesktopApplications::canOpenURL()) {
        std::tie(item.linkName, item.settingsURL) = secureBootGuide(family);
    }
    return item;
}

// Gives "A, B or C" for three names. Fewer than two go through join, as last needs a list that is
// not empty.
QString namesText(const QStringList& names)
{
    return names.size() < 2 ? names.join("") : names.first(names.size() - 1).join(", ") + " or " + names.last();
}

} // namespace

QString linkHelp(const SecurityItem& item)
{
    if (!item.settingsURL)
        return {};
    if (std::holds_alternative<DesktopTarget>(*item.settingsURL))
        return "Open in " + item.linkName;
    return item.linkName.isEmpty() ? "Read a guide to turning this on"
                                   : "Read " + item.linkName + "'s guide to turning this on";
}

QString footnoteText(const QString& systemName, const QList<SecurityItem>& items)
{
    QStringList programs;
    bool hasGuide = false;
    for (const SecurityItem& item : items) {
        if (item.settingsURL && std::holds_alternative<QUrl>(*item.settingsURL))
            hasGuide = true;
        else if (item.settingsURL && !programs.contains(item.linkName))
            programs.append(item.linkName);
    }
    const QString checks = "Read-only checks using " + systemName + "'s own tools.";
    if (programs.isEmpty())
        return hasGuide ? checks + " Click a protection to read how to turn it on." : checks;
    return checks + " Click a protection to change it in " + namesText(programs) +
           (hasGuide ? ", or to read how to turn it on." : ".");
}

std::optional<bool> securityState(const QString& output, const QStringList& onMarkers, const QStringList& offMarkers)
{
    const auto isInOutput = [lower = output.toLower()](const QString& marker) { return lower.contains(marker); };
    // On is tested first, so output that holds markers of both kinds counts as on. Output with
    // neither is unknown, not off.
    if (std::ranges::any_of(onMarkers, isInOutput))
        return true;
    return std::ranges::any_of(offMarkers, isInOutput) ? std::optional(false) : std::nullopt;
}

// systemName needs root before it is moved away, and m_family needs m_root after that. Members are
// initialised in the order of their declaration, so that order has to match this list.
SecurityModel::SecurityModel(QString root)
    : systemName(MachineFacts(root).systemName()),
      m_root(std::move(root)),
      m_family(MachineFacts(m_root).systemFamily())
{
}

Task<> SecurityModel::run()
{
    // The token is tested after each wait. A run that a newer one has replaced leaves at once,
    // with isLoading still true for the newer one.
    const RunToken token = m_run.start();
    isLoading = true;
    const auto units = co_await Protections::activeUnits();
    if (token.isStale())
        co_return;
    const QList<Check> checks =
        co_await WorkerPool::shared().run([root = m_root, units] { return runChecks(root, units); });
    if (token.isStale())
        co_return;

    QList<SecurityItem> results;
    for (const Check& check : checks)
        results.append(makeItem(check, m_family));
    items = results;
    isLoading = false;
}

// An unknown state does not count as passed, since an empty optional is not equal to true.
int SecurityModel::passedCount() const
{
    return int(std::ranges::count(items.value(), true, &SecurityItem::ok));
}

} // namespace pelorin
