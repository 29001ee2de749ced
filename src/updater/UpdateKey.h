#pragma once

#include <QByteArray>

namespace pelorin {

// The public key that updates must be signed with, fixed when the program is linked. Empty when it trusts none.
QByteArray updateKey();

} // namespace pelorin
