#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace pelorin {

struct CheckResult {
    // A refusal, a status or a certificate comes from the service itself. A silence, such as a time-out or no route,
    // may come as well from a cut in this computer's own way to the internet.
    enum class Failure { silence, answer };

    // When the check began.
    QDateTime date;
    bool ok = false;
    std::optional<double> ms;
    std::optional<QString> message;
    // The rest is not kept in the history.
    Failure failure = Failure::silence;
    // The socket address of a server on the internet that answered, which can later tell whether the internet is
    // reachable.
    std::optional<QByteArray> answeredFrom;

    bool isAnswer() const { return ok || failure == Failure::answer; }

    bool operator==(const CheckResult&) const = default;
};

} // namespace pelorin
