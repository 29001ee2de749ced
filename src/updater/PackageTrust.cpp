#include "updater/PackageTrust.h"

#include "platform/CodeSignature.h"
#include "platform/DebianPackage.h"
#include "updater/UpdateInfo.h"

namespace pelorin {

// A genuine package of an older version is refused too, or an old signed release could be passed off as the latest.
bool PackageTrust::admits(const QString& package) const
{
    const auto digest = sha256OfFile(package);
    if (!digest || sha256.isEmpty() || digest->toHex() != sha256.toLower().toLatin1())
        return false;
    if (!isSignedFile(package, signature, publicKey))
        return false;
    const auto control = DebianPackage::readControl(package);
    return control && control->package == "pelorin" && buildNumber(control->version.section('-', -1)) == build &&
           DebianPackage::compareVersions(control->version, installedVersion) > 0;
}

} // namespace pelorin
