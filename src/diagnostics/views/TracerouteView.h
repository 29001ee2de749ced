/*
 * Ties the start and stop of a host page to a trace model that the page owns, and builds the
 * page's views from that model.
 */
#pragma once

#include "diagnostics/TraceModel.h"
#include "diagnostics/views/HostPage.h"

namespace pelorin {

class TracerouteView : public HostPage {
public:
    explicit TracerouteView(const std::optional<QString>& initialQuery, Clock& = Clock::system());

private:
    void start() override { m_model.start(m_query); }
    void stop() override { m_model.stop(); }

    View content();
    View progress();
    View hopCard();

    TraceModel m_model;
};

} // namespace pelorin
