#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QProperty>
#include <QStringList>

#include <array>
#include <optional>

namespace pelorin {

// One record type of one name, as the system's resolver and four public ones answer it.
class DNSPropagation {
public:
    struct Resolver {
        QString name;
        QString detail;
        // Absent for the system's resolver.
        std::optional<QString> url;
    };

    struct Answer {
        // The system's resolver can only be asked for addresses; for other types it has no say.
        enum class Kind { loading, values, none, failed, addressesOnly };

        Kind kind = Kind::loading;
        // Sorted.
        QStringList values;
        std::optional<qint64> ttl;

        QString text(const QString& type) const;
        bool operator==(const Answer&) const = default;
    };

    static constexpr int resolverCount = 5;
    static std::array<Resolver, resolverCount> resolvers();
    static inline const QStringList recordTypes{"A", "AAAA", "CNAME", "MX", "NS", "TXT"};

    // Asks every resolver anew; answers to an earlier check are dropped.
    void runCheck(const QString& domain, const QString& type);

    // The values that most resolvers give, the earlier resolver's in a tie; empty when none gives any.
    QStringList consensus() const;
    QString summary(const QString& type) const;
    bool hasDisagreement() const;

    // In the order of the resolvers.
    std::array<QProperty<Answer>, resolverCount> answers;

private:
    Task<> store(size_t index, Task<Answer> query, RunToken);
    int count(Answer::Kind) const;
    int countGiving(const QStringList& values) const;

    Run m_check;
};

} // namespace pelorin
