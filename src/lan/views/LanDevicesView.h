/*
 * Page that lists the devices found on the local network; the enum names the states its devices
 * card can show, and the scanner is built from the machine's own addresses.
 */
#pragma once

#include "kit/Page.h"
#include "lan/MacLanScanner.h"

namespace pelorin {

class LanDevicesView : public Page {
public:
    // The value holds the IPv4 addresses of the primary interface.
    explicit LanDevicesView(Value<QStringList> ownAddresses);
    LanDevicesView();

private:
    enum class Content { hosts, noNetwork, scanning, noAnswers };

    Content content() const;
    QString networkName() const;
    View devicesCard();
    View devices(Content);
    View hostTable();
    View servicesCard();
    MenuItems hostMenu(const QStringList& selection) const;
    MenuItems wakeMenu();

    Value<QStringList> m_ownAddresses;
    // Must stay declared after m_ownAddresses, since members are initialised in the order of
    // declaration.
    MacLanScanner m_scanner{m_ownAddresses};
};

} // namespace pelorin
