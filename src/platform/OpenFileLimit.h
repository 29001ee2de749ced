#pragma once

namespace pelorin {

// Sessions usually start with room for 1,024 descriptors, and permission to take many more.
void raiseOpenFileLimit();

} // namespace pelorin
