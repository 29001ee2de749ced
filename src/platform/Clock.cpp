#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace pelorin {

namespace {

class Alarm : public QTimer {
public:
    Alarm(double seconds, const RunToken& token, std::function<void()> callback)
        : QTimer(QCoreApplication::instance()), m_callback(std::move(callback)), m_onStale(token.stopToken(), [this] {
              QMetaObject::invokeMethod(this, [this] { ring(); }, Qt::QueuedConnection);
          })
    {
        constexpr double longestMilliseconds = std::numeric_limits<int>::max();
        setSingleShot(true);
        setTimerType(Qt::PreciseTimer);
        callOnTimeout(this, [this] { ring(); });
        start(seconds > 0 ? int(std::min(std::ceil(seconds * 1000), longestMilliseconds)) : 0);
    }

private:
    void ring()
    {
        if (const auto callback = std::exchange(m_callback, nullptr)) {
            deleteLater();
            callback();
        }
    }

    std::function<void()> m_callback;
    std::stop_callback<std::function<void()>> m_onStale;
};

class SystemClock : public Clock {
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    double uptime() const override { return monotonicSeconds(); }
    void wake(double seconds, RunToken token, std::function<void()> callback) override
    {
        new Alarm(seconds, token, std::move(callback));
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

void Clock::after(double seconds, RunToken token, std::function<void()> action)
{
    wake(seconds, token, [token, action = std::move(action)] {
        if (!token.isStale())
            action();
    });
}

Task<bool> Clock::sleep(double seconds, RunToken token)
{
    struct Wait : std::suspend_always {
        std::function<void(std::coroutine_handle<>)> start;
        void await_suspend(std::coroutine_handle<> sleeper) const { start(sleeper); }
    };
    co_await Wait{{}, [&](std::coroutine_handle<> sleeper) { wake(seconds, token, [sleeper] { sleeper.resume(); }); }};
    co_return !token.isStale();
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace pelorin
