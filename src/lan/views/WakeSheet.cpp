#include "lan/views/WakeSheet.h"

#include "kit/Form.h"
#include "kit/Kit.h"
#include "lan/WakeOnLAN.h"

namespace pelorin {

WakeSheet::WakeSheet(QWidget* owner, Wake wake) : Sheet(owner), m_wake(std::move(wake))
{
    const View form = FormSection(
        {},
        {
            FormRow("MAC address", TextField{"e.g. 3c:22:fb:12:34:56", m_mac}.focused()),
            FormRow("Name", TextField{"Optional, e.g. Office PC", m_name}),
        },
        FormNote("The computer must allow it: turn on Wake-on-LAN in its firmware settings and for its network card "
                 "(on Linux: ethtool -s eth0 wol g)."));
    present(440, "Wake on LAN", form,
            {
                Button{"Cancel", [this] { dismiss(); }},
                Button{"Wake", [this] { wakeAction(); }, prominent}.shortcut(defaultAction).enabled([this] {
                    return WakeOnLAN::parseMAC(m_mac).has_value();
                }),
            });
}

// The sheet closes first: the focus that goes back is read out at once and would cut the notice of the signal short.
void WakeSheet::wakeAction()
{
    const QString name = trimmedOfSpaces(m_name);
    const QString mac = trimmedOfSpaces(m_mac);
    const Wake wake = m_wake;
    dismiss();
    wake(mac, name.isEmpty() ? mac : name);
}

} // namespace pelorin
