#pragma once

#include <QString>

#include <optional>

// The system's package manager, dpkg, as far as an update needs it.
namespace pelorin::DebianPackage {

struct Control {
    QString package;
    QString version;

    bool operator==(const Control&) const = default;
};

// The package name and version in the control file of a .deb, read without unpacking anything else. Absent for a file
// that is no Debian package.
std::optional<Control> readControl(const QString& path);

// Whether dpkg can read the whole package, its control and its data, as dpkg-deb tells. Blocks while it reads the file.
bool isComplete(const QString& path);

// The installed version of the package when dpkg lists the file as one of its files, as dpkg-query tells, which reads
// its database where $DPKG_ADMINDIR says. Blocks for a few milliseconds.
std::optional<QString> installedVersionOwning(const QString& package, const QString& file);

// Orders two versions as dpkg does, epoch, upstream version and revision: negative, zero or positive.
int compareVersions(const QString& left, const QString& right);

} // namespace pelorin::DebianPackage
