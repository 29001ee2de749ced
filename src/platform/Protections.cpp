/*
 * Judges a Linux system's protections from files below a root folder and from the list of active
 * systemd units. The reports choose which mechanism applies, have a helper work out a State and
 * mostly phrase it through say(). A State is true, false, or absent where it could not be
 * determined, and absent ends as an empty text. The caller gets the list from activeUnits() and
 * passes it to the reports that depend on services; an absent list means unknown, which several
 * helpers keep apart from an empty one.
 */
#include "platform/Protections.h"

#include "platform/Bus.h"
#include "platform/Files.h"
#include "platform/KernelFiles.h"

#include <QDBusArgument>
#include <QRegularExpression>

namespace pelorin::Protections {

using KernelFiles::entries;
using KernelFiles::text;

namespace {

using State = std::optional<bool>;

QString say(State state, const char* on, const char* off)
{
    return !state ? "" : *state ? on : off;
}

bool isActive(const ActiveUnits& units, const char* unit)
{
    // Also false when the list is absent, so callers for whom that matters test the list itself.
    return units && units->contains(unit);
}

bool hasLine(const QString& contents, const QString& pattern)
{
    return contents.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
}

State secureBoot(const QString& root)
{
    const QString firmware = root + "/sys/firmware";
    // Four bytes of attributes come before the value.
    const auto variable = readFile(firmware + "/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c");
    // Any other length, or a variable that cannot be read, decides nothing here. Where the efi
    // folder exists, the answer then stays unknown.
    if (variable && variable->size() == 5)
        return variable->back() == 1;
    // A container is shown no firmware at all.
    const bool startedWithoutUefi = !entries(firmware).isEmpty() && !QFile::exists(firmware + "/efi");
    return startedWithoutUefi ? State(false) : std::nullopt;
}

State appArmor(const QString& root, const ActiveUnits& units)
{
    const QString profiles = root + "/sys/kernel/security/apparmor/policy/profiles";
    QStringList modes;
    for (const QString& profile : entries(profiles))
        modes.append(text(profile + "/mode"));
    // One enforced profile is enough for a yes. A no needs a readable folder and a mode for every
    // profile in it; a readable folder without profiles is a no as well.
    if (modes.contains("enforce") || modes.contains("kill"))
        return true;
    if (QFileInfo(profiles).isReadable() && !modes.contains(""))
        return false;
    // The unit is what loads the profiles.
    return isActive(units, "apparmor.service") ? State(true) : std::nullopt;
}

// The folder in /sys of the block device that is mounted as the root; empty when there is none.
QString rootDevice(const QString& root)
{
    QStringList mount;
    for (const QString& line : text(root + "/proc/self/mountinfo").split('\n')) {
        // The fifth field is the mount point. Later lines replace earlier ones, as the last mount
        // on a path covers those before it.
        if (line.section(' ', 4, 4) == "/")
            mount = line.split(' ');
    }
    // A varying number of optional fields precedes the lone hyphen, so type and source are found
    // relative to it. For "36 25 253:0 / / rw shared:1 - ext4 /dev/mapper/vg-root rw" the device
    // number is 253:0 and the type ext4.
    const QString type = mount.value(mount.indexOf("-") + 1);
    const QString source = mount.value(mount.indexOf("-") + 2);
    // It may encrypt by itself, unseen from here.
    if (type == "bcachefs")
        return {};
    // Btrfs gives its mounts numbers of their own, so the name counts too.
    for (const QString& device : entries(root + "/sys/class/block")) {
        // The fallback "?" keeps a missing mount from matching a device whose number reads as
        // empty.
        if (text(device + "/dev") == mount.value(2, "?") || source == "/dev/" + device.section('/', -1) ||
            source == "/dev/mapper/" + text(device + "/dm/name"))
            return device;
    }
    return {};
}

// Either itself, or all that it is built on, as with LVM inside LUKS.
bool isEncrypted(const QString& device)
{
    if (hasLine(text(device + "/dm/uuid"), "^CRYPT-(LUKS|PLAIN|TCRYPT|BITLK)"))
        return true;
    const QStringList below = entries(device + "/slaves");
    // A volume on LUKS passes through the device below it, while a RAID of one encrypted and one
    // plain disk fails. The test for emptiness matters, as all_of is true for an empty list and
    // would call a plain disk encrypted.
    return !below.isEmpty() && std::ranges::all_of(below, isEncrypted);
}

// The rules in force are for the administrator's eyes, so this goes by what the services were told to load.
State firewallState(const QString& root, const ActiveUnits& units)
{
    const bool hasUfwEnabled = hasLine(text(root + "/etc/ufw/ufw.conf"), "^ENABLED=[\"']?yes");
    // Without a list of units, the setting of ufw alone decides; with one, its service has to be
    // active too.
    if (isActive(units, "firewalld.service") || (hasUfwEnabled && (!units || isActive(units, "ufw.service"))))
        return true;
    if (isActive(units, "nftables.service")) {
        // The rules that come with the package let everything in.
        const QString rules = text(root + "/etc/nftables.conf");
        // Matches a drop or reject that no # precedes on its line, so rules that are commented out
        // do not count.
        if (hasLine(rules, R"(^[^#\n]*\b(drop|reject)\b)"))
            return true;
        // Rules that cannot be seen, or that are spread over included files, leave the matter
        // open.
        if (rules.isEmpty() || hasLine(rules, R"(^\s*include\b)"))
            return std::nullopt;
    }
    // A no needs a known list of units and none of the other loaders of rules. An nftables service
    // whose rules block nothing gets here as well.
    const bool mayHaveRules = !units || hasUfwEnabled || isActive(units, "iptables.service") ||
                              isActive(units, "netfilter-persistent.service");
    return mayHaveRules ? std::nullopt : State(false);
}

State aptInstallsUpdates(const QString& root, const ActiveUnits& units)
{
    if (!QFile::exists(root + "/usr/bin/unattended-upgrade") || (units && !isActive(units, "apt-daily-upgrade.timer")))
        return false;

    // Apt skips other names: 20auto-upgrades and local.conf are read, 20auto-upgrades.dpkg-old is
    // not.
    static const QRegularExpression readByApt(R"(/([\w-]+|[\w.-]+\.conf)$)");
    QString settings;
    const QStringList parts = entries(root + "/etc/apt/apt.conf.d").filter(readByApt);
    // The main file goes last because the last value found wins.
    for (const QString& path : parts + QStringList{root + "/etc/apt/apt.conf"}) {
        const auto contents = readFile(path);
        // A file that exists but cannot be read might hold the deciding value, so the answer is
        // unknown.
        if (!contents && QFileInfo(path).isFile())
            return std::nullopt;
        settings += QString::fromUtf8(contents.value_or("")) + '\n';
    }
    // Comments have to go first, or a setting that is commented out would match below.
    settings.remove(QRegularExpression(R"((//|#).*|/\*[\s\S]*?\*/)"));

    const auto lastValue = [&](const QString& name, const QString& standard) {
        QRegularExpressionMatch match;
        // Covers both spellings, APT::Periodic::Enable "1"; and APT::Periodic { Enable "1"; }. The
        // second group is the value.
        const QRegularExpression setting(R"(Periodic(::|\s*\{[^}]*))" + name + R"(\s+"([^"]*)\")");
        return settings.lastIndexOf(setting, &match) < 0 ? standard : match.captured(2);
    };
    // Without any settings this is a no, since the upgrade itself defaults to "0". Other values
    // are intervals, so "7" counts as on.
    return lastValue("Enable", "1") != "0" && lastValue("Unattended-Upgrade", "0") != "0";
}

State dnfInstallsUpdates(const QString& root, const ActiveUnits& units)
{
    if (!units)
        return std::nullopt;
    const bool runs = isActive(units, "dnf-automatic.timer") || isActive(units, "dnf5-automatic.timer");
    // The install timer applies updates whatever the configuration says; the general timers do so
    // only if apply_updates is set.
    return isActive(units, "dnf-automatic-install.timer") ||
           (runs && hasLine(text(root + "/etc/dnf/automatic.conf"), R"(^apply_updates\s*=\s*(yes|[Tt]rue|1))"));
}

} // namespace

Task<ActiveUnits> activeUnits()
{
    const BusObject manager{QDBusConnection::SystemBus, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                            "org.freedesktop.systemd1.Manager"};
    const QStringList patterns{"apparmor.service",        "ufw.service",          "firewalld.service",
                               "nftables.service",        "iptables.service",     "netfilter-persistent.service",
                               "apt-daily-upgrade.timer", "dnf*-automatic*.timer"};
    const QDBusMessage reply = co_await manager.call("ListUnitsByPatterns", {QStringList{"active"}, patterns});
    // The signature is checked because the loop below relies on it. A failed call gives an absent
    // list, not an empty one.
    if (!isReply(reply) || reply.signature() != "a(ssssssouso)")
        co_return std::nullopt;

    QStringList names;
    const auto units = reply.arguments().first().value<QDBusArgument>();
    // Only the unit's name, the first of ten fields, is taken; endStructure() leaves the rest
    // behind and moves on to the next unit.
    for (units.beginArray(); !units.atEnd(); units.endStructure()) {
        units.beginStructure();
        units >> names.emplaceBack();
    }
    units.endArray();
    co_return names;
}

Report systemIntegrity(const QString& root)
{
    const State boot = secureBoot(root);
    // Lockdown is consulted only when Secure Boot is not known to be on. The kernel puts the mode
    // in force in brackets, as in "none [integrity] confidentiality".
    if (boot != true && hasLine(text(root + "/sys/kernel/security/lockdown"), R"(\[(integrity|confidentiality)\])"))
        return {"Kernel lockdown", "status: enabled"};
    return {"Secure Boot", say(boot, "status: enabled", "status: disabled")};
}

Report accessControl(const QString& root, const ActiveUnits& units)
{
    const auto report = [](const char* name, State state) {
        return Report{name, say(state, "assessments enabled", "assessments disabled")};
    };
    // SELinux goes first: its file exists only where it is mounted, and 0, the permissive mode, is
    // reported as disabled.
    if (const auto enforces = KernelFiles::number(root + "/sys/fs/selinux/enforce"))
        return report("SELinux", enforces == 1);
    const QString enabled = text(root + "/sys/module/apparmor/parameters/enabled");
    if (enabled == "Y")
        return report("AppArmor", appArmor(root, units));
    // The kernel may run SELinux although its files are not mounted here.
    const bool isHidden = !QFile::exists(root + "/sys/module") || QFile::exists(root + "/sys/fs/selinux");
    return report("AppArmor or SELinux", isHidden ? std::nullopt : State(false));
}

Report diskEncryption(const QString& root)
{
    const QString device = rootDevice(root);
    return {"Disk encryption",
            say(device.isEmpty() ? std::nullopt : State(isEncrypted(device)), "filevault is on", "filevault is off")};
}

Report firewall(const QString& root, const ActiveUnits& units)
{
    return {"Firewall", say(firewallState(root, units), "state = 1", "state = 0")};
}

Report securityUpdates(const QString& root, const ActiveUnits& units)
{
    State state;
    // The package manager is recognised by its configuration folder, apt before dnf. With neither,
    // the state stays absent and the text empty.
    if (QFile::exists(root + "/etc/apt/apt.conf.d"))
        state = aptInstallsUpdates(root, units);
    else if (QFile::exists(root + "/etc/dnf"))
        state = dnfInstallsUpdates(root, units);
    return {"Security updates", say(state, "1", "0")};
}

} // namespace pelorin::Protections
