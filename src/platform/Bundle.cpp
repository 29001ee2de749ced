#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace pelorin::Bundle {

namespace {

QString ownFolderIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + '/' + identifier;
}

} // namespace

QString shortVersion()
{
    return PELORIN_VERSION;
}

QString buildNumber()
{
    return PELORIN_BUILD_NUMBER;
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
