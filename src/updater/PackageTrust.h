#pragma once

#include <QString>

namespace pelorin {

// What a downloaded Debian package must be before PackageKit or the user gets it.
struct PackageTrust {
    QString sha256;
    // Over the package's bytes, with the key that the images are signed with.
    QByteArray signature;
    QByteArray publicKey;
    // The build that was published, which the package's revision names.
    qint64 build = 0;
    // The version that dpkg installed, which the package must be newer than.
    QString installedVersion;

    // Blocks: reads the whole file.
    bool admits(const QString& package) const;
};

} // namespace pelorin
