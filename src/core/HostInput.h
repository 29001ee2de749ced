#pragma once

#include <QString>

namespace pelorin {

// Whether the text looks like an address rather than a name. Ranges are not checked.
bool isIPAddress(const QString& text);

// The bare lower-case domain in whatever was typed or pasted; empty when there is none.
QString normalizeDomain(const QString& text);

} // namespace pelorin
