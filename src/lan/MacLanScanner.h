#pragma once

#include "core/SharedSuite.h"
#include "lan/LanHost.h"
#include "platform/Clock.h"
#include "platform/ServiceBrowser.h"

#include <QMap>
#include <QProperty>

#include <list>
#include <set>

namespace pelorin {

enum class LanSource { network, sample };

// Finds the devices of the local network: it makes the kernel ask for every address of the subnet and reads who has
// answered, and meanwhile listens for the names that devices announce.
class MacLanScanner {
public:
    using Services = QMap<QString, std::set<QString>>;

    // The source gives the IPv4 addresses of the primary interface. The sample's devices are found without a packet.
    explicit MacLanScanner(std::function<QStringList()> ownAddresses, Clock& clock = Clock::system(),
                           LanSource source = isDemoMode() ? LanSource::sample : LanSource::network)
        : m_ownAddresses(std::move(ownAddresses)), m_clock(clock), m_source(source)
    {
    }

    // Does nothing while a scan runs.
    void start();

    QProperty<QList<LanHost>> hosts;
    // The labels of the service types under which each name was seen. Nothing is ever removed.
    QProperty<Services> services;
    QProperty<bool> isScanning;
    QProperty<std::optional<QString>> subnet;

private:
    void startBrowsing();
    void handleBrowseResult(const QString& name, const QString& label);
    Task<> scan(RunToken);
    Task<> showSample(RunToken);

    std::function<QStringList()> m_ownAddresses;
    Clock& m_clock;
    LanSource m_source;
    std::list<ServiceBrowser> m_browsers;
    Run m_scan;
};

// The first three octets of the first address that is not link-local.
std::optional<QString> subnetPrefix(const QStringList& addresses);

} // namespace pelorin
