/*
 * Turns a domain report into titled rows and short texts for display. Each section function reads
 * the report's current fields, words them and hands them to infoRows. Registration, certificate
 * and hosting rows then pass through orResult, which puts a single explaining row in place of an
 * empty list. Nothing is stored here, so the functions can be called in any order.
 */
#include "lookups/DomainReportText.h"

#include "lookups/DateText.h"

namespace pelorin {

namespace {

// Applies the wording only to a field that has a value. An absent one stays absent, which keeps
// "unknown" apart from a value such as false: unsigned DNSSEC reads "Not enabled", unknown DNSSEC
// gets no text.
template <typename T, typename Word>
std::optional<QString> worded(const DomainReportModel::Optional<T>& field, Word word)
{
    return field.value() ? std::optional<QString>(word(*field.value())) : std::nullopt;
}

QList<InfoRow> orResult(const QList<InfoRow>& rows, const QString& emptyText)
{
    return rows.isEmpty() ? QList<InfoRow>{{"Result", emptyText}} : rows;
}

QString lines(const QStringList& values)
{
    return values.join('\n');
}

// Shared by the rows and the warning, so that both decide by the same test whether there is a
// certificate to describe.
QList<InfoRow> certificateDetails(const DomainReportModel& report)
{
    return infoRows({
        {"Issued to", report.certSubject},
        {"Issuer", report.certIssuer},
        {"Valid until", worded(report.certNotAfter, longDateText)},
        {"Protocol", report.tlsProtocol},
    });
}

} // namespace

QList<InfoRow> registrationRows(const DomainReportModel& report)
{
    const auto dateText = [](const QString& text) { return registryDateText(text); };
    const auto rows = infoRows({
        {"Registrar", report.registrar},
        {"Created", worded(report.created, dateText)},
        {"Expires", worded(report.expires, dateText)},
        {"DNSSEC", worded(report.dnssec, [](bool isSigned) { return isSigned ? "Signed" : "Not enabled"; })},
    });
    // An empty list has two causes: the domain is known to be unregistered, or the registry gave
    // nothing to show.
    return orResult(rows, report.unregistered ? "Not registered" : "Registry data unavailable");
}

QList<InfoRow> certificateRows(const DomainReportModel& report)
{
    return orResult(certificateDetails(report), report.certError.value().value_or("No certificate"));
}

std::optional<QString> certificateWarning(const DomainReportModel& report)
{
    // Without details the error already stands in the "Result" row of certificateRows, and a
    // warning would say it twice.
    return certificateDetails(report).isEmpty() ? std::nullopt : report.certError.value();
}

QList<InfoRow> websiteRows(const DomainReportModel& report)
{
    // The HTTP status decides whether the site responded. Without it the other fields are not
    // read, and the web error or "No response" is the only row.
    const std::optional<int> status = report.httpStatus;
    if (!status)
        return orResult({}, report.webError.value().value_or("No response"));
    return infoRows({
        {"Status", "HTTP " + QString::number(*status)},
        {"Final URL", report.finalURL},
        {"Server", report.server},
        {"Response time", worded(report.responseMs, [](int time) { return QString::number(time) + " ms"; })},
        {"HSTS", report.hsts ? "Enabled" : "Not enabled"},
        {"HTTP → HTTPS", report.httpRedirectsToHttps ? "Redirects" : "No redirect"},
    });
}

QList<InfoRow> hostingRows(const DomainReportModel& report)
{
    const auto rows = infoRows({
        {"IP address", report.hostIP},
        {"Provider", report.hostISP},
        {"Network", report.hostASN},
        {"Location", report.hostLocation},
    });
    // The hosting fields describe an IPv4 address, hence this wording when all of them are
    // missing.
    return orResult(rows, "Doesn't resolve to IPv4");
}

QList<InfoRow> dnsAndEmailRows(const DomainReportModel& report)
{
    return infoRows({
        {"A", lines(report.a)},
        {"AAAA", lines(report.aaaa)},
        {"Name servers", lines(report.ns)},
        {"Mail (MX)", lines(report.mx)},
        {"SPF", report.spf.value().value_or("Missing")},
        {"DMARC", report.dmarc.value().value_or("Missing")},
        {"CAA", report.caa.value().isEmpty() ? "None" : lines(report.caa)},
    });
}

QString subdomainsTitle(const DomainReportModel& report)
{
    // With 3 live out of 12 found this reads "Subdomains (3 live / 12)".
    return QString("Subdomains (%1 live / %2)").arg(report.liveCount()).arg(report.subdomains->size());
}

QString statusText(const SubdomainState& state)
{
    // Indexed by the numeric value of the kind, so the texts must keep the order of that enum, and
    // a new kind needs a text here.
    static const std::array<QString, 4> texts{"Live", "Checking…", "Not resolving", "Not checked"};
    return texts[size_t(state.kind)];
}

QString grade(int score)
{
    // The lower bounds are inclusive: 90 is an A, 89 a B, 60 a C, 59 a D and 39 an F.
    return score >= 90 ? "A" : score >= 75 ? "B" : score >= 60 ? "C" : score >= 40 ? "D" : "F";
}

QList<HealthCheck> failedFirst(QList<HealthCheck> checks)
{
    // false sorts before true, which puts failed checks on top. The stable sort keeps the given
    // order within both groups.
    std::ranges::stable_sort(checks, {}, &HealthCheck::pass);
    return checks;
}

} // namespace pelorin
