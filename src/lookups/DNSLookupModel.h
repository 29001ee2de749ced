/*
 * Lookup model whose result is the DNS answer for a domain.
 */
#pragma once

#include "core/Dns.h"
#include "lookups/LookupModel.h"

namespace pelorin {

class DNSLookupModel : public LookupModel<DnsAnswer> {
public:
    void lookUp() override;
};

} // namespace pelorin
