#pragma once

#include "diagnostics/PortScanModel.h"
#include "diagnostics/views/HostPage.h"

namespace pelorin {

class PortScanView : public HostPage {
public:
    // The machine's IPv4 addresses suggest a gateway to scan.
    PortScanView(const std::optional<QString>& initialQuery, Value<QStringList> ownAddresses);

    static QList<quint16> ports();

private:
    void start() override { m_model.start(m_query, ports()); }
    void stop() override { m_model.stop(); }

    View presetBar();
    View content();
    View resultsCard();

    Value<QStringList> m_ownAddresses;
    PortScanModel m_model;
};

} // namespace pelorin
