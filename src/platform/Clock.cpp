#include "platform/Clock.h"

#include "platform/FileDescriptor.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cmath>

#include <sys/timerfd.h>
#include <time.h>

namespace pelorin {

namespace {

// The roundest moment within the tolerance. Waits whose windows overlap then end together, and the grid of a larger
// tolerance is part of each smaller one's.
double coalesced(double deadline, double tolerance)
{
    for (const double step : {60.0, 30.0, 15.0, 5.0, 1.0, 0.5, 0.25}) {
        if (step <= tolerance)
            return std::ceil(deadline / step) * step;
    }
    return deadline;
}

class Alarm : public QObject {
public:
    Alarm(const RunToken& token, std::function<void()> callback)
        : QObject(QCoreApplication::instance()), m_callback(std::move(callback)), m_onStale(token.stopToken(), [this] {
              QMetaObject::invokeMethod(this, [this] { ring(); }, Qt::QueuedConnection);
          })
    {
    }
    // Leaves the list of the boot clock, also when it goes with the application.
    ~Alarm() override;

    void start(double seconds)
    {
        constexpr double longestMilliseconds = std::numeric_limits<int>::max();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.callOnTimeout(this, [this] { ring(); });
        m_timer.start(seconds > 0 ? int(std::min(std::ceil(seconds * 1000), longestMilliseconds)) : 0);
    }

    void ring();

    // On the boot clock, for the waits that count suspended time.
    double deadline = 0;
    double end = 0;

private:
    QTimer m_timer;
    std::function<void()> m_callback;
    std::stop_callback<std::function<void()>> m_onStale;
};

// One timer on the kernel's boot clock serves every wait that counts suspended time. The event loop's timers run on
// the monotonic clock, which stands still during a suspend; this one fires at wake for a time that passed meanwhile.
class BootAlarms {
public:
    static BootAlarms& shared()
    {
        // Never destroyed: its notifier goes with the application.
        static auto* alarms = new BootAlarms;
        return *alarms;
    }

    // False without a timer, where the wait falls back on the monotonic clock.
    bool add(Alarm* alarm, double seconds, double tolerance)
    {
        if (!m_timer.isOpen())
            return false;
        alarm->deadline = bootSeconds() + std::max(seconds, 0.0);
        alarm->end = coalesced(alarm->deadline, tolerance);
        m_alarms.push_back(alarm);
        arm();
        return true;
    }

    void remove(Alarm* alarm)
    {
        if (std::erase(m_alarms, alarm) > 0)
            arm();
    }

private:
    BootAlarms() : m_timer(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (!m_timer.isOpen())
            return;
        auto* notifier = new QSocketNotifier(m_timer.get(), QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [this] { ringDue(); });
    }

    void arm()
    {
        itimerspec setting{};
        if (!m_alarms.empty()) {
            const double end = std::ranges::min(m_alarms, {}, &Alarm::end)->end;
            // Zero would disarm the timer.
            const auto nanoseconds = std::max<qint64>(qint64(std::ceil(end * 1e9)), 1);
            setting.it_value = {time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)};
        }
        timerfd_settime(m_timer.get(), TFD_TIMER_ABSTIME, &setting, nullptr);
    }

    // Also the waits whose time has come but that could still have waited: one wake-up serves them all.
    void ringDue()
    {
        quint64 expirations = 0;
        while (read(m_timer.get(), &expirations, sizeof expirations) > 0) {
        }
        const double now = bootSeconds();
        std::vector<Alarm*> due;
        for (Alarm* alarm : m_alarms) {
            if (alarm->deadline <= now)
                due.push_back(alarm);
        }
        std::ranges::sort(due, {}, &Alarm::deadline);
        for (Alarm* alarm : due)
            alarm->ring();
        arm();
    }

    FileDescriptor m_timer;
    std::vector<Alarm*> m_alarms;
};

Alarm::~Alarm()
{
    BootAlarms::shared().remove(this);
}

void Alarm::ring()
{
    if (const auto callback = std::exchange(m_callback, nullptr)) {
        BootAlarms::shared().remove(this);
        deleteLater();
        callback();
    }
}

class SystemClock : public Clock {
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    double uptime() const override { return monotonicSeconds(); }
    double bootTime() const override { return bootSeconds(); }
    void wake(double seconds, RunToken token, std::function<void()> callback, Timing timing) override
    {
        auto* alarm = new Alarm(token, std::move(callback));
        if (timing.suspend == Timing::Suspend::counts && BootAlarms::shared().add(alarm, seconds, timing.tolerance))
            return;
        const double now = uptime();
        alarm->start(timing.tolerance > 0 ? coalesced(now + seconds, timing.tolerance) - now : seconds);
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

void Clock::after(double seconds, RunToken token, std::function<void()> action, Timing timing)
{
    wake(
        seconds, token,
        [token, action = std::move(action)] {
            if (!token.isStale())
                action();
        },
        timing);
}

Task<bool> Clock::sleep(double seconds, RunToken token, Timing timing)
{
    struct Wait : std::suspend_always {
        std::function<void(std::coroutine_handle<>)> start;
        void await_suspend(std::coroutine_handle<> sleeper) const { start(sleeper); }
    };
    co_await Wait{
        {}, [&](std::coroutine_handle<> sleeper) { wake(seconds, token, [sleeper] { sleeper.resume(); }, timing); }};
    co_return !token.isStale();
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double bootSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace pelorin
