/*
 * Appends JSON text straight to one byte array, with no tree of values in between. Each key, value
 * and opening bracket first passes through beginValue, which writes the comma and indentation that
 * its place calls for. That place is known from a stack with one flag for each open object or
 * array, and from a mark that a key has just been written. Calls must therefore nest properly,
 * with each key followed by exactly one value, object or array.
 */
#include "core/JsonWriter.h"

#include <cstring>

namespace pelorin {

namespace {

constexpr qsizetype indentWidth = 4;

char hexDigit(unsigned digit)
{
    return "0123456789abcdef"[digit & 0xf];
}

char* writeEscape(char* out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    // Four digits, highest first: 0x1f gives 0, 0, 1, f.
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = hexDigit(unit >> shift);
    return out;
}

char* writeUtf8(char* out, char32_t point)
{
    // Expects a point of 0x80 or more, as there is no one-byte form here. U+00E9 becomes 0xc3
    // 0xa9: the lead byte carries the upper bits, and the last line adds the lowest six.
    if (point < 0x800) {
        *out++ = char(0xc0 | point >> 6);
    } else if (point < 0x10000) {
        *out++ = char(0xe0 | point >> 12);
        *out++ = char(0x80 | (point >> 6 & 0x3f));
    } else {
        *out++ = char(0xf0 | point >> 18);
        *out++ = char(0x80 | (point >> 12 & 0x3f));
        *out++ = char(0x80 | (point >> 6 & 0x3f));
    }
    *out++ = char(0x80 | (point & 0x3f));
    return out;
}

char16_t codeUnit(char latin1)
{
    // Where char is signed, converting it directly would turn 0xe9 into 0xffe9.
    return static_cast<unsigned char>(latin1);
}

char16_t codeUnit(char16_t utf16)
{
    return utf16;
}

// The letter of JSON's short escape for this unit, if it has one.
char shortEscape(char16_t unit)
{
    switch (unit) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return 0;
    }
}

// As Qt escapes: the short forms where JSON has them, \u for other control characters and for a surrogate that has no
// partner, and everything else as UTF-8. Units are UTF-16 or Latin-1.
template <typename Unit>
void appendString(QByteArray& text, const Unit* unit, const Unit* const end)
{
    // No unit takes more than six bytes. Growing a QByteArray keeps room ahead, as appending does.
    const qsizetype start = text.size();
    text.resize(start + 2 + (end - unit) * 6);
    char* out = text.data() + start;
    *out++ = '"';
    while (unit != end) {
        const char16_t current = codeUnit(*unit++);
        // A high surrogate and the low one after it are taken together: 0xd83c 0xdf10 is U+1F310,
        // four bytes of UTF-8. The check against the end comes before the look at the next unit.
        if (current >= 0x80) {
            if (!QChar::isSurrogate(current))
                out = writeUtf8(out, current);
            else if (QChar::isHighSurrogate(current) && unit != end && QChar::isLowSurrogate(codeUnit(*unit)))
                out = writeUtf8(out, QChar::surrogateToUcs4(current, codeUnit(*unit++)));
            else
                out = writeEscape(out, current);
            continue;
        }
        const char shortForm = shortEscape(current);
        if (shortForm) {
            *out++ = '\\';
            *out++ = shortForm;
        } else if (current < 0x20) {
            out = writeEscape(out, current);
        } else {
            *out++ = char(current);
        }
    }
    *out++ = '"';
    // Gives back the unused room: "a" with its quotes takes 3 of the 8 bytes set aside.
    text.resize(out - text.constData());
}

} // namespace

JsonWriter::JsonWriter(Form form, qsizetype expectedSize) : m_form(form)
{
    m_text.reserve(expectedSize);
}

void JsonWriter::indent(qsizetype depth)
{
    if (m_form == Form::indented)
        m_text.append(depth * indentWidth, ' ');
}

void JsonWriter::beginValue()
{
    // A value after a key stays on the key's line, and the outermost value has nothing before it.
    // The mark is cleared in either case, so that the next key gets its comma.
    if (std::exchange(m_isAfterKey, false) || m_isFilled.empty())
        return;
    if (m_isFilled.back())
        m_text.append(m_form == Form::indented ? ",\n" : ",");
    m_isFilled.back() = true;
    // The depth is the number of open objects and arrays, so a key in the outermost object is
    // indented by 4 spaces.
    indent(qsizetype(m_isFilled.size()));
}

void JsonWriter::begin(char opening)
{
    beginValue();
    m_text.append(opening);
    if (m_form == Form::indented)
        m_text.append('\n');
    // Pushed only after beginValue, which has to mark the enclosing object or array and indent by
    // its depth.
    m_isFilled.push_back(false);
}

void JsonWriter::end(char closing)
{
    // Something must be open here, as back() on an empty vector is undefined.
    const bool wasFilled = m_isFilled.back();
    m_isFilled.pop_back();
    // The line break after the opening bracket already serves an empty object, which comes out as
    // "{", a line break and "}".
    if (wasFilled && m_form == Form::indented)
        m_text.append('\n');
    indent(qsizetype(m_isFilled.size()));
    m_text.append(closing);
    // Closing the outermost bracket ends the indented document with a line break.
    if (m_isFilled.empty() && m_form == Form::indented)
        m_text.append('\n');
}

void JsonWriter::beginObject()
{
    begin('{');
}

void JsonWriter::endObject()
{
    end('}');
}

void JsonWriter::beginArray()
{
    begin('[');
}

void JsonWriter::endArray()
{
    end(']');
}

void JsonWriter::key(const char* name)
{
    beginValue();
    appendString(m_text, name, name + std::strlen(name));
    m_text.append(m_form == Form::indented ? ": " : ":");
    // Makes the next beginValue write neither comma nor indentation between the key and its value.
    m_isAfterKey = true;
}

void JsonWriter::value(const QString& string)
{
    beginValue();
    const QStringView units = string;
    appendString(m_text, units.utf16(), units.utf16() + units.size());
}

void JsonWriter::value(bool truth)
{
    beginValue();
    m_text.append(truth ? "true" : "false");
}

void JsonWriter::value(qint64 number)
{
    beginValue();
    // Written as an integer, so large numbers keep every digit, which a double could not hold
    // beyond 2^53.
    m_text.append(QByteArray::number(number));
}

QByteArray JsonWriter::take()
{
    // Moves the text out without copying it and leaves the writer's own empty.
    return std::exchange(m_text, {});
}

} // namespace pelorin
