/*
 * Declares the IP lookup page, whose model also holds the query text.
 */
#pragma once

#include "lookups/IPLookupModel.h"
#include "lookups/views/LookupPage.h"

namespace pelorin {

class IPLookupView : public LookupPage {
public:
    explicit IPLookupView(const std::optional<QString>& initialQuery);

private:
    IPLookupModel m_model;
};

} // namespace pelorin
