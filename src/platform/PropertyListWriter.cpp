/*
 * Encodes objects one after another into a 64 KiB buffer that is flushed to the device when full.
 * The public calls for values return an object's number, which containers refer to, so contents
 * have to be written before what holds them. endObject() notes only the size of what was put since
 * the last object; finish() adds these sizes up into the offset table, and has to come last.
 */
#include "platform/PropertyListWriter.h"

#include "platform/PropertyListFormat.h"

#include <QtEndian>

#include <bit>

namespace pelorin {

namespace Format = PropertyListFormat;
using Object = PropertyListWriter::Object;

PropertyListWriter::PropertyListWriter(QIODevice& device) : m_device(device), m_buffer(1 << 16)
{
    for (const char letter : Format::signature)
        put(quint8(letter), 1);
    m_objectStart = position();
}

Object PropertyListWriter::boolean(bool value)
{
    std::optional<Object>& known = m_booleans[value];
    if (!known) {
        put(value ? Format::yes : Format::no, 1);
        known = endObject();
    }
    return *known;
}

Object PropertyListWriter::string(const QString& text)
{
    if (const auto known = m_strings.constFind(text); known != m_strings.cend())
        return *known;
    const bool isAscii = std::ranges::all_of(text, [](QChar character) { return character.unicode() < 0x80; });
    putMarker(isAscii ? Format::asciiString : Format::utf16String, text.size());
    for (const QChar character : text)
        put(character.unicode(), isAscii ? 1 : 2);
    return *m_strings.insert(text, endObject());
}

Object PropertyListWriter::real(double value)
{
    put(Format::real | 3, 1);
    put(std::bit_cast<quint64>(value), 8);
    return endObject();
}

Object PropertyListWriter::date(const QDateTime& moment)
{
    put(Format::date, 1);
    put(std::bit_cast<quint64>(double(moment.toMSecsSinceEpoch() - Format::epochMilliseconds) / 1000), 8);
    return endObject();
}

Object PropertyListWriter::array(std::span<const Object> elements)
{
    putMarker(Format::array, elements.size());
    for (const Object element : elements)
        put(element, sizeof(Object));
    return endObject();
}

Object PropertyListWriter::dictionary(std::span<const Member> members)
{
    putMarker(Format::dictionary, members.size());
    for (const Member& member : members)
        put(member.key, sizeof(Object));
    for (const Member& member : members)
        put(member.value, sizeof(Object));
    return endObject();
}

void PropertyListWriter::finish(Object root)
{
    const quint64 table = position();
    // Objects start before the table, so four bytes do for their offsets while the table begins
    // below 4 GiB.
    const int offsetSize = table >> 32 ? 8 : 4;
    quint64 offset = Format::signature.size();
    auto largeSize = m_largeSizes.cbegin();
    // Objects lie back to back in the order of their numbers, so sizes suffice: 1, 0 and 20 with a
    // large size of 300 give the offsets 8, 9 and 309.
    for (const quint8 size : m_sizes) {
        put(offset, offsetSize);
        offset += size ? size : *largeSize++;
    }
    // Seven big-endian bytes: six zeros that open the trailer, and then the size.
    put(offsetSize, 7);
    put(sizeof(Object), 1);
    put(m_sizes.size(), 8);
    put(root, 8);
    put(table, 8);
    flush();
}

void PropertyListWriter::put(quint64 value, int size)
{
    // The store below writes eight bytes whatever the size, so there has to be room for eight.
    if (m_used + sizeof value > m_buffer.size())
        flush();
    // The wanted bytes move to the front: 0x1234 with size 2 is stored as 12 34 and six zeros,
    // which the next call overwrites.
    qToBigEndian(value << (64 - 8 * size), m_buffer.data() + m_used);
    m_used += size;
}

void PropertyListWriter::putMarker(quint8 marker, quint64 count)
{
    // Counts from 15 on follow separately: a string of 20 ASCII characters begins with 5F 12 00 00
    // 00 14.
    put(marker | std::min<quint64>(count, Format::longCount), 1);
    if (count >= Format::longCount) {
        put(Format::integer | 2, 1);
        put(count, 4);
    }
}

Object PropertyListWriter::endObject()
{
    const quint64 size = position() - std::exchange(m_objectStart, position());
    const bool isLarge = size > 0xFF;
    if (isLarge)
        m_largeSizes.push_back(size);
    // An object has at least its marker byte, so 0 is free to mean a large one.
    m_sizes.push_back(isLarge ? 0 : quint8(size));
    return Object(m_sizes.size() - 1);
}

void PropertyListWriter::flush()
{
    m_device.write(m_buffer.data(), qint64(m_used));
    m_flushed += std::exchange(m_used, 0);
}

} // namespace pelorin
