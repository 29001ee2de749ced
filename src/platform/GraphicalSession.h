#pragma once

#include <QString>

#include <optional>

namespace pelorin {

// Why no window can be shown here, such as "neither DISPLAY nor WAYLAND_DISPLAY is set", or nothing when one can.
// Without a display, Qt would abort the process with advice to reinstall it.
std::optional<QString> missingDisplay();

} // namespace pelorin
