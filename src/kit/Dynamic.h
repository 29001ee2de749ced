#pragma once

#include "kit/Stacks.h"

#include <list>

// Views whose children come and go. They take no room while they have none.
namespace pelorin {

using ViewBuilder = std::function<View()>;

// The first control inside the widget that the Tab key reaches, or null. When a view that holds the focus is replaced,
// the focus moves to the first control of the new one.
QWidget* firstFocusStop(QWidget*);

class DynamicStack : public Stack {
public:
    // A column without spacing unless told otherwise.
    DynamicStack& kind(StackLayout::Kind);

protected:
    DynamicStack();
    // Makes these the children, in this order, and retires the others.
    static void show(Box&, const QList<QWidget*>&);
};

// One view for each key. A view stays, with its focus and state, for as long as its key is in the list: use an
// identity as the key and bind the rest, or use the whole value when it seldom changes.
struct ForEach : DynamicStack {
    template <std::invocable Keys, typename Build>
    ForEach(Keys keys, Build build)
    {
        using List = std::decay_t<std::invoke_result_t<Keys>>;
        using Shown = std::pair<typename List::value_type, QWidget*>;
        auto& box = as<Box>();
        follow(&box, Value<List>(std::move(keys)), [&box, build, shown = std::list<Shown>()](const List& list) mutable {
            auto earlier = std::exchange(shown, {});
            QList<QWidget*> children;
            for (const auto& key : list) {
                if (const auto kept = std::ranges::find(earlier, key, &Shown::first); kept != earlier.end())
                    shown.splice(shown.end(), earlier, kept);
                else
                    shown.emplace_back(key, View(build(key)).widget());
                children.append(shown.back().second);
            }
            show(box, children);
        });
    }
};

// The view built for a value, built anew whenever the value changes.
struct Switch : ForEach {
    template <std::invocable Read, typename Build>
    Switch(Read read, Build build)
        : ForEach([read] { return QList<std::decay_t<std::invoke_result_t<Read>>>(1, read()); }, std::move(build))
    {
        stack().setKind(StackLayout::Kind::overlay);
        align(Align::fill);
    }
};

// A view that exists only while the condition holds, so it may rely on it. For a view that is cheap and safe to keep,
// View::visible() does.
struct When : Switch {
    When(Value<bool> condition, ViewBuilder then, ViewBuilder otherwise = {});
};

} // namespace pelorin
