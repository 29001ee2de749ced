/*
 * Builds the page that reports on one domain. A submitted query is normalized, written back to the
 * field and handed to the model. While the model has a domain the page shows the report, otherwise
 * the invitation. The cards read the same model, but each waits for its own done flag, so finished
 * parts appear while others still show a spinner.
 */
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

View spinner()
{
    return Row{Spinner()}.padding(16);
}

View sideBySide(View first, View second)
{
    return Row{first, second}.spacing(16).align(Align::fill);
}

} // namespace

DomainView::DomainView(const std::optional<QString>& initialQuery) : LookupPage(MacTool::domain)
{
    // Asks the model, not m_query, so typing in the field changes neither the report nor the
    // address offered for monitoring until the query is submitted.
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
    // Text that normalizes to nothing is ignored, and the last report stays. Otherwise the field
    // takes the normalized form, so it shows the domain that is really checked.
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
            certificateCard()),
        sideBySide(section({"Website", "safari", Tint::blue}, m_model.webDone, websiteRows),
                   section({"Hosting", "server.rack", brandBlue}, m_model.hostingDone, hostingRows)),
        section({"DNS & Email", "envelope.badge.shield.half.filled", Tint::orange}, m_model.dnsDone, dnsAndEmailRows),
        SubdomainsCard(m_model),
    }
        .spacing(16);
}

// The row builder is a plain function pointer, so the nested lambdas can copy it and call it after
// this method has returned. It runs against m_model once the done flag lets the rows appear.
View DomainView::section(const CardHeader& header, Value<bool> isDone,
                         QList<InfoRow> (*rows)(const DomainReportModel&)) const
{
    return Card(header, {When{std::move(isDone),
                              [this, rows] { return KVRows([this, rows] { return rows(m_model); }); }, spinner}});
}

// Does not use section(), because here the symbol and the tint depend on the model and a warning
// can stand above the rows. The heading follows certError, while the warning row follows
// certificateWarning().
View DomainView::certificateCard() const
{
    const auto isRejected = [this] { return m_model.certError.value().has_value(); };
    const auto warning = [this] {
        return Row{
            Symbol{"exclamationmark.triangle.fill", 14, Tint::orange}.accessibilityLabel("Warning",
                                                                                         QAccessible::Graphic),
            Text{[this] { return certificateWarning(m_model).value_or(""); }, Font::body.medium(), Tint::orange}
                .fillWidth(),
        }
            .spacing(8)
            .padding(16, 6);
    };
    const auto details = [this, warning] {
        return Column{When{[this] { return certificateWarning(m_model).has_value(); }, warning},
                      KVRows([this] { return certificateRows(m_model); })}
            .spacing(0);
    };
    return Card({.title = "SSL Certificate",
                 .symbol = [isRejected] { return isRejected() ? "lock.trianglebadge.exclamationmark" : "lock.fill"; },
                 .tint = [isRejected] { return isRejected() ? Tint::orange : Tint::green; }},
                {When{m_model.tlsDone, details, spinner}});
}

} // namespace pelorin
