#include "platform/Termination.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/eventfd.h>

namespace pelorin {

void onTerminationSignal(QObject* owner, std::function<void()> handler)
{
    static const int wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, [](int) { eventfd_write(wakeUp, 1); });

    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [handler = std::move(handler)] {
        eventfd_t count = 0;
        eventfd_read(wakeUp, &count);
        handler();
    });
}

} // namespace pelorin
