#pragma once

#include <QString>

namespace pelorin {

// Whether the text names an address of a private, loopback, shared or link-local range.
bool isPrivateAddress(const QString& address);

} // namespace pelorin
