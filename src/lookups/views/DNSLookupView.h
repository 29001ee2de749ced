/*
 * Declares a lookup page that owns its DNS model and turns a DnsAnswer into a view.
 */
#pragma once

#include "lookups/DNSLookupModel.h"
#include "lookups/views/LookupPage.h"

namespace pelorin {

class DNSLookupView : public LookupPage {
public:
    explicit DNSLookupView(const std::optional<QString>& initialQuery);

private:
    View result(const DnsAnswer&);

    DNSLookupModel m_model;
};

} // namespace pelorin
