/*
 * Turns the fields of the report into pass or fail checks and adds up the points of those passed.
 * Nothing is stored: each call reads the fields and the clock afresh, and a field that has not
 * arrived counts as failed, so a report that was just reset scores 0.
 */
#include "core/Strings.h"
#include "domain/DomainReportModel.h"
#include "domain/RegistryDate.h"

namespace pelorin {

namespace {

HealthCheck check(int points, bool pass, const QString& passed, const QString& failed)
{
    return {pass ? passed : failed, pass, points};
}

HealthCheck certificateExpiry(const std::optional<QDateTime>& notAfter, const QDateTime& now)
{
    constexpr int points = 10;
    if (!notAfter)
        return {"Certificate expiry unknown", false, points};
    const int days = wholeDaysBetween(now, *notAfter);
    // Compares the moments, not the days, because the day count is 0 on both sides of the expiry.
    // A certificate that ended 36 hours ago gives -1 and reads "1 day"; 14 whole days left still
    // pass, 13 do not.
    if (*notAfter <= now) {
        const QString ago = days == 0 ? "less than a day" : days == -1 ? "1 day" : QString("%1 days").arg(-days);
        return {"Certificate expired " + ago + " ago", false, points};
    }
    return check(points, days >= 14, QString("Certificate valid for %1 more days").arg(days),
                 QString("Certificate expires in %1 days").arg(days));
}

HealthCheck registrationExpiry(std::optional<int> days)
{
    constexpr int points = 5;
    if (!days)
        return {"Registration expiry unknown", false, points};
    return check(points, *days >= 31, QString("Domain renews in %1 days").arg(*days),
                 QString("Domain expires in %1 days!").arg(*days));
}

} // namespace

QList<HealthCheck> DomainReportModel::checks() const
{
    const QDateTime now = m_clock.now();
    // An empty optional compares as less than any date, so a missing certificate fails here
    // without a test of its own.
    const bool hasValidCertificate = certNotAfter.value() > now && !certError.value();
    const QString policy = dmarcPolicy(dmarc.value().value_or(""));
    return {
        check(20, hasValidCertificate, "HTTPS with a valid certificate", "No valid HTTPS certificate"),
        certificateExpiry(certNotAfter, now),
        check(10, httpRedirectsToHttps, "HTTP redirects to HTTPS", "HTTP does not redirect to HTTPS"),
        check(10, hsts, "HSTS enabled", "HSTS not enabled"),
        check(15, spf.value().has_value(), "SPF email protection", "No SPF record (spoofing risk)"),
        check(15, dmarc.value().has_value(), "DMARC policy: " + policy, "No DMARC record"),
        check(10, dnssec.value() == true, "DNSSEC signed", "DNSSEC not enabled"),
        registrationExpiry(expiresInDays),
        check(5, !caa.value().isEmpty(), "CAA restricts certificate issuers", "No CAA record"),
    };
}

int DomainReportModel::score() const
{
    int sum = 0;
    for (const HealthCheck& check : checks())
        sum += check.pass ? check.points : 0;
    return sum;
}

QString dmarcPolicy(const QString& record)
{
    for (const QString& piece : record.split(';')) {
        // "v=DMARC1; p=Reject; sp=none" gives "reject". The subdomain tag "sp=" does not match,
        // since the piece has to begin with "p=".
        if (const QString tag = trimmedOfSpaces(piece).toLower(); tag.startsWith("p="))
            return tag.sliced(2);
    }
    return "set";
}

} // namespace pelorin
