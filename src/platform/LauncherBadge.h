#pragma once

namespace pelorin {

// The number on Pelorin's icon in docks and task bars that show one. 0 removes it.
void setLauncherBadge(int count);

} // namespace pelorin
