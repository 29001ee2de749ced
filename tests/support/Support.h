#pragma once

#include "platform/Defaults.h"
#include "platform/Error.h"
#include "platform/Task.h"

#include <QProcess>
#include <gmock/gmock.h>

inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* stream)
{
    *stream << testing::PrintToString(bytes.toStdString());
}
inline std::ostream& operator<<(std::ostream& stream, const QString& text)
{
    return stream << text.toStdString();
}

namespace pelorin {

// Runs the event loop until the condition holds. The time-out only ends a test that is failing.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, double timeout = 30);
// Runs whatever is already queued.
void settle();

template <typename T>
T wait(Task<T> task)
{
    if (!waitUntil([&] { return task.isReady(); }, 60))
        throw std::runtime_error("The task did not end.");
    return task.operator co_await().await_resume();
}

// The description of the error that the task ends with.
template <typename T>
QString errorOf(Task<T> task)
{
    try {
        wait(std::move(task));
        return "no error";
    } catch (const Error& error) {
        return error.errorDescription();
    }
}

// Runs a shell command as the unprivileged user and returns its output; the test fails if it does. For the
// administrator of a test host: shell("on router1 ip link set wan down").
QString shell(const QString& command);

// A shell command that runs for as long as this lives.
class Background {
public:
    explicit Background(const QString& command);
    ~Background();

    QProcess process;
};

// Runs the tests that the filter names again, in a network namespace of their own that forbids ping sockets as Debian
// does, as a user without privileges there, and checks that they pass. True in that run, where the test goes on.
bool withoutPingSockets(const QString& filter);

// What the errors add where ping sockets are forbidden.
constexpr const char* refusedPingAdvice =
    R"(Allow ping sockets with: sudo sysctl -w net.ipv4.ping_group_range="0 2147483647")";

// A standard setting with this value for as long as this lives.
class ScopedSetting {
public:
    ScopedSetting(QString key, const QJsonValue& value) : m_key(std::move(key))
    {
        Defaults::standard().set(m_key, value);
    }
    ~ScopedSetting() { Defaults::standard().remove(m_key); }

private:
    QString m_key;
};

} // namespace pelorin
