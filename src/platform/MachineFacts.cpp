/*
 * Answers queries under macOS names, such as "hw.model", from the text files that Linux keeps in
 * /proc, /sys and /etc. Paths start with m_root, so an empty root reads the live system and
 * another folder can take its place. The private readers reduce placeholders and missing keys to
 * empty strings, which the public methods turn into a fallback, a left-out JSON key or nullopt. No
 * result is cached: a call reads its files anew.
 */
#include "platform/MachineFacts.h"

#include "platform/Files.h"
#include "platform/KernelFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/statvfs.h>

namespace pelorin {

using KernelFiles::text;

namespace {

// Lets callers chain value_or with a fallback, which an empty string would not trigger.
std::optional<QString> unlessEmpty(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// The first group of the first match, or an empty string without one. The multiline option makes ^
// and $ match at the ends of lines, not just of the whole text.
QString capture(const QString& contents, const QString& linePattern)
{
    return QRegularExpression(linePattern, QRegularExpression::MultilineOption).match(contents).captured(1);
}

// From a file of KEY="value" lines.
QString assignedValue(const QString& path, const QString& key)
{
    // The "=" straight after the key keeps ID from matching ID_LIKE, and "^" keeps it from
    // matching VERSION_ID. The group is lazy so that the closing quote stays outside it.
    return capture(text(path), '^' + key + R"(=["']?(.*?)["']?$)");
}

QByteArray profile(const QString& dataType, const QJsonArray& records)
{
    return QJsonDocument(QJsonObject{{dataType, records}}).toJson();
}

// "Lenovo" for "LENOVO" and "Dell" for "Dell Inc.", before a product name that does not have it yet.
QString withVendor(QString vendor, const QString& product)
{
    vendor = vendor.section(QRegularExpression("[ ,]"), 0, 0);
    vendor.replace("LENOVO", "Lenovo").replace("ASUSTeK", "ASUS").replace("Micro-Star", "MSI");
    // An empty product stays empty, so a bare vendor cannot pass for a name and the caller can try
    // its next source.
    return product.isEmpty() || product.startsWith(vendor, Qt::CaseInsensitive) ? product : vendor + ' ' + product;
}

// The list has "8086  Intel Corporation" and below it "\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]".
QString pciName(const QByteArray& list, const QByteArray& vendor, const QByteArray& device)
{
    // The newline and the two spaces tie the match to a vendor's own line, since device lines
    // begin with a tab.
    const qsizetype start = list.indexOf('\n' + vendor + "  ");
    if (start < 0)
        return {};
    // The leading newline is dropped, or the search for the block's end would stop at the vendor's
    // own line. For the last block that search gives -1, and left(-1) keeps everything.
    const QString rest = QString::fromUtf8(list.mid(start + 1));
    const QString block = rest.left(rest.indexOf(QRegularExpression("\n[0-9a-fC]")));
    // Exactly one tab before the identifier: subsystem lines have two and must not match.
    const QString model = capture(block, "^\t" + device + "  (.*)$");
    const auto bracketed = [](const QString& name) { return unlessEmpty(capture(name, R"(\[([^\]]*)\])")); };
    const QString maker = capture(block, "^" + vendor + "  (.*)$");
    // A bracketed name wins over the full one. "Advanced Micro Devices, Inc. [AMD/ATI]" becomes
    // "AMD/ATI" and then "AMD"; the example above gives "Intel Iris Xe Graphics". An unknown
    // device gives an empty string.
    return withVendor(bracketed(maker).value_or(maker).section('/', 0, 0), bracketed(model).value_or(model));
}

} // namespace

QString MachineFacts::firmwareText(const char* name) const
{
    // Filler that firmware makers leave in unset fields. The pattern is anchored at both ends, so
    // "Default string" is removed while a real value that merely contains such words is kept.
    static const QRegularExpression placeholder(
        "^(to be filled.*|default string|system (product name|manufacturer|version|serial number)|sku|none|"
        "not (specified|applicable)|o\\.?e\\.?m\\.?|0+|0?123456789)$",
        QRegularExpression::CaseInsensitiveOption);
    return text(m_root + "/sys/class/dmi/id/" + name).remove(placeholder);
}

QString MachineFacts::processorText(const QString& key) const
{
    // Takes the first processor's line. "Intel(R) Core(TM) i7" becomes "Intel Core i7", and
    // simplified() also drops the blank after the colon.
    QString value = capture(text(m_root + "/proc/cpuinfo"), '^' + key + "[ \t]*:(.*)$");
    return value.remove("(R)").remove("(TM)", Qt::CaseInsensitive).simplified();
}

QString MachineFacts::releaseText(const QString& key) const
{
    // One file is chosen as a whole: a key that is missing from the one in /etc is not looked up
    // in the other.
    const QString local = m_root + "/etc/os-release";
    return assignedValue(QFile::exists(local) ? local : m_root + "/usr/lib/os-release", key);
}

QByteArray MachineFacts::hardwareProfile() const
{
    // Lenovo keeps the name that people know where others keep a version.
    const QString vendor = firmwareText("sys_vendor");
    // Compared with the raw firmware text, before withVendor changes the spelling. It swaps the
    // sources of name and model together.
    const bool isLenovo = vendor == "LENOVO";
    QString name = withVendor(vendor, firmwareText(isLenovo ? "product_version" : "product_name"));
    if (name.isEmpty())
        name = withVendor(firmwareText("board_vendor"), firmwareText("board_name"));
    // Boards without DMI tables, as is common on ARM, describe themselves in the device tree,
    // whose strings end with a null character.
    if (name.isEmpty())
        name = text(m_root + "/sys/firmware/devicetree/base/model").remove(QChar::Null);

    QJsonObject record;
    for (const auto& [key, value] : {std::pair{"machine_name", name},
                                     {"machine_model", firmwareText(isLenovo ? "product_name" : "product_sku")},
                                     {"chip_type", processorText("Hardware")},
                                     {"serial_number", firmwareText("product_serial")}}) {
        if (!value.isEmpty())
            record.insert(key, value);
    }
    return profile("SPHardwareDataType", {record});
}

QByteArray MachineFacts::displaysProfile() const
{
    QJsonArray records;
    for (const QString& device : KernelFiles::entries(m_root + "/sys/bus/pci/devices")) {
        if (!text(device + "/class").startsWith("0x03"))
            continue;
        // Turns "0x8086" into "8086" and pads to the four digits that the list uses, so "0xe1"
        // becomes "00e1".
        const auto identifier = [&](const char* file) {
            return QByteArray::number(text(device + file).toUInt(nullptr, 16), 16).rightJustified(4, '0');
        };
        QJsonObject record{{"_name", QString("PCI device " + identifier("/vendor") + ':' + identifier("/device"))}};
        auto list = readFile(m_root + "/usr/share/misc/pci.ids");
        if (!list)
            list = readFile(m_root + "/usr/share/hwdata/pci.ids");
        // A device that is not in the list keeps its record, with the numeric "_name" alone.
        if (const auto model = unlessEmpty(pciName(list.value_or(""), identifier("/vendor"), identifier("/device"))))
            record.insert("sppci_model", *model);
        records.append(record);
    }
    return profile("SPDisplaysDataType", records);
}

std::optional<QString> MachineFacts::sysctlString(const QString& name) const
{
    if (name == "hw.model")
        return unlessEmpty(firmwareText("board_name"));
    if (name == "machdep.cpu.brand_string")
        return unlessEmpty(processorText("model name"));
    if (const QString release = text(m_root + "/proc/sys/kernel/osrelease"); name == "kern.osversion" && release != "")
        return "Linux " + release;
    return std::nullopt;
}

std::optional<qint64> MachineFacts::sysctlInt(const QString& name) const
{
    // The processors of each kind; those that share a core list the same siblings.
    static const QHash<QString, QString> processorLists{{"hw.physicalcpu", "system/cpu/online"},
                                                        {"hw.perflevel0.physicalcpu", "cpu_core/cpus"},
                                                        {"hw.perflevel1.physicalcpu", "cpu_atom/cpus"}};
    if (!processorLists.contains(name))
        return std::nullopt;
    const QString ranges = text(m_root + "/sys/devices/" + processorLists[name]);
    QSet<QString> cores;
    // "0-3,8" gives the ranges 0 to 3 and 8 to 8. Empty parts must be skipped: an unreadable list
    // would otherwise parse as processor 0 and be counted.
    for (const QString& range : ranges.split(',', Qt::SkipEmptyParts)) {
        for (int cpu = range.section('-', 0, 0).toInt(); cpu <= range.section('-', -1).toInt(); ++cpu) {
            const QString topology = m_root + "/sys/devices/system/cpu/cpu" + QString::number(cpu) + "/topology/";
            // Kernels before 5.3 have the older name alone.
            const QString siblings = text(topology + "core_cpus_list");
            cores += siblings.isEmpty() ? text(topology + "thread_siblings_list") : siblings;
        }
    }
    // Processors without a readable topology have added an empty string, which is no core. With
    // siblings "0,4" to "3,7", eight processors leave four entries.
    cores.remove({});
    return cores.isEmpty() ? std::nullopt : std::optional(cores.size());
}

QString MachineFacts::systemName() const
{
    return unlessEmpty(releaseText("NAME")).value_or("Linux");
}

QString MachineFacts::systemNameAndVersion() const
{
    // The trim covers systems without a VERSION_ID, where a trailing space would remain.
    return unlessEmpty(releaseText("PRETTY_NAME")).value_or((systemName() + ' ' + releaseText("VERSION_ID")).trimmed());
}

QStringList MachineFacts::systemFamily() const
{
    return (releaseText("ID") + ' ' + releaseText("ID_LIKE")).toLower().split(' ', Qt::SkipEmptyParts);
}

std::optional<QString> MachineFacts::computerName() const
{
    const QString chosen = assignedValue(m_root + "/etc/machine-info", "PRETTY_HOSTNAME");
    return unlessEmpty(chosen.isEmpty() ? text(m_root + "/proc/sys/kernel/hostname") : chosen);
}

std::optional<double> MachineFacts::uptime() const
{
    const auto figures = unlessEmpty(text(m_root + "/proc/uptime"));
    // The first figure is the seconds since boot; the second, idle time, is ignored.
    return figures ? std::optional(figures->section(' ', 0, 0).toDouble()) : std::nullopt;
}

std::optional<MachineFacts::Volume> MachineFacts::startupVolume() const
{
    struct statvfs volume{};
    if (statvfs(QFile::encodeName(m_root + '/'), &volume) != 0)
        return std::nullopt;
    // The counts are in units of f_frsize. With 1000 blocks, 300 free and 250 of them available to
    // all, 700 are used and 50 belong to neither figure.
    return Volume{qint64(volume.f_blocks * volume.f_frsize), qint64(volume.f_bavail * volume.f_frsize),
                  qint64((volume.f_blocks - volume.f_bfree) * volume.f_frsize)};
}

} // namespace pelorin
