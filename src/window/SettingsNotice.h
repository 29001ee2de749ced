#pragma once

#include "kit/View.h"

namespace pelorin {

// Says which settings files couldn't be read at the start and where they are kept, until it is closed: once in a
// session, whichever main window shows it. Opens again for what a later save finds: a file damaged meanwhile, or
// settings that can't be saved. Takes no room while there is nothing to tell.
View SettingsNotice();

} // namespace pelorin
