#pragma once

#include "kit/View.h"
#include "lookups/DNSPropagation.h"

namespace pelorin {

// Checks while it exists, and again whenever the domain or the record type changes.
class DNSPropagationView : public Box {
public:
    explicit DNSPropagationView(Value<QString> domain);

private:
    View header(Action checkAgain);
    View resolverRow(const DNSPropagation::Resolver&, const QProperty<DNSPropagation::Answer>&);

    DNSPropagation m_model;
};

} // namespace pelorin
