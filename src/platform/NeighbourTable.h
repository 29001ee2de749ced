#pragma once

#include <QString>

namespace pelorin {

// The kernel's IPv4 neighbours as "arp -an" lists them: "? (192.0.2.1) at 02:00:00:00:00:01 on eth0 [ethernet]",
// followed, as there, by the machine's own addresses on the interfaces that speak ARP. Empty when nothing can be read.
QString neighbourTableText();

} // namespace pelorin
