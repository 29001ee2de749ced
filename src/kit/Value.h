#pragma once

#include "platform/Defaults.h"
#include "platform/Observer.h"

#include <QWidget>

#include <variant>

namespace pelorin {

using Action = std::function<void()>;

// What a view shows: a constant, an observed field, or a function of observed fields. A field must outlive the view.
template <typename T>
class Value {
public:
    Value() = default;
    Value(T constant) : m_source(std::in_place_index<0>, std::move(constant)) {}

    template <std::convertible_to<T> Constant>
        requires(!std::invocable<Constant> && !std::derived_from<Constant, QUntypedPropertyData>)
    Value(Constant constant) : m_source(std::in_place_index<0>, std::move(constant))
    {
    }

    template <std::invocable Function>
        requires std::convertible_to<std::invoke_result_t<Function>, T>
    Value(Function function) : m_source(std::in_place_index<1>, std::move(function))
    {
    }

    template <std::convertible_to<T> Field>
    Value(const QProperty<Field>& field) : Value([&field]() -> T { return field.value(); })
    {
    }
    Value(const Observed<T>& field) : Value([&field] { return field.value(); }) {}

    bool isConstant() const { return m_source.index() == 0; }
    T operator()() const { return isConstant() ? std::get<0>(m_source) : std::get<1>(m_source)(); }

private:
    std::variant<T, std::function<T()>> m_source;
};

// What a control shows and changes. The setter runs only for what the user does.
template <typename T>
struct Binding {
    Binding(std::function<T()> get, std::function<void(T)> set) : get(std::move(get)), set(std::move(set)) {}
    Binding(QProperty<T>& field) : get([&field] { return field.value(); }), set([&field](T value) { field = value; }) {}
    Binding(const Setting<T>& setting)
        : get([setting] { return setting.value(); }), set([setting](T value) { setting.setValue(value); })
    {
    }

    std::function<T()> get;
    std::function<void(T)> set;
};

// An Observer that does nothing while its widget is hidden, and catches up when it is shown.
class ViewObserver : public Observer {
public:
    using Observer::Observer;

private:
    void changed() override;
    bool eventFilter(QObject*, QEvent*) override;
};

// Keeps a widget up to date with a value.
template <typename T, typename Apply>
void follow(QWidget* widget, Value<T> value, Apply apply)
{
    if (value.isConstant())
        apply(value());
    else
        (new ViewObserver(widget, applyChanges(std::move(value), std::move(apply))))->react();
}

// Takes a widget out of use at once and destroys it when no handler of it is running any more.
void retire(QWidget*);
// Destroys a window that has closed once nothing can be under way for it any more.
void destroyClosedWindow(QWidget*);

} // namespace pelorin
