/*
 * A lookup page that owns its WHOIS model and draws the record as cards.
 */
#pragma once

#include "lookups/WhoisLookupModel.h"
#include "lookups/views/LookupPage.h"

namespace pelorin {

class WhoisLookupView : public LookupPage {
public:
    explicit WhoisLookupView(const std::optional<QString>& initialQuery);

private:
    View result(const WhoisRecord&);
    View rawRecord(const QString& text);

    WhoisLookupModel m_model;
    // Whether the raw record is unfolded, kept from one result to the next.
    QProperty<bool> m_showRaw;
};

} // namespace pelorin
