/*
 * Reads a key in two steps: one call asks for the value's type and size, a second for its bytes,
 * which decode() turns into a number. The first answer is cached by key, so later reads need one
 * call. A failed call is not cached, and the key is asked for again next time.
 */
#include "system/SMC.h"

#include <QtEndian>

namespace pelorin {

namespace {

std::optional<double> decode(const SMC::KeyData::KeyInfo& info, const quint8* bytes)
{
    const auto holds = [&](const char* type, quint32 size) {
        // A value may be longer than its type needs, but not shorter, so no byte beyond its stated
        // size is decoded.
        return info.dataType == fourCharCode(type) && info.dataSize >= size;
    };
    // Taken in the machine's own byte order, unlike the integers below.
    if (holds("flt ", 4))
        return qFromUnaligned<float>(bytes);
    // The lowest two bits are a fraction, which the shift drops: 9240 gives 2310.
    if (holds("fpe2", 2))
        return qFromBigEndian<quint16>(bytes) >> 2;
    // Signed, with eight bits of fraction: 13184 gives 51.5.
    if (holds("sp78", 2))
        return qFromBigEndian<qint16>(bytes) / 256.0;
    if (holds("ui8 ", 1))
        return bytes[0];
    if (holds("ui16", 2))
        return qFromBigEndian<quint16>(bytes);
    if (holds("ui32", 4))
        return qFromBigEndian<quint32>(bytes);
    return std::nullopt;
}

} // namespace

std::optional<SMC::KeyData> SMC::call(const KeyData& input) const
{
    const KeyData output = m_connection(input);
    return output.result == 0 ? std::optional(output) : std::nullopt;
}

std::optional<double> SMC::read(const QString& key)
{
    const quint32 code = fourCharCode(key.toUtf8());
    if (!m_infoCache.contains(code)) {
        const auto answer = call({.key = code, .data8 = KeyData::readKeyInfo});
        if (!answer)
            return std::nullopt;
        m_infoCache.insert(code, answer->keyInfo);
    }

    const KeyData::KeyInfo info = m_infoCache.value(code);
    // A size of 0 stays in the cache, so such a key costs no further calls.
    if (info.dataSize == 0)
        return std::nullopt;
    const auto answer = call({.key = code, .keyInfo = {.dataSize = info.dataSize}, .data8 = KeyData::readBytes});
    return answer ? decode(info, answer->bytes.data()) : std::nullopt;
}

} // namespace pelorin
