#include "platform/Bundle.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace pelorin::Bundle {

namespace {

QString ownFolderIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + '/' + identifier;
}

// Read before main(): the link changes when an update moves the program aside.
const QString programFolder = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).path();

const std::optional<QJsonObject>& information()
{
    static const auto values = []() -> std::optional<QJsonObject> {
        if (!programFolder.endsWith('/' + QString(folderName) + "/bin"))
            return std::nullopt;
        const QJsonObject file =
            QJsonDocument::fromJson(readFile(programFolder + "/../Info.json").value_or("")).object();
        return file["CFBundleIdentifier"] == identifier ? std::optional(file) : std::nullopt;
    }();
    return values;
}

} // namespace

std::optional<QString> path()
{
    return information() ? std::optional(QFileInfo(programFolder).path()) : std::nullopt;
}

QString programPath(const QString& name)
{
    return programFolder + '/' + name;
}

QString shortVersion()
{
    return information() ? information()->value("CFBundleShortVersionString").toString() : PELORIN_VERSION;
}

QString buildNumber()
{
    return information() ? information()->value("CFBundleVersion").toString() : PELORIN_BUILD_NUMBER;
}

bool isWidget()
{
    return QCoreApplication::applicationName() == "PelorinWidget";
}

QString dataFolder()
{
    return ownFolderIn(QStandardPaths::GenericDataLocation);
}

QString configFolder()
{
    return ownFolderIn(QStandardPaths::GenericConfigLocation);
}

QString cacheFolder()
{
    return ownFolderIn(QStandardPaths::GenericCacheLocation);
}

} // namespace pelorin::Bundle
