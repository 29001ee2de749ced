#pragma once

#include <QObject>

namespace pelorin {

// Keeps AppState::hasVisibleWindow up to date. Windows with the property "isStatusBar" do not count.
class WindowVisibility : public QObject {
public:
    WindowVisibility();

private:
    bool eventFilter(QObject*, QEvent*) override;
};

} // namespace pelorin
