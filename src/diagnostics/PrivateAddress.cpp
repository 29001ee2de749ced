#include "diagnostics/PrivateAddress.h"

#include "core/Strings.h"

namespace pelorin {

bool isPrivateAddress(const QString& address)
{
    const QString text = address.toLower();
    if (text.contains(':'))
        return text.startsWith("fe80") || text.startsWith("fc") || text.startsWith("fd") || text == "::1";

    QList<qint64> numbers;
    for (const QString& piece : text.split('.')) {
        if (const auto number = parseInteger(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 4)
        return false;

    const qint64 second = numbers[1];
    switch (numbers[0]) {
    case 10:
    case 127: return true;
    case 100: return second >= 64 && second <= 127;
    case 169: return second == 254;
    case 172: return second >= 16 && second <= 31;
    case 192: return second == 168;
    default: return false;
    }
}

} // namespace pelorin
