#pragma once

#include <QString>

// The texts of a certificate as they can be shown. Whoever made the certificate chose its bytes.
namespace pelorin::X509 {

// The characters of a string element with that tag, escaped as escapedText() does. What its type cannot hold is
// written as the escapes of its bytes.
QString decodedText(quint8 tag, QByteArrayView content);

} // namespace pelorin::X509
