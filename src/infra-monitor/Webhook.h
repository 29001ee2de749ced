#pragma once

#include "platform/Task.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pelorin::Webhook {

struct Event {
    struct Warning {
        // "slow", "slow_recovered" or "certificate".
        QString event;
        QString text;
    };

    bool down = false;
    QString monitor;
    QString kind;
    QString target;
    QString group;
    std::optional<QString> message;
    std::optional<qint64> downtimeSeconds;
    bool isTest = false;
    std::optional<Warning> warning;
    // When it happened, which each try of it tells; without one, the time of the try.
    std::optional<QDateTime> date;

    static Event test(const QString& group);

    QString text() const;
};

struct Outcome {
    enum class Kind {
        accepted,
        refused,
        // The receiver's computer acknowledged the whole request, but no answer came: the receiver may have it.
        unanswered,
    };

    Kind kind = Kind::accepted;
    // Why it was not accepted, fit to be shown.
    QString reason;

    bool operator==(const Outcome&) const = default;
};

// Posts once, in the form that the receiver at this address understands.
Task<Outcome> post(Event, QString url);
// The same, with nothing when the receiver accepted the post, else the reason.
Task<std::optional<QString>> send(Event, QString url);

} // namespace pelorin::Webhook
