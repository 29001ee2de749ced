/*
 * Collects observers whose values have changed and runs their reactions together from one posted
 * event. A change reaches schedule() through the binding that track() sets; the queue is sorted by
 * creation number and holds an observer once.
 */
#include "platform/Observer.h"

#include <QCoreApplication>

#include <map>

namespace pelorin {

namespace {

std::map<quint64, Observer*> due;
quint64 created = 0;
bool isFlushPosted = false;

class Flusher : public QObject {
    void customEvent(QEvent*) override
    {
        isFlushPosted = false;
        Observer::flush();
    }
};

} // namespace

Observer::Observer(QObject* owner, std::function<void(Observer&)> reaction)
    : QObject(owner), m_reaction(std::move(reaction)), m_order(++created)
{
}

Observer::~Observer()
{
    stop();
}

void Observer::stop()
{
    m_isStopped = true;
    due.erase(m_order);
}

void Observer::track(const std::function<void()>& reading)
{
    // The binding is evaluated again on the first change. That evaluation reads nothing, so it is also the last.
    m_reading = &reading;
    m_dependencies.setBinding([this] {
        if (m_reading)
            (*m_reading)();
        else
            schedule();
        return false;
    });
    m_reading = nullptr;
}

void Observer::schedule()
{
    static Flusher flusher;
    if (m_isStopped)
        return;
    due.emplace(m_order, this);
    if (!std::exchange(isFlushPosted, true))
        QCoreApplication::postEvent(&flusher, new QEvent(QEvent::User), Qt::HighEventPriority);
}

void Observer::flush()
{
    // Each observer leaves the queue before it reacts, and the first is looked up afresh, so a
    // reaction may queue more observers or destroy waiting ones.
    while (!due.empty())
        due.extract(due.begin()).mapped()->changed();
}

} // namespace pelorin
