#pragma once

#include "core/IPDetails.h"
#include "core/InfoRow.h"
#include "lookups/LookupModel.h"

namespace pelorin {

// An empty query asks about the machine's own public address.
class IPLookupModel : public LookupModel<IPDetails> {
public:
    void lookUp() override;

    // What a monitor would ping; empty while there is nothing to offer.
    QString monitorTarget() const;
};

QList<InfoRow> locationRows(const IPDetails&);
QList<InfoRow> networkRows(const IPDetails&);
QList<InfoRow> connectionRows(const IPDetails&);

} // namespace pelorin
