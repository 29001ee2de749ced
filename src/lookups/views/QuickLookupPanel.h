#pragma once

#include "kit/RoundedWindow.h"
#include "kit/ScreenChanges.h"

#include <QTimer>

namespace pelorin {

class QuickLookupView;

// The search bar that floats above every other window.
class QuickLookupPanel : public RoundedWindow {
public:
    // Made on first use.
    static QuickLookupPanel& shared();

    void show();
    void toggle();

private:
    QuickLookupPanel();
    bool event(QEvent*) override;
    void lostFocus();
    // Centred near the top of the screen's free area.
    void place(const QScreen*);

    QuickLookupView* m_view;
    // Looks again at a focus that left the panel while the window manager still named it active.
    QTimer m_focusCheck;
    // A screen that shrank would leave the panel off its edge.
    ScreenChanges m_screens;
};

} // namespace pelorin
