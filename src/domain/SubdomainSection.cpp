#include "domain/DomainReportModel.h"
#include "domain/SubdomainNames.h"

namespace pelorin {

namespace {

using Kind = SubdomainState::Kind;

// Resolutions come in bursts, and each change of the list redraws its table.
constexpr double flushDelay = 0.25;

} // namespace

Task<> DomainReportModel::runSubdomains(RunToken token)
{
    const auto send = [this, token](const SubdomainUpdate& update) {
        if (!token.isStale())
            apply(update);
    };
    co_await discoverSubdomains(apex, send, token);
    if (token.isStale())
        co_return;

    flushResolved();
    subdomains.modify([](QList<Subdomain>& list) {
        for (Subdomain& entry : list) {
            if (entry.state.kind == Kind::pending)
                entry.state.kind = Kind::notChecked;
        }
    });
    subdomainsDone = true;
}

int DomainReportModel::liveCount() const
{
    return int(std::ranges::count_if(subdomains.value(), &SubdomainState::isLive, &Subdomain::state));
}

void DomainReportModel::apply(const SubdomainUpdate& update)
{
    std::visit([this](const auto& news) { take(news); }, update.news);
}

void DomainReportModel::take(const SubdomainUpdate::Found& found)
{
    if (found.names.isEmpty())
        return;
    subdomains.modify([&](QList<Subdomain>& list) {
        for (const QString& name : found.names)
            list.append({name});
        // Being stable, the sort leaves an entry that was listed before, with its state, ahead of its repeat.
        std::ranges::stable_sort(list, compareSubdomains, &Subdomain::name);
        const auto repeats = std::ranges::unique(list, {}, &Subdomain::name);
        list.erase(repeats.begin(), repeats.end());
    });
    subdomainSources =
        subdomainSources.value() + QStringList{found.source + ": " + QString::number(found.names.size())};
}

void DomainReportModel::take(const SubdomainUpdate::Resolved& resolved)
{
    m_pendingResolved[resolved.name] = {resolved.address ? Kind::live : Kind::notResolving,
                                        resolved.address.value_or("")};
    if (!std::exchange(m_flushScheduled, true))
        m_clock.after(flushDelay, m_run.token(), [this] { flushResolved(); });
}

void DomainReportModel::take(const SubdomainUpdate::SameIP& neighbours)
{
    sameIPDomains = neighbours.names;
}

void DomainReportModel::take(const SubdomainUpdate::SourceDone&)
{
    sourcesDone = sourcesDone + 1;
}

void DomainReportModel::flushResolved()
{
    m_flushScheduled = false;
    if (m_pendingResolved.isEmpty())
        return;
    subdomains.modify([resolved = std::exchange(m_pendingResolved, {})](QList<Subdomain>& list) {
        for (Subdomain& entry : list)
            entry.state = resolved.value(entry.name, entry.state);
    });
}

} // namespace pelorin
