/*
 * Declares the domain page, which keeps the typed query apart from the report model.
 */
#pragma once

#include "domain/DomainReportModel.h"
#include "kit/Card.h"
#include "lookups/views/LookupPage.h"

namespace pelorin {

class DomainView : public LookupPage {
public:
    explicit DomainView(const std::optional<QString>& initialQuery);

    const DomainReportModel& model() const { return m_model; }

private:
    void checkDomain();
    View report() const;
    View certificateCard() const;
    View section(const CardHeader&, Value<bool> isDone, QList<InfoRow> (*rows)(const DomainReportModel&)) const;

    // Bound to the search field. It can differ from the model's domain until checkDomain() runs.
    QProperty<QString> m_query;
    DomainReportModel m_model;
};

} // namespace pelorin
