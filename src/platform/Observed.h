#pragma once

#include <QProperty>

namespace pelorin {

// Something to follow that has no value of its own: track() where it is read, notify() where it changes.
class Revision {
public:
    void track() const { m_count.value(); }
    void notify() { m_count = m_count.valueBypassingBindings() + 1; }

    template <typename Callback>
    [[nodiscard]] QPropertyNotifier addNotifier(Callback callback)
    {
        return m_count.addNotifier(std::move(callback));
    }

private:
    QProperty<quint64> m_count;
};

// An observed field that is changed in place and always notifies, for values too large to copy and compare as
// QProperty does.
template <typename T>
class Observed {
public:
    const T& value() const
    {
        m_revision.track();
        return m_value;
    }
    const T* operator->() const { return &value(); }

    void setValue(T value)
    {
        modify([&](T& stored) { stored = std::move(value); });
    }

    template <typename Change>
    void modify(Change change)
    {
        change(m_value);
        m_revision.notify();
    }

private:
    T m_value{};
    Revision m_revision;
};

} // namespace pelorin
