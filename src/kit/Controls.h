#pragma once

#include "kit/View.h"

namespace pelorin {

// A bare switch, named for assistive technology. FormToggle has a visible title.
View Toggle(Value<QString> name, Binding<bool>);
View Checkbox(Value<QString> title, Binding<bool>);

struct Choice {
    Value<QString> title;
    Value<bool> isSelected;
    Action select;
    QString symbol;
};

// The choices that set a binding to one of some values.
template <typename T>
QList<Choice> choices(Binding<T> selection, const QList<std::pair<T, Value<QString>>>& options)
{
    QList<Choice> result;
    for (const auto& [value, title] : options)
        result.append({title, [=] { return selection.get() == value; }, [=] { selection.set(value); }});
    return result;
}

// Makes any view one of several choices. The view itself shows whether it is selected.
View Selectable(View face, Value<bool> isSelected, Action select, double cornerRadius);

// Given a width, the segments share it equally.
View Segmented(const QList<Choice>&, std::optional<int> width = std::nullopt);
// A button that shows the selected choice and opens a menu of all of them.
View Picker(Value<QList<Choice>>);

} // namespace pelorin
