#pragma once

#include <QRect>

namespace pelorin {

// Makes a window a panel of the desktop that keeps the band it covers at the top of the screen for itself: window
// managers place and maximise other windows below it. The band is in the X server's pixels. The window manager reads
// the window's kind only when the window is first shown, so the first call comes before that. The panel stands on
// every workspace, also on those added later.
void reserveTopOfScreen(quintptr window, const QRect& band);

// Shows a window on every workspace, also on those added later, as the desktop's icons are. Comes before the window is
// first shown.
void showOnEveryWorkspace(quintptr window);

// Keeps a window that belongs to a panel, such as a drop-down, out of the task bar and the pager. Window managers drop
// these states when a window is hidden, so this comes before each time the window is shown.
void keepOffTaskbar(quintptr window);

} // namespace pelorin
