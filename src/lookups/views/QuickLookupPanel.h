#pragma once

#include "kit/RoundedWindow.h"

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

    QuickLookupView* m_view;
    // Looks again at a focus that left the panel while the window manager still named it active.
    QTimer m_focusCheck;
};

} // namespace pelorin
