#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace pelorin {

// What the machine and its system say of themselves, below a root folder that holds "etc", "proc" and "sys".
// Whatever cannot be read without privileges is absent.
class MachineFacts {
public:
    struct Volume {
        qint64 total = 0;
        // To programs without privileges: the blocks kept for the administrator are neither used nor available.
        qint64 available = 0;
        qint64 used = 0;
    };

    explicit MachineFacts(QString root) : m_root(std::move(root)) {}

    // JSON, with one record under "SPHardwareDataType".
    QByteArray hardwareProfile() const;
    // JSON, with a record for each graphics processor under "SPDisplaysDataType". It reads a large file.
    QByteArray displaysProfile() const;

    // "hw.model", "machdep.cpu.brand_string" or "kern.osversion".
    std::optional<QString> sysctlString(const QString& name) const;
    // "hw.physicalcpu" for the cores of the processors that are online, "hw.perflevel0.physicalcpu" for the
    // performance cores of a hybrid processor, level 1 for its efficiency cores.
    std::optional<qint64> sysctlInt(const QString& name) const;

    // "Debian GNU/Linux"
    QString systemName() const;
    // "Debian GNU/Linux 12 (bookworm)"
    QString systemNameAndVersion() const;
    // The system's identifier and those of the systems that it derives from: "linuxmint", "ubuntu", "debian".
    QStringList systemFamily() const;
    std::optional<QString> computerName() const;
    std::optional<double> uptime() const;
    std::optional<Volume> startupVolume() const;

private:
    QString firmwareText(const char* name) const;
    QString processorText(const QString& key) const;
    QString releaseText(const QString& key) const;

    QString m_root;
};

} // namespace pelorin
