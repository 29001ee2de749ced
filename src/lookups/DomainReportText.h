#pragma once

#include "domain/DomainReportModel.h"

// The report as its page words it. A section with nothing to list gets one row that says why.
namespace pelorin {

QList<InfoRow> registrationRows(const DomainReportModel&);
QList<InfoRow> certificateRows(const DomainReportModel&);
// Why the certificate that the rows describe is not to be trusted.
std::optional<QString> certificateWarning(const DomainReportModel&);
QList<InfoRow> websiteRows(const DomainReportModel&);
QList<InfoRow> hostingRows(const DomainReportModel&);
QList<InfoRow> dnsAndEmailRows(const DomainReportModel&);

QString subdomainsTitle(const DomainReportModel&);
QString statusText(const SubdomainState&);

QString grade(int score);
QList<HealthCheck> failedFirst(QList<HealthCheck>);

} // namespace pelorin
