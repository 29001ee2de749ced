#pragma once

#include "core/InfoRow.h"
#include "lookups/LookupModel.h"

namespace pelorin {

// At least one of the two is present.
struct WhoisRecord {
    // From RDAP, with the dates worded.
    std::optional<QList<InfoRow>> rows;
    std::optional<QString> raw;

    bool operator==(const WhoisRecord&) const = default;
};

class WhoisLookupModel : public LookupModel<WhoisRecord> {
public:
    void lookUp() override;
};

} // namespace pelorin
