/*
 * Answers questions for controller keys from the kernel's files on fans and power.
 * openSMCService() looks through the chips once and stores one reading function for each key; the
 * connection it returns owns a copy of that table and passes each question to answer(). Which fans
 * have keys is therefore settled at opening, while their values are read afresh for each question.
 * fanLabels() picks its fans by the same rule.
 */
#include "platform/SMCService.h"

#include "platform/KernelFiles.h"
#include "platform/PowerSupplies.h"
#include "platform/ThermalSensor.h"

#include <QtEndian>

namespace pelorin {

using KernelFiles::entries;

namespace {

using Keys = QHash<quint32, std::function<std::optional<double>()>>;

constexpr quint8 keyNotFound = 0x84;
const quint32 fanCountKey = fourCharCode("FNum");

// A mainboard lists all of its headers, also those with nothing plugged in.
QStringList fanInputs(const QStringList& chips)
{
    QStringList fans;
    for (const QString& chip : chips) {
        const QStringList headers = entries(chip, "fan*_input");
        // A chip with one or two headers keeps them even at a standstill. From three on only
        // turning fans stay: of 900, 0 and 1200 the middle one goes, and the last becomes fan 1. A
        // missing reading compares as not above zero and goes too.
        std::ranges::copy_if(headers, std::back_inserter(fans),
                             [&](const QString& input) { return headers.size() <= 2 || readUnlessAsleep(input) > 0; });
    }
    return fans;
}

// Without any fan input the count is left out: most machines have fans that no driver reports.
void addFanKeys(const QStringList& chips, Keys& keys)
{
    // This asks before the filter is applied, so a mainboard whose many fans all stand still
    // reports a count of 0 rather than no count.
    const bool hasInputs =
        std::ranges::any_of(chips, [](const QString& chip) { return !entries(chip, "fan*_input").isEmpty(); });
    const QStringList fans = fanInputs(chips);
    if (hasInputs)
        keys[fanCountKey] = [count = fans.size()] { return count; };
    for (qsizetype index = 0; index < fans.size(); ++index) {
        for (const auto& [suffix, attribute] : {std::pair{"Ac", "input"}, {"Mn", "min"}, {"Mx", "max"}}) {
            const QString path = KernelFiles::sibling(fans[index], attribute);
            // From the eleventh fan on the text has five characters and loses its "F": "F10Ac"
            // becomes "10Ac", which still differs from "F1Ac".
            keys[fourCharCode('F' + QByteArray::number(index) + suffix)] = [path] { return readUnlessAsleep(path); };
        }
    }
}

// Only a meter at the power supply or a discharging battery sees the whole machine.
void addPowerKey(const QStringList& chips, const QStringList& batteries, Keys& keys)
{
    const quint32 key = fourCharCode("PSTR");
    if (!batteries.isEmpty())
        keys[key] = [batteries] { return PowerSupplies::drain(batteries); };
    // A meter found here replaces the reading from the batteries, and a later meter replaces an
    // earlier one.
    for (const QString& chip : chips) {
        if (KernelFiles::text(chip + "/name") == "power_meter" || QFile::exists(chip + "/device/power1_average")) {
            // The file in the device folder stands last in the list, so it is taken only when the
            // chip's own folder has none.
            const QString path = (entries(chip, "power1_average") << chip + "/device/power1_average").first();
            keys[key] = [path] { return double(KernelFiles::number(path).value_or(0)) / 1e6; };
        }
    }
}

SMCKeyData answer(const Keys& keys, const SMCKeyData& question)
{
    // For an unknown key value() returns an empty function, which tests as false.
    const auto read = keys.value(question.key);
    if (!read)
        return {.result = keyNotFound};

    const bool isCount = question.key == fanCountKey;
    SMCKeyData output{.keyInfo = {isCount ? 1U : 4U, fourCharCode(isCount ? "ui8 " : "flt ")}};
    // Any other command gets just the size and type of the value, without touching the sensor.
    if (question.data8 != SMCKeyData::readBytes)
        return output;

    const auto value = read();
    if (!value)
        output.result = keyNotFound;
    else if (isCount)
        output.bytes[0] = quint8(*value);
    else
        qToUnaligned(float(*value), output.bytes.data());
    return output;
}

} // namespace

quint32 fourCharCode(QByteArrayView text)
{
    quint32 code = 0;
    // The cast keeps a character above 0x7f from being extended with its sign, which would
    // overwrite the characters before it. "FNum" gives 0x464e756d.
    for (const char character : text)
        code = code << 8 | quint8(character);
    return code;
}

QStringList fanLabels(const QString& root)
{
    QStringList labels;
    for (const QString& input : fanInputs(entries(root + "/sys/class/hwmon")))
        labels.append(KernelFiles::text(KernelFiles::sibling(input, "label")));
    return labels;
}

std::optional<SMCConnection> openSMCService(const QString& root)
{
    const QStringList chips = entries(root + "/sys/class/hwmon");
    Keys keys;
    addFanKeys(chips, keys);
    addPowerKey(chips, PowerSupplies::batteryFolders(root), keys);
    if (keys.isEmpty())
        return std::nullopt;
    return [keys](const SMCKeyData& question) { return answer(keys, question); };
}

} // namespace pelorin
