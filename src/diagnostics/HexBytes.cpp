#include "diagnostics/HexBytes.h"

#include <QRegularExpression>

namespace pelorin {

QStringList hexByteStrings(const QByteArray& bytes)
{
    static const QStringList pairs = [] {
        QStringList result;
        for (int byte = 0; byte < 256; ++byte)
            result.append(QString::asprintf("%02X", byte));
        return result;
    }();
    QStringList texts;
    texts.reserve(bytes.size());
    for (const char byte : bytes)
        texts.append(pairs[quint8(byte)]);
    return texts;
}

std::optional<QByteArray> bytesFromHex(const QString& text)
{
    static const QRegularExpression others("[^0-9a-fA-F０-９ａ-ｆＡ-Ｆ]");
    const QString digits = QString(text).remove(others);
    if (digits.size() % 2 != 0)
        return std::nullopt;

    QByteArray bytes;
    for (qsizetype index = 0; index < digits.size(); index += 2) {
        // A full-width digit counts above, but its pair makes no byte.
        if (digits[index].unicode() < 0x80 && digits[index + 1].unicode() < 0x80)
            bytes += QByteArray::fromHex(digits.sliced(index, 2).toLatin1());
    }
    return bytes;
}

} // namespace pelorin
