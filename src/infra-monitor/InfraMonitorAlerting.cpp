// Raising an alert, and taking it to the group's webhook.

#include "infra-monitor/InfraMonitor.h"

#include "core/Strings.h"
#include "infra-monitor/Alert.h"

namespace pelorin {

namespace {

// In seconds, before each new try of a post that failed. A receiver that is away for longer misses the alert.
constexpr double retryWaits[]{5, 20, 60, 180};

bool isUp(const Webhook::Event& event)
{
    return !event.down && !event.warning && !event.isTest;
}

} // namespace

void InfraMonitor::raise(const Alert& alert, const MonitorConfig& monitor)
{
    const auto owner = group(monitor.groupID);
    if (!owner)
        return;
    auto [notification, event] = alert.inGroup(owner->name);
    event.date = m_clock.now();
    if (owner->notify)
        m_sources.postNotification(notification);
    const QString url = trimmedOfSpaces(owner->webhookURL);
    // A down that has nowhere to go still tells the up that follows it not to go anywhere either.
    if (url.isEmpty() && !event.down)
        return;
    std::deque<Post>& outbox = m_outboxes[monitor.id];
    outbox.push_back({event, url});
    if (outbox.size() == 1)
        deliverWebhooks(monitor.id);
}

// A monitor's alerts arrive in the order in which they were raised, each tried again for a while. A receiver that
// missed an outage's start hears nothing of its end, since an "up" alone would tell of an outage that it never knew.
Task<> InfraMonitor::deliverWebhooks(QUuid id)
{
    const RunToken token = m_lifetime.token();
    // Raised in the middle of a change of the monitor's state, which goes first.
    Completion<bool> nextTurn;
    nextTurn.resolve(true);
    co_await nextTurn;
    while (!token.isStale()) {
        const auto outbox = m_outboxes.find(id);
        if (outbox == m_outboxes.end() || outbox->second.empty())
            break;
        const Post post = outbox->second.front();
        // Before this start, the status file kept where the last down arrived; files of older builds do not say.
        const std::optional<QString> downArrivedAt =
            m_downArrivedAt.contains(id) ? std::optional(m_downArrivedAt[id]) : state(id).downDeliveredTo;
        const bool isWanted =
            !post.url.isEmpty() && (!isUp(post.event) || downArrivedAt.value_or(post.url) == post.url);
        bool mayHaveArrived = false;
        if (isWanted)
            mayHaveArrived = co_await tryToPost(post, token);
        if (token.isStale())
            break;
        if (post.event.down)
            noteDownDelivery(id, mayHaveArrived ? post.url : QString());
        m_outboxes[id].pop_front();
    }
    if (!token.isStale())
        m_outboxes.erase(id);
}

// A receiver that let every try of a post fail gets one try of each post after it, until it accepts one, so that the
// posts of a monitor that comes and goes do not pile up behind it. A post that the receiver's computer acknowledged
// whole and never answered may have arrived: it is not sent again, which would tell a slow receiver of the same change
// several times.
Task<bool> InfraMonitor::tryToPost(Post post, RunToken token)
{
    using enum Webhook::Outcome::Kind;
    const qsizetype retries = m_failingReceivers.contains(post.url) ? 0 : std::ssize(retryWaits);
    for (qsizetype retry = 0;; ++retry) {
        const Webhook::Outcome::Kind outcome = (co_await m_sources.sendWebhook(post.event, post.url)).kind;
        if (token.isStale())
            co_return false;
        if (outcome == unanswered)
            co_return true;
        if (outcome == accepted || retry == retries) {
            if (outcome == accepted)
                m_failingReceivers.remove(post.url);
            else
                m_failingReceivers.insert(post.url);
            co_return outcome == accepted;
        }
        if (!co_await m_clock.sleep(retryWaits[retry], token))
            co_return false;
    }
}

void InfraMonitor::noteDownDelivery(const QUuid& id, const QString& url)
{
    m_downArrivedAt[id] = url;
    // A later down that waits for its turn has not arrived anywhere yet.
    const auto laterDown = std::ranges::count_if(m_outboxes[id], [](const Post& post) { return post.event.down; }) > 1;
    if (laterDown || !monitor(id) || !state(id).isInOutage())
        return;
    states.modify(id, [&](MonitorState& state) { state.downDeliveredTo = url; });
    scheduleHistorySave();
}

} // namespace pelorin
