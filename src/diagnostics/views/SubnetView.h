#pragma once

#include "core/InfoRow.h"
#include "kit/Page.h"

namespace pelorin {

class SubnetView : public Page {
public:
    // Without a query it opens on the network of the first of the machine's IPv4 addresses.
    SubnetView(const std::optional<QString>& initialQuery, const QStringList& ownAddresses);

private:
    void calculate();
    View content();
    View resultCard();

    QProperty<QString> m_query;
    QProperty<QList<InfoRow>> m_rows;
    QProperty<std::optional<QString>> m_error;
};

} // namespace pelorin
