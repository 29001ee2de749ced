#pragma once

#include "core/InfoRow.h"
#include "domain/Subdomain.h"
#include "domain/SubdomainDiscovery.h"
#include "platform/Clock.h"
#include "platform/Observed.h"

namespace pelorin {

struct HealthCheck {
    QString label;
    bool pass = false;
    int points = 0;

    bool operator==(const HealthCheck&) const = default;
};

// The health report of one domain. Its five sections run side by side and publish each result as soon as it is known.
class DomainReportModel {
public:
    explicit DomainReportModel(Clock& clock = Clock::system()) : m_clock(clock) {}

    // Replaces the report, also one that is under way. Text without a domain in it changes nothing.
    void run(const QString& text);

    // Always nine, worth 100 points together.
    QList<HealthCheck> checks() const;
    int score() const;
    // Whether the score is final. Hosting and subdomains may still be arriving.
    bool allDone() const;
    int liveCount() const;

    void apply(const SubdomainUpdate&);

    template <typename T>
    using Optional = QProperty<std::optional<T>>;

    QProperty<QString> domain, apex;
    QProperty<bool> isRunning;
    QProperty<bool> registrationDone, dnsDone, tlsDone, webDone, hostingDone, subdomainsDone;

    Optional<QList<InfoRow>> registration;
    Optional<QString> registrar, created, expires;
    Optional<int> expiresInDays;
    Optional<bool> dnssec;
    QProperty<bool> unregistered;

    QProperty<QStringList> a, aaaa, mx, ns, caa;
    Optional<QString> spf, dmarc;

    Optional<QString> certSubject, certIssuer, tlsProtocol, certError;
    Optional<QDateTime> certNotAfter;

    Optional<int> httpStatus;
    Optional<QString> finalURL, server, webError;
    Optional<int> responseMs;
    QProperty<bool> hsts, httpRedirectsToHttps;

    Optional<QString> hostIP, hostISP, hostASN, hostLocation;

    Observed<QList<Subdomain>> subdomains;
    QProperty<QStringList> subdomainSources;
    QProperty<int> sourcesDone;
    static constexpr int sourcesTotal = subdomainSourceCount;
    QProperty<QStringList> sameIPDomains;

private:
    void reset();
    Task<> runSections(RunToken);

    Task<> runRegistration(RunToken);
    Task<> runDNS(RunToken);
    Task<> completeFromApex(RunToken);
    Task<> runHosting(RunToken);
    Task<> runTLS(RunToken);
    Task<> runWebsite(RunToken);
    Task<> runSubdomains(RunToken);

    void take(const SubdomainUpdate::Found&);
    void take(const SubdomainUpdate::Resolved&);
    void take(const SubdomainUpdate::SameIP&);
    void take(const SubdomainUpdate::SourceDone&);
    void flushResolved();

    Clock& m_clock;
    Run m_run;
    QHash<QString, SubdomainState> m_pendingResolved;
    bool m_flushScheduled = false;
};

// The value of a DMARC record's policy tag, or "set" when it has none.
QString dmarcPolicy(const QString& record);

// Whether an answer to a plain HTTP request sends the browser on to HTTPS.
bool redirectsToHttps(const QString& answer);

} // namespace pelorin
