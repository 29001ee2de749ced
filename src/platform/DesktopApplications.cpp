/*
 * Finds an installed program for a desktop utility, a settings pane, a link or a file to show, and
 * starts it detached. For a target, find() puts the running desktop's candidates first and takes
 * the first that installed() locates on the PATH, with its menu name read from the desktop
 * entries. Links go to xdg-open or gio, or to the program from handlerForScheme(), whose "%u"
 * argument openWith() fills in. Showing a file is the one task that waits for an outcome: it asks
 * the file manager over D-Bus and falls back on opening the folder.
 */
#include "platform/DesktopApplications.h"

#include "platform/Bus.h"
#include "platform/Completion.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace pelorin::DesktopApplications {

namespace {

// Where a handler's arguments take the link.
const QString linkArgument = "%u";

struct Candidate {
    // As in XDG_CURRENT_DESKTOP; empty for a program that belongs to none.
    QString desktop;
    QString command;
    // Doubles as the id of the desktop entry that findMenuName() tries first: "org.gnome.Logs"
    // leads to org.gnome.Logs.desktop.
    QString iconName;
};

// An empty pane leaves a trailing space, as in "systemsettings ", which installed() drops when it
// splits the command, so the program starts without arguments.
QList<Candidate> settingsPanes(const QString& gnome, const QString& kde, const QString& cinnamon)
{
    return {{"GNOME", "gnome-control-center " + gnome, "org.gnome.Settings"},
            {"KDE", "systemsettings " + kde, "preferences-system"},
            {"X-Cinnamon", "cinnamon-settings " + cinnamon, "preferences-desktop"}};
}

// The order of the rows is the order of preference: find() moves the running desktop's rows to the
// front, otherwise keeps the order, and stops at the first installed program. Rows with an empty
// desktop are tried everywhere.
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
    // Each enumerator returns above. A new one needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

// Another desktop's utility is still of use; its settings would change nothing here.
bool worksOnAnyDesktop(DesktopTarget target)
{
    using enum DesktopTarget;
    return target == activityMonitor || target == console || target == terminal;
}

struct DesktopEntry {
    QString name;
    QString execProgram;
    QStringList execWords;
    QStringList mimeTypes;
    // Left out of menus, as many programs that only take links are.
    bool isHidden = false;
};

// The Name of a desktop entry's main group, what its Exec runs and the types it takes.
std::optional<DesktopEntry> readDesktopEntry(const QString& path)
{
    QFile file;
    try {
        openPlainFile(file, path);
    } catch (const Error&) {
        return std::nullopt;
    }
    DesktopEntry entry;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as those for an entry's extra actions, have Name and Exec keys
            // too, which would overwrite the main ones.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The key is compared whole, so a translated "Name[de]" is passed over and the
        // untranslated name is kept.
        if (key == "Name")
            entry.name = value;
        else if (key == "Exec") {
            entry.execWords = value.split(' ', Qt::SkipEmptyParts);
            entry.execProgram = QFileInfo(entry.execWords.value(0)).fileName();
        } else if (key == "MimeType")
            entry.mimeTypes = value.split(';', Qt::SkipEmptyParts);
        else if (key == "NoDisplay" && value == "true")
            entry.isHidden = true;
    }
    if (entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

// The name under which the desktop lists the program: its entry by the icon's name, by the program's name, or the
// first whose command runs it.
QString findMenuName(const QString& program, const QString& iconName)
{
    const QString base = QFileInfo(program).fileName();
    for (const QString& id : {iconName, base}) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + ".desktop");
        // An entry found by its id must also run this very program: an icon name such as
        // "utilities-terminal" is shared by several candidates and says little about whose entry
        // it is.
        if (const auto entry = path.isEmpty() ? std::nullopt : readDesktopEntry(path);
            entry && !entry->isHidden && entry->execProgram == base)
            return entry->name;
    }
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator files(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            if (const auto entry = readDesktopEntry(files.next());
                entry && !entry->isHidden && entry->execProgram == base)
                return entry->name;
        }
    }
    return base;
}

// Buttons ask each time they are built; the entries are read once a program.
QString menuName(const QString& program, const QString& iconName)
{
    static QHash<QString, QString> known;
    // The name depends on both parts, so both make up the key, and the line break keeps them
    // apart.
    const QString key = program + '\n' + iconName;
    if (auto found = known.constFind(key); found != known.cend())
        return *found;
    return known[key] = findMenuName(program, iconName);
}

// Splits the command at spaces and returns nothing where its program can't be found.
// "systemsettings kcm_firewall" becomes the full path of systemsettings with the one argument
// "kcm_firewall". The command must hold at least one word, as takeFirst() needs a list that isn't
// empty.
std::optional<DesktopApplication> installed(const QString& command, const QString& iconName = {})
{
    QStringList words = command.split(' ', Qt::SkipEmptyParts);
    const QString program = QStandardPaths::findExecutable(words.takeFirst());
    if (program.isEmpty())
        return std::nullopt;
    return DesktopApplication{program, words, iconName, menuName(program, iconName)};
}

std::optional<DesktopApplication> opener()
{
    const auto standard = installed("xdg-open");
    return standard ? standard : installed("gio open");
}

// The operands follow the application's own arguments, so "gio open" receives the link after
// "open". They are passed as a list with no shell in between, so spaces and quotes in them need no
// escaping.
void prepare(QProcess& process, const DesktopApplication& application, const QStringList& operands)
{
    process.setProgram(application.program);
    process.setArguments(application.arguments + operands);
    process.setWorkingDirectory(QDir::homePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

// An empty application is ignored, which lets open() and openURL() pass on a search result
// unchecked.
void launch(const std::optional<DesktopApplication>& application, const QStringList& operands = {})
{
    if (!application)
        return;
    QProcess process;
    prepare(process, *application, operands);
    // Detached, since the local QProcess is destroyed on return and would end a program that it
    // still owned.
    process.startDetached();
}

// xdg-open ends at once, and not well, where no program takes the link; elsewhere it ends well, or goes on while the
// program that it started runs.
constexpr int openerPatience = 3000;

// Whether the opener took the link: it ended well, or is still at work after a while.
Task<bool> openedBy(std::optional<DesktopApplication> opener, QString operand)
{
    if (!opener)
        co_return false;
    // Kept by the application, since a QProcess that went with this call would end an opener that is still at work.
    auto* process = new QProcess(QCoreApplication::instance());
    prepare(*process, *opener, {operand});
    const Completion<bool> outcome;
    QObject::connect(process, &QProcess::finished, process, [process, outcome](int code, QProcess::ExitStatus exit) {
        outcome.resolve(exit == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, outcome](QProcess::ProcessError error) {
        // After a failed start finished() never comes, so the outcome is settled here. A crash is
        // followed by finished(), which reports it as false.
        if (error != QProcess::FailedToStart)
            return;
        outcome.resolve(false);
        process->deleteLater();
    });
    // The process is the timer's context, so the timer does nothing once the process is deleted.
    // An opener that runs past the 3 seconds counts as successful and is still deleted when it
    // finishes.
    QTimer::singleShot(openerPatience, process, [outcome] { outcome.resolve(true); });
    // Comes after the connections, since a failed start may be reported from within start()
    // itself.
    process->start();
    co_return co_await outcome;
}

// Tries the file manager first, then the opener. The parameter is taken by value because a
// suspended coroutine can outlive the caller's argument.
Task<bool> reveal(QFileInfo file)
{
    const BusObject fileManager{QDBusConnection::SessionBus, "org.freedesktop.FileManager1",
                                "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1"};
    const QStringList items{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)};
    const QDBusMessage reply = co_await fileManager.call("ShowItems", {items, QString()}, 20);
    if (isReply(reply))
        co_return true;
    // The fallback opens the folder, not the file, so only a missing folder rules it out.
    if (!QFileInfo(file.absolutePath()).isDir())
        co_return false;
    co_return co_await openedBy(opener(), QUrl::fromLocalFile(file.absolutePath()).toString(QUrl::FullyEncoded));
}

// The program of an entry with its Exec's arguments, in which a field code for a file or link stands for the link.
// The other field codes are dropped; an argument that is quoted or escaped makes the entry unusable here.
std::optional<DesktopApplication> handlerOf(const DesktopEntry& entry, const QString& iconName)
{
    if (entry.execWords.isEmpty() || entry.execWords.join(' ').contains(QRegularExpression(R"(["'\\])")))
        return std::nullopt;
    auto application = installed(entry.execWords.first(), iconName);
    if (!application)
        return std::nullopt;
    application->name = entry.name;
    application->arguments.clear();
    // An Exec of "foo --open %U %i" gives the arguments "--open" and "%u": %U becomes the place of
    // the link and %i is dropped.
    for (const QString& word : entry.execWords.sliced(1)) {
        if (word == "%u" || word == "%U" || word == "%f" || word == "%F")
            application->arguments.append(linkArgument);
        else if (!word.startsWith('%'))
            application->arguments.append(QString(word).replace("%%", "%"));
    }
    // An Exec that names no place for the link takes it as the last argument, so that openWith()
    // has one to fill in.
    if (!application->arguments.contains(linkArgument))
        application->arguments.append(linkArgument);
    return application;
}

// Being named in a mimeapps.list is not enough: the entry has to list the type itself. Only the
// last suffix is cut for the icon's name, so "org.gnome.Maps.desktop" gives "org.gnome.Maps".
std::optional<DesktopApplication> handlerNamed(const QString& id, const QString& type)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    const auto entry = path.isEmpty() ? std::nullopt : readDesktopEntry(path);
    return entry && entry->mimeTypes.contains(type) ? handlerOf(*entry, QFileInfo(id).completeBaseName())
                                                    : std::nullopt;
}

// The desktop entries named for the type in the mimeapps.list files, the user's first, under one of the groups.
QStringList associations(const QString& type, const QString& group)
{
    // handlerForScheme() tries the ids in the order found, so the order of the folders decides
    // which file wins: configuration folders before application folders.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders += QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList ids;
    for (const QString& folder : folders) {
        QFile file(folder + "/mimeapps.list");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool inGroup = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
            // For the type x-scheme-handler/geo, the line
            // "x-scheme-handler/geo=a.desktop;b.desktop;" adds a.desktop and then b.desktop.
            if (line.startsWith('['))
                inGroup = line == '[' + group + ']';
            else if (inGroup && line.section('=', 0, 0).trimmed() == type)
                ids += line.section('=', 1).split(';', Qt::SkipEmptyParts);
        }
    }
    return ids;
}

} // namespace

// Tries the defaults of all mimeapps.list files, then their added associations, then each
// installed entry that takes the type. Entries hidden from menus count here, unlike in
// findMenuName(), since a program that only takes links is often hidden.
std::optional<DesktopApplication> handlerForScheme(const QString& scheme)
{
    const QString type = "x-scheme-handler/" + scheme;
    for (const QString& id : associations(type, "Default Applications") + associations(type, "Added Associations")) {
        // A list may name a program that is no longer installed, so the search goes on past an id
        // that gives no handler.
        if (auto handler = handlerNamed(id.trimmed(), type))
            return handler;
    }
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator files(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (const auto entry = readDesktopEntry(path); entry && entry->mimeTypes.contains(type)) {
                if (auto handler = handlerOf(*entry, QFileInfo(path).completeBaseName()))
                    return handler;
            }
        }
    }
    return std::nullopt;
}

void openWith(const DesktopApplication& application, const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    // Filled in on a copy, so that the caller's application keeps its "%u" and can be used for the
    // next link.
    DesktopApplication call = application;
    for (QString& argument : call.arguments) {
        if (argument == linkArgument)
            argument = url.toString(QUrl::FullyEncoded);
    }
    launch(call);
}

std::optional<DesktopApplication> find(DesktopTarget target)
{
    // "ubuntu:GNOME" gives "ubuntu" and "GNOME". Empty parts are skipped, so a candidate without a
    // desktop never counts as native, not even where the variable is unset.
    const QStringList running = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts);
    const auto isNative = [&](const Candidate& candidate) {
        return running.contains(candidate.desktop, Qt::CaseInsensitive);
    };
    QList<Candidate> list = candidates(target);
    // Stable, so that both halves keep their order of preference. For a terminal on XFCE,
    // xfce4-terminal comes first, then gnome-terminal, kgx and the others as listed.
    std::ranges::stable_partition(list, isNative);
    for (const Candidate& candidate : list) {
        // For network settings on XFCE this skips the GNOME, KDE and Cinnamon panes and leaves
        // nm-connection-editor and cmst.
        if (!isNative(candidate) && !candidate.desktop.isEmpty() && !worksOnAnyDesktop(target))
            continue;
        if (auto application = installed(candidate.command, candidate.iconName))
            return application;
    }
    return std::nullopt;
}

// open() repeats this search, so it does nothing if the program has been removed in the meantime.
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

// The service file lets the session bus start a file manager on demand, so none has to be running.
// Without it an opener is enough, as reveal() falls back on that.
bool canShowFiles()
{
    return canOpenURL() || !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   "dbus-1/services/org.freedesktop.FileManager1.service")
                                .isEmpty();
}

Task<bool> showInFileManager(QString path)
{
    return reveal(QFileInfo(path));
}

} // namespace pelorin::DesktopApplications
