#pragma once

#include <QString>

// Text that came from a server, a file or another process, made fit to be shown.
namespace pelorin {

// Controls, line and paragraph separators, and format characters: what would break a line or move the pen, and the
// invisible characters such as U+200B, which would make "pay\u200Bpal.com" read as "paypal.com", or those that turn
// the direction of what follows, which make "nul\u202Eevil" read as "nullive".
bool isConcealing(char32_t);

// Where the text comes in a form that uses backslash escapes of its own, as the data of DNS records does, its
// backslashes are kept, so that its escapes are not doubled.
enum class Backslashes { escaped, kept };

// The character, or its escape when it conceals something or is the backslash: "\\", "\n", "\x1B", "\u202E".
void appendEscaped(QString&, char32_t, Backslashes = Backslashes::escaped);
// Each character that conceals something, and the backslash, written as its escape, so that a text can neither break
// a line nor pass for another.
QString escapedText(QStringView, Backslashes = Backslashes::escaped);

// UTF-8 where the bytes are; otherwise Latin-1, which every byte is and in which older servers write. A sequence cut
// off at the very end does not count against UTF-8, since an answer may stop at a limit.
QString utf8OrLatin1(QByteArrayView);

} // namespace pelorin
