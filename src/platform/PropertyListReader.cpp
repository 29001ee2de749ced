/*
 * Decodes objects of a binary property list on demand from a seekable device. The constructor
 * checks the signature and takes the sizes and the table's position from the trailer. After that
 * offsetOf() turns an object number into a file offset, and the typed methods check the marker
 * found there. Containers yield an Items range, from which element() and value() give further
 * object numbers. All contents come through blockAt(), which keeps sixteen blocks, so even a
 * lookup changes shared state and moves the device.
 */
#include "platform/PropertyListReader.h"

#include "platform/PropertyListFormat.h"

#include <QtEndian>

#include <bit>

namespace pelorin {

namespace Format = PropertyListFormat;

namespace {

void require(bool isSound)
{
    if (!isSound)
        throw PropertyListReader::Malformed();
}

} // namespace

PropertyListReader::PropertyListReader(QIODevice& device) : m_device(device)
{
    require(device.size() > qint64(Format::signature.size() + Format::trailerSize));
    require(blockAt(0).bytes.startsWith(Format::signature));
    const quint64 trailer = device.size() - Format::trailerSize;
    m_offsetSize = read(trailer + 6, 1);
    m_referenceSize = read(trailer + 7, 1);
    m_objectCount = read(trailer + 8, 8);
    m_root = read(trailer + 16, 8);
    m_table = read(trailer + 24, 8);
    require(m_offsetSize >= 1 && m_offsetSize <= 8 && m_referenceSize >= 1 && m_referenceSize <= 8);
    // Dividing avoids the overflow that a product of two numbers from the file could cause, and
    // the line before rules out a division by zero. Together they ensure that the whole table lies
    // before the trailer.
    require(m_table <= trailer && m_objectCount <= (trailer - m_table) / m_offsetSize);
}

bool PropertyListReader::boolean(Object object)
{
    const quint64 marker = read(offsetOf(object), 1);
    require(marker == Format::yes || marker == Format::no);
    return marker == Format::yes;
}

double PropertyListReader::number(Object object)
{
    const quint64 offset = offsetOf(object);
    const quint64 marker = read(offset, 1);
    if (marker == (Format::real | 3))
        return std::bit_cast<double>(read(offset + 1, 8));
    if (marker == (Format::real | 2))
        return std::bit_cast<float>(quint32(read(offset + 1, 4)));
    // The low two bits are the logarithm of the size: 0x11 announces two bytes. Only eight-byte
    // integers can come out negative; a single byte 0xFF is 255.
    require((marker & ~3) == Format::integer);
    return double(qint64(read(offset + 1, 1 << (marker & 3))));
}

QDateTime PropertyListReader::date(Object object)
{
    constexpr double farthestSeconds = 1e12;
    const quint64 offset = offsetOf(object);
    require(read(offset, 1) == Format::date);
    const auto seconds = std::bit_cast<double>(read(offset + 1, 8));
    // The limit keeps the milliseconds within 64 bits, and a NaN fails the comparison too.
    require(std::abs(seconds) <= farthestSeconds);
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000) + Format::epochMilliseconds, Qt::UTC);
}

QString PropertyListReader::string(Object object)
{
    const quint64 offset = offsetOf(object);
    const bool isAscii = (read(offset, 1) & 0xF0) == Format::asciiString;
    const quint64 width = isAscii ? 1 : 2;
    const Items characters = items(offset, isAscii ? Format::asciiString : Format::utf16String, width);
    // items() has already held the count against the bytes before the table, so the file's size
    // bounds this allocation.
    QString text(qsizetype(characters.count), Qt::Uninitialized);
    for (quint64 index = 0; QChar & character : text)
        character = char16_t(read(characters.start + width * index++, width));
    return text;
}

PropertyListReader::Items PropertyListReader::array(Object object)
{
    return items(offsetOf(object), Format::array, m_referenceSize);
}

PropertyListReader::Items PropertyListReader::dictionary(Object object)
{
    // All keys come first and then all values, so a member takes two references, and value() looks
    // as many places after the key as there are members.
    return items(offsetOf(object), Format::dictionary, 2 * m_referenceSize);
}

PropertyListReader::Object PropertyListReader::element(Items items, quint64 index)
{
    return read(items.start + index * m_referenceSize, m_referenceSize);
}

PropertyListReader::Object PropertyListReader::value(Items dictionary, quint64 index)
{
    return element(dictionary, dictionary.count + index);
}

quint64 PropertyListReader::offsetOf(Object object)
{
    require(object < m_objectCount);
    const quint64 offset = read(m_table + object * m_offsetSize, m_offsetSize);
    require(offset >= Format::signature.size() && offset < m_table);
    return offset;
}

PropertyListReader::Items PropertyListReader::items(quint64 offset, quint8 marker, quint64 itemSize)
{
    const quint64 first = read(offset, 1);
    require((first & 0xF0) == marker);
    Items items{offset + 1, first & 0x0F};
    // For example, 0x5F 0x10 0x14 begins a string of 20 characters, the first of them three bytes
    // after the marker.
    if (items.count == Format::longCount) {
        const quint64 countMarker = read(items.start, 1);
        require((countMarker & ~3) == Format::integer);
        const quint64 size = 1 << (countMarker & 3);
        items = {items.start + 1 + size, read(items.start + 1, size)};
    }
    // The first condition keeps the subtraction in the second from wrapping.
    require(items.start <= m_table && items.count <= (m_table - items.start) / itemSize);
    return items;
}

// A big-endian number of up to eight bytes.
quint64 PropertyListReader::read(quint64 offset, quint64 size)
{
    const Block& block = blockAt(offset);
    const quint64 left = block.bytes.size() - (offset - block.start);
    const char* bytes = block.bytes.constData() + (offset - block.start);
    // Eight bytes are loaded and the surplus is shifted out, 48 bits for a size of 2. The size
    // must be 1 to 8, as a shift by 64 is undefined.
    if (left >= 8)
        return qFromBigEndian<quint64>(bytes) >> (64 - 8 * size);
    // Near a block's end the number is put together byte by byte. The first byte is copied before
    // the recursion, which may load another block over this one.
    const quint64 first = quint8(*bytes);
    return size == 1 ? first : first << (8 * (size - 1)) | read(offset + 1, size - 1);
}

const PropertyListReader::Block& PropertyListReader::blockAt(quint64 offset)
{
    constexpr quint64 blockSize = 1 << 16;
    // Newest first: most reads go on where earlier ones were.
    for (size_t age = 1; age <= m_blocks.size(); ++age) {
        // The subtraction may wrap below zero, but as the number of blocks is a power of two, the
        // remainder is still right.
        const Block& block = m_blocks[(m_oldestBlock - age) % m_blocks.size()];
        // An offset before the block wraps to a huge number, so one comparison covers both ends,
        // and an unused block never matches.
        if (offset - block.start < quint64(block.bytes.size()))
            return block;
    }
    Block& block = m_blocks[m_oldestBlock++ % m_blocks.size()];
    const quint64 start = offset - offset % blockSize;
    require(offset < quint64(m_device.size()) && m_device.seek(qint64(start)));
    block = {start, m_device.read(blockSize)};
    // The device may deliver less than a block, ending before the wanted byte.
    require(offset - start < quint64(block.bytes.size()));
    return block;
}

} // namespace pelorin
