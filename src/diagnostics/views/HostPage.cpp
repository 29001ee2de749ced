#include "diagnostics/views/HostPage.h"

#include "kit/Kit.h"

namespace pelorin {

void HostPage::setUp(Value<bool> running, const QString& refreshTitle, const std::optional<QString>& initialQuery)
{
    const Action begin = [this] { start(); };
    m_query = initialQuery.value_or("");
    setToolbar({
        SearchField("Host or IP address", m_query, begin),
        RunButton(std::move(running), begin, [this] { stop(); }),
    });
    pageRefresh = {refreshTitle, begin};
    if (!m_query.value().isEmpty())
        start();
}

View HostPage::unlessFailed(const QProperty<std::optional<QString>>& error,
                            const QProperty<std::optional<NetProbe::Target>>& target, const QString& title,
                            ViewBuilder content)
{
    announceChanges(this, [&error, title]() -> std::optional<QString> {
        if (const std::optional<QString> message = error.value())
            return title + ": " + *message;
        return std::nullopt;
    });
    using Failure = std::optional<std::pair<QString, EmptyHint::Cause>>;
    const auto failure = [&error, &target]() -> Failure {
        if (!error.value())
            return std::nullopt;
        return std::pair(*error.value(), target.value() ? EmptyHint::Cause::local : EmptyHint::Cause::network);
    };
    return Switch{failure, [=, this](const Failure& failure) {
                      return failure ? EmptyHint::failure(
                                           title, failure->first, [this] { start(); }, failure->second)
                                     : content();
                  }};
}

// A window that is only minimised, or on another desktop, goes on measuring.
void HostPage::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        stop();
}

QString targetTitle(const std::optional<NetProbe::Target>& target, const QString& whileResolving)
{
    if (!target)
        return whileResolving;
    return target->host == target->address ? target->address : target->host + " (" + target->address + ')';
}

QString lossText(double fraction)
{
    return fixed(fraction * 100, 0) + '%';
}

Tint lossTint(double fraction, double tolerable)
{
    return fraction > tolerable ? Tint::red : fraction > 0 ? Tint::orange : Tint::green;
}

} // namespace pelorin
