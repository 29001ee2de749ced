#pragma once

#include "platform/Task.h"

#include <QStringList>

#include <optional>

// Pelorin's own name on the session bus, by which later launches and scripts reach the running copy.
namespace pelorin::ApplicationBus {

struct Method {
    QString name;
    // The D-Bus type of its one argument, or empty.
    QString signature;
    // Its text is the reply; an Error becomes an error reply.
    std::function<Task<QString>(QVariant argument)> perform;
};

// Takes the name and the lock on the data folder for the life of the process. False when another copy has either.
// Without a bus, the lock alone decides.
bool claim();

void serve(QList<Method>);

// Whether another copy holds the name or the lock on the data folder.
bool isAnotherCopyRunning();

// Blocks until the running copy has answered; absent when none runs. Throws Error for an error reply.
std::optional<QString> callRunningCopy(const QString& method, const QVariantList& arguments = {});

} // namespace pelorin::ApplicationBus
