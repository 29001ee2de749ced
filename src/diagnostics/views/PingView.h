#pragma once

#include "diagnostics/PingModel.h"
#include "diagnostics/views/HostPage.h"
#include "kit/Chart.h"

namespace pelorin {

class PingView : public HostPage {
public:
    explicit PingView(const std::optional<QString>& initialQuery, Clock& = Clock::system());

private:
    void start() override { m_model.start(m_query); }
    void stop() override { m_model.stop(); }

    View content();
    View figures();
    View chartCard();

    PingModel m_model;
};

// The reply times as a line, each lost echo as a red rule, and the average.
ChartData latencyChart(const PingStatistics&);

} // namespace pelorin
