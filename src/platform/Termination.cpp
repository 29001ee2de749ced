#include "platform/Termination.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <thread>

#include <semaphore.h>
#include <sys/eventfd.h>

namespace pelorin {

namespace {

// A signal must end the process within two seconds, also while the event loop is held up, as by the start with a very
// long list of monitors. What is under way then is only read, or written whole or not at all.
constexpr auto longestWait = std::chrono::milliseconds(1500);

sem_t signalled;
std::atomic<bool> isHandled = false;

void endUnlessHandled()
{
    while (sem_wait(&signalled) != 0) {
    }
    std::this_thread::sleep_for(longestWait);
    if (!isHandled)
        std::_Exit(0);
}

} // namespace

void onTerminationSignal(QObject* owner, std::function<void()> handler)
{
    static const int wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sem_init(&signalled, 0, 0);
    std::thread(endUnlessHandled).detach();
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(number, [](int) {
            eventfd_write(wakeUp, 1);
            sem_post(&signalled);
        });
    }

    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [handler = std::move(handler)] {
        isHandled = true;
        eventfd_t count = 0;
        eventfd_read(wakeUp, &count);
        handler();
    });
}

} // namespace pelorin
