#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace pelorin {

// Four characters as one big-endian number. A longer text keeps its last four.
quint32 fourCharCode(QByteArrayView text);

// Both the question and the answer of a call to the controller.
struct SMCKeyData {
    enum Command : quint8 { readBytes = 5, readKeyInfo = 9 };

    struct Vers {
        quint8 major, minor, build, reserved;
        quint16 release;
    };

    struct PLimit {
        quint16 version, length;
        quint32 cpu, gpu, mem;
    };

    struct KeyInfo {
        quint32 dataSize;
        quint32 dataType;
        quint8 dataAttributes;
    };

    quint32 key;
    Vers vers;
    PLimit pLimitData;
    KeyInfo keyInfo;
    quint8 result;
    quint8 status;
    quint8 data8;
    quint32 data32;
    std::array<quint8, 32> bytes;
};

static_assert(sizeof(SMCKeyData) == 80 && offsetof(SMCKeyData, result) == 40);

using SMCConnection = std::function<SMCKeyData(const SMCKeyData&)>;

// The machine's fans and its power draw as the keys of a management controller: "FNum", "F0Ac", "F0Mn", "F0Mx" and
// so on, and "PSTR". Absent when the folder "sys" below the root tells of neither. Calls belong on a worker.
std::optional<SMCConnection> openSMCService(const QString& root);

// What the chips call the fans of those keys, in their order; empty for a fan that its chip leaves unnamed.
QStringList fanLabels(const QString& root);

} // namespace pelorin
