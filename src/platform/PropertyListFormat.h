#pragma once

#include <QByteArrayView>

// What the reader and the writer of binary property lists agree on.
namespace pelorin::PropertyListFormat {

inline constexpr QByteArrayView signature = "bplist00";
inline constexpr quint64 trailerSize = 32;
// Dates are seconds since the start of 2001.
inline constexpr qint64 epochMilliseconds = 978'307'200'000;

// An object's first byte. Its low four bits hold a count, or the logarithm of a number's size.
enum Marker : quint8 {
    no = 0x08,
    yes = 0x09,
    integer = 0x10,
    real = 0x20,
    date = 0x33,
    asciiString = 0x50,
    utf16String = 0x60,
    array = 0xA0,
    dictionary = 0xD0,
};

// In place of a count: it follows as an integer object.
inline constexpr quint8 longCount = 0x0F;

} // namespace pelorin::PropertyListFormat
