#pragma once

#include "platform/WindowOcclusion.h"

#include <QObject>

namespace pelorin {

// Keeps AppState::hasVisibleWindow up to date. Windows with the property "isStatusBar" do not count, nor do windows
// that others cover wholly.
class WindowVisibility : public QObject {
public:
    WindowVisibility();

private:
    bool eventFilter(QObject*, QEvent*) override;
    bool counts(const QWidget* window) const;
    void update();

    WindowOcclusion m_occlusion{[this] { update(); }};
};

} // namespace pelorin
