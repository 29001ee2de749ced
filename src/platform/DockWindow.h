#pragma once

#include <QRect>

namespace pelorin {

// Makes a window a panel of the desktop that keeps the band it covers at the top of the screen for itself: window
// managers place and maximise other windows below it. The band is in the X server's pixels. The window manager reads
// the window's kind only when the window is first shown, so the first call comes before that.
void reserveTopOfScreen(quintptr window, const QRect& band);

} // namespace pelorin
