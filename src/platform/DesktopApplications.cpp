#include "platform/DesktopApplications.h"

#include "platform/Bus.h"

#include <QProcess>
#include <QStandardPaths>

namespace pelorin::DesktopApplications {

namespace {

struct Candidate {
    // As in XDG_CURRENT_DESKTOP; empty for a program that belongs to none.
    QString desktop;
    QString command;
    QString iconName;
};

QList<Candidate> settingsPanes(const QString& gnome, const QString& kde, const QString& cinnamon)
{
    return {{"GNOME", "gnome-control-center " + gnome, "org.gnome.Settings"},
            {"KDE", "systemsettings " + kde, "preferences-system"},
            {"X-Cinnamon", "cinnamon-settings " + cinnamon, "preferences-desktop"}};
}

QList<Candidate> candidates(DesktopTarget target)
{
    using List = QList<Candidate>;
    using enum DesktopTarget;
    switch (target) {
    case activityMonitor:
        return {{"GNOME", "gnome-system-monitor", "org.gnome.SystemMonitor"},
                {"KDE", "plasma-systemmonitor", "utilities-system-monitor"},
                {"XFCE", "xfce4-taskmanager", "org.xfce.taskmanager"},
                {"MATE", "mate-system-monitor", "utilities-system-monitor"},
                {"LXQt", "qps", "qps"},
                {"LXDE", "lxtask", "utilities-system-monitor"}};
    case console:
        return {{"GNOME", "gnome-logs", "org.gnome.Logs"},
                {"KDE", "ksystemlog", "utilities-log-viewer"},
                {"MATE", "mate-system-log", "mate-system-log"},
                {"", "gnome-system-log", "logview"}};
    case terminal:
        return {{"GNOME", "gnome-terminal", "org.gnome.Terminal"}, {"GNOME", "kgx", "org.gnome.Console"},
                {"GNOME", "ptyxis", "org.gnome.Ptyxis"},           {"KDE", "konsole", "utilities-terminal"},
                {"XFCE", "xfce4-terminal", "org.xfce.terminal"},   {"MATE", "mate-terminal", "utilities-terminal"},
                {"LXQt", "qterminal", "utilities-terminal"},       {"LXDE", "lxterminal", "lxterminal"},
                {"", "x-terminal-emulator", "utilities-terminal"}, {"", "xterm", "utilities-terminal"}};
    case systemSettings:
        return settingsPanes("", "", "") + List{{"XFCE", "xfce4-settings-manager", "org.xfce.settings.manager"},
                                                {"MATE", "mate-control-center", "preferences-desktop"},
                                                {"LXQt", "lxqt-config", "preferences-system"}};
    case networkSettings:
        return settingsPanes("network", "kcm_networkmanagement", "network") +
               List{{"", "nm-connection-editor", "preferences-system-network"}, {"", "cmst", "cmst"}};
    case firewallSettings:
        return {{"", "gufw", "gufw"},
                {"", "firewall-config", "firewall-config"},
                {"KDE", "systemsettings kcm_firewall", "preferences-security-firewall"}};
    case securitySettings: return settingsPanes("privacy", "kcm_screenlocker", "privacy");
    case diskSettings:
        return {{"", "gnome-disks", "org.gnome.DiskUtility"}, {"KDE", "partitionmanager", "partitionmanager"}};
    case locationSettings: return {{"GNOME", "gnome-control-center location", "org.gnome.Settings"}};
    case softwareUpdateSettings:
        return {{"KDE", "plasma-discover --mode update", "plasmadiscover"},
                {"", "mintupdate", "mintupdate"},
                {"", "software-properties-gtk --open-tab 2", "software-properties"},
                {"", "gnome-software --mode updates", "org.gnome.Software"}};
    case notificationSettings:
        return settingsPanes("notifications", "kcm_notifications", "notifications") +
               List{{"XFCE", "xfce4-notifyd-config", "org.xfce.notification"},
                    {"MATE", "mate-notification-properties", "mate-notification-properties"},
                    {"LXQt", "lxqt-config-notificationd", "preferences-desktop-notification"}};
    }
    Q_UNREACHABLE();
}

// Another desktop's utility is still of use; its settings would change nothing here.
bool worksOnAnyDesktop(DesktopTarget target)
{
    using enum DesktopTarget;
    return target == activityMonitor || target == console || target == terminal;
}

std::optional<DesktopApplication> installed(const QString& command, const QString& iconName = {})
{
    QStringList words = command.split(' ', Qt::SkipEmptyParts);
    const QString program = QStandardPaths::findExecutable(words.takeFirst());
    if (program.isEmpty())
        return std::nullopt;
    return DesktopApplication{program, words, iconName};
}

std::optional<DesktopApplication> opener()
{
    const auto standard = installed("xdg-open");
    return standard ? standard : installed("gio open");
}

void launch(const std::optional<DesktopApplication>& application, const QStringList& operands = {})
{
    if (!application)
        return;
    QProcess process;
    process.setProgram(application->program);
    process.setArguments(application->arguments + operands);
    process.setWorkingDirectory(QDir::homePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

Task<> reveal(QFileInfo file)
{
    const BusObject fileManager{QDBusConnection::SessionBus, "org.freedesktop.FileManager1",
                                "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1"};
    const QStringList items{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)};
    const QDBusMessage reply = co_await fileManager.call("ShowItems", {items, QString()}, 20);
    if (!isReply(reply) && QFileInfo(file.absolutePath()).isDir())
        openURL(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace

std::optional<DesktopApplication> find(DesktopTarget target)
{
    const QStringList running = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts);
    const auto isNative = [&](const Candidate& candidate) {
        return running.contains(candidate.desktop, Qt::CaseInsensitive);
    };
    QList<Candidate> list = candidates(target);
    std::ranges::stable_partition(list, isNative);
    for (const Candidate& candidate : list) {
        if (!isNative(candidate) && !candidate.desktop.isEmpty() && !worksOnAnyDesktop(target))
            continue;
        if (auto application = installed(candidate.command, candidate.iconName))
            return application;
    }
    return std::nullopt;
}

bool canOpen(DesktopTarget target)
{
    return find(target).has_value();
}

void open(DesktopTarget target)
{
    launch(find(target));
}

bool canOpenURL()
{
    return opener().has_value();
}

void openURL(const QUrl& url)
{
    // Without a scheme the opener would take the text for a path or an option.
    if (url.isValid() && !url.scheme().isEmpty())
        launch(opener(), {url.toString(QUrl::FullyEncoded)});
}

bool canShowFiles()
{
    return canOpenURL() || !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   "dbus-1/services/org.freedesktop.FileManager1.service")
                                .isEmpty();
}

void showInFileManager(const QString& path)
{
    reveal(QFileInfo(path));
}

} // namespace pelorin::DesktopApplications
