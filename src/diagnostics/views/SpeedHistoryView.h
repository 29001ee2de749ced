#pragma once

#include "diagnostics/SpeedHistory.h"
#include "kit/Box.h"

namespace pelorin {

// The earlier results as they were stored when it was made.
class SpeedHistoryView : public Box {
public:
    SpeedHistoryView();

private:
    void clearHistory();

    QProperty<QList<SpeedHistory::Record>> m_records{SpeedHistory::load()};
};

} // namespace pelorin
