#pragma once

#include <stop_token>

namespace pelorin {

// Tells work whether anybody still wants it. May be read on any thread. A default token never goes stale.
class RunToken {
public:
    RunToken() = default;
    explicit RunToken(std::stop_token token) : m_token(std::move(token)) {}

    bool isStale() const { return m_token.stop_requested(); }
    const std::stop_token& stopToken() const { return m_token; }

private:
    std::stop_token m_token;
};

// Hands out the token of the current run. It goes stale on stop(), on the next start() and when the Run is destroyed.
class Run {
public:
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { stop(); }

    RunToken start()
    {
        stop();
        m_source = {};
        return token();
    }
    void stop() { m_source.request_stop(); }
    RunToken token() const { return RunToken(m_source.get_token()); }

private:
    std::stop_source m_source;
};

} // namespace pelorin
