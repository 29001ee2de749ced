/*
 * Makes foreign text visible and harmless to a line's layout by writing concealing characters as
 * escapes, and decodes bytes whose encoding is not known. Escaping goes by whole code points, so a
 * surrogate pair is judged as one character.
 */
#include "core/OutsideText.h"

#include <QStringDecoder>

namespace pelorin {

namespace {

QString hex(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

} // namespace

bool isConcealing(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 || character == 0x2029 ||
           QChar::category(character) == QChar::Other_Format;
}

void appendEscaped(QString& text, char32_t character, Backslashes backslashes)
{
    switch (character) {
    case '\\': text += backslashes == Backslashes::escaped ? "\\\\" : "\\"; return;
    case 0: text += "\\0"; return;
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    case '\t': text += "\\t"; return;
    default: break;
    }
    if (character < 0x20 || character == 0x7F)
        text += "\\x" + hex(character, 2);
    else if (isConcealing(character))
        text += character > 0xFFFF ? "\\U" + hex(character, 8) : "\\u" + hex(character, 4);
    else
        text += QString::fromUcs4(&character, 1);
}

QString escapedText(QStringView text, Backslashes backslashes)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const char32_t character : text.toUcs4())
        appendEscaped(escaped, character, backslashes);
    return escaped;
}

QString utf8OrLatin1(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // The error state is known only after decoding; one bad sequence makes the whole text Latin-1,
    // not just that part.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace pelorin
