/*
 * Works out where the program lies and which version it is from the path of its executable.
 * information() decides whether that place counts as a bundle, and path(), shortVersion() and
 * buildNumber() all follow its answer, with the version built into the program as the fallback.
 * The folders for data, settings and cache do not depend on it.
 */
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
const QFileInfo program(QFile::symLinkTarget("/proc/self/exe"));
// It has to stay below program, as variables in one file are initialised in the order of their
// definitions.
const QString programFolder = program.path();

const std::optional<QJsonObject>& information()
{
    static const auto values = []() -> std::optional<QJsonObject> {
        if (!programFolder.endsWith('/' + QString(folderName) + "/bin"))
            return std::nullopt;
        // For /opt/Pelorin.app/bin this reads /opt/Pelorin.app/Info.json. Text that does not parse
        // gives an empty object, which has no identifier and so counts as no bundle.
        const QJsonObject file =
            QJsonDocument::fromJson(readFile(programFolder + "/../Info.json", 1 << 20).value_or("")).object();
        return file["CFBundleIdentifier"] == identifier ? std::optional(file) : std::nullopt;
    }();
    return values;
}

} // namespace

std::optional<QString> path()
{
    return information() ? std::optional(QFileInfo(programFolder).path()) : std::nullopt;
}

QString programPath(Program wanted)
{
    // The comparison minds upper and lower case, so "pelorin-widget" counts as installed and
    // "PelorinWidget" does not.
    const bool isInstalled = program.fileName().startsWith("pelorin");
    const bool isMain = wanted == Program::main;
    return programFolder + '/' +
           (isInstalled ? (isMain ? "pelorin" : "pelorin-widget") : (isMain ? "Pelorin" : "PelorinWidget"));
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
