#pragma once

#include "kit/Sheet.h"

namespace pelorin {

// Asks for the hardware address of a computer to wake.
class WakeSheet : public Sheet {
public:
    using Wake = std::function<void(const QString& mac, const QString& name)>;

    WakeSheet(QWidget* owner, Wake);

private:
    void wakeAction();

    Wake m_wake;
    QProperty<QString> m_mac;
    QProperty<QString> m_name;
};

} // namespace pelorin
