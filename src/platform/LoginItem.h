#pragma once

// Pelorin's XDG autostart entry.
namespace pelorin::LoginItem {

bool isEnabled();
// Throws Error.
void setEnabled(bool);

} // namespace pelorin::LoginItem
