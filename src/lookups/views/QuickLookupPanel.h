#pragma once

#include "kit/RoundedWindow.h"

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

    QuickLookupView* m_view;
};

} // namespace pelorin
