#pragma once

#include <QObject>
#include <QProperty>

#include <concepts>
#include <optional>

namespace pelorin {

// Notes which observed fields some code reads and reacts once after any of them has changed. The reaction comes from
// the event loop, never from inside a setter: it sees a settled model and may destroy things. Observers react in the
// order of their creation, so a view that goes away does so before its children look at values that are gone.
class Observer : public QObject {
public:
    Observer(QObject* owner, std::function<void(Observer&)> reaction);
    ~Observer() override;

    // Runs the reading, which replaces the earlier one as what is followed.
    void track(const std::function<void()>& reading);
    void react() { m_reaction(*this); }
    // No reaction follows any more.
    void stop();

    // Runs the reactions that are due now instead of from the event loop.
    static void flush();

protected:
    virtual void changed() { react(); }
    void schedule();

private:
    std::function<void(Observer&)> m_reaction;
    const std::function<void()>* m_reading = nullptr;
    QProperty<bool> m_dependencies;
    quint64 m_order;
    bool m_isStopped = false;
};

// The reaction that reads a value and applies it whenever it differs from the last one.
template <typename Read, typename Apply>
std::function<void(Observer&)> applyChanges(Read read, Apply apply)
{
    using T = std::decay_t<std::invoke_result_t<Read>>;
    return [read = std::move(read), apply = std::move(apply), last = std::optional<T>()](Observer& observer) mutable {
        std::optional<T> value;
        observer.track([&] { value.emplace(read()); });
        if constexpr (std::equality_comparable<T>) {
            if (last && *last == *value)
                return;
            last = value;
        }
        apply(*value);
    };
}

// Applies read() now and after every change of it, for as long as the owner lives.
template <typename Read, typename Apply>
void observe(QObject* owner, Read read, Apply apply)
{
    (new Observer(owner, applyChanges(std::move(read), std::move(apply))))->react();
}

// As observe(), but not for the value that is there at the start.
template <typename Read, typename Apply>
void onChange(QObject* owner, Read read, Apply apply)
{
    observe(owner, std::move(read), [apply = std::move(apply), isFirst = true](const auto& value) mutable {
        if (!std::exchange(isFirst, false))
            apply(value);
    });
}

} // namespace pelorin
