#include "lookups/views/DomainView.h"

#include "infra-monitor/views/AddToMonitorButton.h"
#include "kit/Kit.h"
#include "lookups/DomainReportText.h"
#include "lookups/views/ScoreHeader.h"
#include "lookups/views/SubdomainsCard.h"

namespace pelorin {

namespace {

View invitation()
{
    return EmptyHint{
        .symbol = "checkmark.shield",
        .title = "Check a domain's health",
        .message = "Type a domain in the search field: security score, SSL, email protection, registration, hosting "
                   "and subdomains.",
        .tool = MacTool::domain,
        .examples = exampleDomains,
    };
}

View sideBySide(View first, View second)
{
    return Row{first, second}.spacing(16).align(Align::fill);
}

} // namespace

DomainView::DomainView(const std::optional<QString>& initialQuery) : LookupPage(MacTool::domain)
{
    const auto hasReport = [this] { return !m_model.domain.value().isEmpty(); };
    const auto website = [this] { return "https://" + m_model.domain.value(); };
    setSearch({.prompt = domainPrompt,
               .refreshTitle = "Check Domain Again",
               .query = m_query,
               .submit = [this] { checkDomain(); },
               .accessory = When{hasReport, [website] { return AddToMonitorButton(MonitorKind::http, website); }}},
              initialQuery);
    setBody(ToolPage(standardPageWidth, {When{hasReport, [this] { return report(); }, invitation}}));
}

void DomainView::checkDomain()
{
    if (const QString domain = normalizeDomain(m_query); !domain.isEmpty()) {
        m_query = domain;
        m_model.run(domain);
    }
}

View DomainView::report() const
{
    return Column{
        ScoreHeader(m_model),
        sideBySide(
            section({"Registration", "building.columns", Tint::indigo}, m_model.registrationDone, registrationRows),
            section({"SSL Certificate", "lock.fill", Tint::green}, m_model.tlsDone, certificateRows)),
        sideBySide(section({"Website", "safari", Tint::blue}, m_model.webDone, websiteRows),
                   section({"Hosting", "server.rack", brandBlue}, m_model.hostingDone, hostingRows)),
        section({"DNS & Email", "envelope.badge.shield.half.filled", Tint::orange}, m_model.dnsDone, dnsAndEmailRows),
        SubdomainsCard(m_model),
    }
        .spacing(16);
}

View DomainView::section(const CardHeader& header, Value<bool> isDone,
                         QList<InfoRow> (*rows)(const DomainReportModel&)) const
{
    return Card(header,
                {When{std::move(isDone), [this, rows] { return KVRows([this, rows] { return rows(m_model); }); },
                      [] { return Row{Spinner()}.padding(16); }}});
}

} // namespace pelorin
