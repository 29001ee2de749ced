#pragma once

#include <QString>

// The texts of a certificate as they can be shown. Whoever made the certificate chose its bytes.
namespace pelorin::X509 {

// The characters of a string element with that tag. What its type cannot hold is written as the escapes of its bytes.
QString decodedText(quint8 tag, QByteArrayView content);

// Control characters, format characters (the invisible ones and those that turn the direction of a line) and the
// backslash are written as escapes, so that a name can neither break a line nor pass for another.
QString escapedText(QStringView);

} // namespace pelorin::X509
