#pragma once

#include "kit/View.h"

namespace pelorin {

// Says which settings files couldn't be read at the start and where they are kept, until it is closed: once in a
// session, whichever main window shows it. Takes no room when all were read.
View SettingsNotice();

} // namespace pelorin
