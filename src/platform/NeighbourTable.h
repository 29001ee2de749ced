#pragma once

#include <QString>

namespace pelorin {

// The kernel's IPv4 neighbours as "arp -an" lists them: "? (192.0.2.1) at 02:00:00:00:00:01 on eth0 [ethernet]".
// Empty when the table cannot be read.
QString neighbourTableText();

} // namespace pelorin
