#include "domain/CertificateText.h"

#include "core/OutsideText.h"

namespace pelorin::X509 {

namespace {

enum Tag : quint8 {
    utf8String = 0x0C,
    numericString = 0x12,
    printableString = 0x13,
    teletexString = 0x14,
    ia5String = 0x16,
    visibleString = 0x1A,
    universalString = 0x1C,
    bmpString = 0x1E,
};

constexpr char32_t lastCharacter = 0x10FFFF;

bool isSurrogate(char32_t character)
{
    return character >= 0xD800 && character <= 0xDFFF;
}

QString hex(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

void appendBytes(QString& text, QByteArrayView bytes)
{
    for (const char byte : bytes)
        text += "\\x" + hex(quint8(byte), 2);
}

// The length of the well-formed sequence at the start of the bytes, or 0.
qsizetype readUtf8(QByteArrayView bytes, char32_t& character)
{
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = quint8(bytes.front());
    const qsizetype length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    character = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (const char byte : bytes.sliced(1, length - 1)) {
        if ((quint8(byte) & 0xC0) != 0x80)
            return 0;
        character = character << 6 | (quint8(byte) & 0x3F);
    }
    return character < least[length] || character > lastCharacter || isSurrogate(character) ? 0 : length;
}

// Big-endian units of two or four bytes. A pair of surrogates in two-byte units is let through, as some writers of
// certificates use them.
qsizetype readUnits(QByteArrayView bytes, qsizetype width, char32_t& character)
{
    const auto unit = [&bytes, width](qsizetype index) {
        char32_t value = 0;
        for (const char byte : bytes.sliced(index * width, width))
            value = value << 8 | quint8(byte);
        return value;
    };
    if (bytes.size() < width)
        return 0;
    character = unit(0);
    if (width == 2 && character >= 0xD800 && character <= 0xDBFF && bytes.size() >= 4) {
        if (const char32_t low = unit(1); low >= 0xDC00 && low <= 0xDFFF) {
            character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
            return 4;
        }
    }
    return character > lastCharacter || isSurrogate(character) ? 0 : width;
}

// A unit that does not decode is written as the escapes of its bytes, and decoding goes on after it.
template <typename Read>
QString decoded(QByteArrayView bytes, qsizetype unitWidth, Read read)
{
    QString text;
    while (!bytes.isEmpty()) {
        char32_t character = 0;
        qsizetype length = read(bytes, character);
        if (length > 0) {
            appendEscaped(text, character);
        } else {
            length = std::min(unitWidth, bytes.size());
            appendBytes(text, bytes.first(length));
        }
        bytes = bytes.sliced(length);
    }
    return text;
}

} // namespace

QString decodedText(quint8 tag, QByteArrayView content)
{
    const auto oneByte = [](char32_t last) {
        return [last](QByteArrayView bytes, char32_t& character) {
            character = quint8(bytes.front());
            return character <= last ? 1 : 0;
        };
    };
    const auto units = [](qsizetype width) {
        return [width](QByteArrayView bytes, char32_t& character) { return readUnits(bytes, width, character); };
    };
    switch (tag) {
    case numericString:
    case printableString:
    case ia5String:
    case visibleString: return decoded(content, 1, oneByte(0x7F));
    // Its character set is rarely what the writers mean; they mean Latin-1.
    case teletexString: return decoded(content, 1, oneByte(0xFF));
    case bmpString: return decoded(content, 2, units(2));
    case universalString: return decoded(content, 4, units(4));
    // Rarer types and elements that are no strings at all are read as the most common type.
    case utf8String:
    default: return decoded(content, 1, readUtf8);
    }
}

} // namespace pelorin::X509
