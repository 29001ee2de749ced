#pragma once

#include "core/HostInput.h"
#include "core/Lookup.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QProperty>

namespace pelorin {

inline const QStringList exampleDomains{"example.com", "wikipedia.org"};
inline const QString domainPrompt = "Domain, e.g. " + exampleDomains.first();

// A search text and the outcome of looking it up. A new lookup cancels the one before it.
template <typename T>
class LookupModel {
public:
    using Outcome = Lookup<T>;

    virtual ~LookupModel() = default;
    virtual void lookUp() = 0;

    QProperty<QString> query;
    QProperty<Outcome> state;

protected:
    using Ask = std::function<Task<Outcome>(RunToken)>;

    Task<> start(Ask ask)
    {
        state = Outcome::loading();
        const RunToken token = m_lookup.start();
        const Outcome outcome = co_await ask(token);
        if (!token.isStale())
            state = outcome;
    }

    // Reduces the query to its domain and asks about that.
    void startForDomain(Task<Outcome> (*ask)(QString domain, RunToken))
    {
        const QString domain = normalizeDomain(query);
        if (domain.isEmpty())
            return state.setValue(Outcome::failed("Enter a domain like " + exampleDomains.first() + '.'));
        query = domain;
        start(std::bind_front(ask, domain));
    }

private:
    Run m_lookup;
};

} // namespace pelorin
