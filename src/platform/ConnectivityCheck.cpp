/*
 * Gathers the [connectivity] settings from NetworkManager's configuration files into one table.
 * The files are read from the lowest rank to the highest, and a later one replaces single keys,
 * not the whole group.
 */
#include "platform/ConnectivityCheck.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace pelorin {

namespace {

// NetworkManager's own answer where the configuration names an address and no answer.
const QString standardResponse = "NetworkManager is online";

// The snippets by file name; one in /etc hides one of the same name in /run or /usr/lib.
QStringList configurationFiles(const QString& root)
{
    // The map sorts by file name, and a later folder replaces the path under the same name, so the
    // hidden file isn't read at all.
    QMap<QString, QString> snippets;
    for (const char* folder :
         {"/usr/lib/NetworkManager/conf.d", "/run/NetworkManager/conf.d", "/etc/NetworkManager/conf.d"}) {
        const QDir directory(root + folder);
        for (const QString& name : directory.entryList({"*.conf"}, QDir::Files))
            snippets[name] = directory.filePath(name);
    }
    return QStringList{root + "/etc/NetworkManager/NetworkManager.conf"} + snippets.values();
}

} // namespace

std::optional<ConnectivityCheck> connectivityCheck(const QString& root)
{
    QHash<QString, QString> values;
    for (const QString& path : configurationFiles(root)) {
        QFile file;
        try {
            openPlainFile(file, path);
        } catch (const Error&) {
            // A file that is missing or can't be opened counts as one that sets nothing.
            continue;
        }
        bool inGroup = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
            const qsizetype equals = line.indexOf('=');
            if (line.startsWith('['))
                inGroup = line == "[connectivity]";
            else if (inGroup && equals > 0 && !line.startsWith('#'))
                values[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
        }
    }
    const QString uri = values.value("uri");
    if (uri.isEmpty() || QStringList{"false", "0"}.contains(values.value("enabled").toLower()))
        return std::nullopt;
    // An empty "response=" is a setting with its own meaning, so the test is for the key, not for
    // text.
    return ConnectivityCheck{uri, values.contains("response") ? values.value("response") : standardResponse};
}

} // namespace pelorin
