#pragma once

#include "platform/Task.h"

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

    static Event test(const QString& group);

    QString text() const;
};

// Posts once, in the form that the receiver at this address understands.
// Nothing when the receiver accepted the post, else the reason, fit to be shown.
Task<std::optional<QString>> send(Event, QString url);

} // namespace pelorin::Webhook
