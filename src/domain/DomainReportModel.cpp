/*
 * Starts a report and steers its sections. Each run clears the fields, takes a new token and
 * passes it to every section; a section that finds its token stale after waiting leaves without
 * writing, so an older run cannot spill into the newer report.
 */
#include "domain/DomainReportModel.h"

#include "core/HostInput.h"
#include "domain/ApexDomain.h"
#include "domain/TLSInspector.h"

namespace pelorin {

namespace {

template <typename... T>
void clear(QProperty<T>&... fields)
{
    (fields.setValue(T{}), ...);
}

} // namespace

void DomainReportModel::run(const QString& text)
{
    const QString name = normalizeDomain(text);
    if (name.isEmpty())
        return;
    reset();
    domain = name;
    isRunning = true;
    runSections(m_run.start());
}

// A field added to the report has to be added here too, or its value from the last domain stays
// visible in the next report.
void DomainReportModel::reset()
{
    clear(registrationDone, dnsDone, tlsDone, webDone, hostingDone, subdomainsDone);
    clear(registration, registrar, created, expires, expiresInDays, dnssec, unregistered);
    clear(a, aaaa, mx, ns, caa, spf, dmarc);
    clear(certSubject, certIssuer, tlsProtocol, certError, certNotAfter);
    clear(httpStatus, finalURL, server, webError, responseMs, hsts, httpRedirectsToHttps);
    clear(hostIP, hostISP, hostASN, hostLocation);
    clear(subdomainSources, sourcesDone, sameIPDomains);
    subdomains.setValue({});
    m_pendingResolved.clear();
    m_flushScheduled = false;
}

bool DomainReportModel::allDone() const
{
    return registrationDone && dnsDone && tlsDone && webDone;
}

Task<> DomainReportModel::runSections(RunToken token)
{
    // The apex comes before the sections because registration and DNS read it.
    const QString zone = co_await apexDomain(domain, token);
    if (token.isStale())
        co_return;
    apex = zone;

    // The sections are all created before the first is awaited; the loop only waits for their
    // ends.
    std::array sections{runRegistration(token), runDNS(token), runTLS(token), runWebsite(token), runSubdomains(token)};
    for (Task<>& section : sections)
        co_await section;
    if (!token.isStale())
        isRunning = false;
}

Task<> DomainReportModel::runTLS(RunToken token)
{
    const TLSInspector::Result result = co_await TLSInspector::inspect(domain, token);
    if (token.isStale())
        co_return;
    if (result.certificate) {
        certSubject = result.certificate->subject;
        certIssuer = result.certificate->issuer;
        certNotAfter = result.certificate->notAfter;
        tlsProtocol = result.certificate->tlsProtocol;
    }
    // Stored apart from the certificate, as a result may carry both: checks() wants a date in the
    // future and no failure.
    certError = result.failure;
    tlsDone = true;
}

} // namespace pelorin
