#pragma once

#include "kit/Button.h"

// What the monitor editor and the group editor have in common.
namespace pelorin {

inline constexpr int editorWidth = 520;
inline const ButtonLook destructive{.tint = Tint::red};

// One field of the record that is being edited.
template <typename Record, typename T>
Binding<T> fieldOf(QProperty<Record>& record, T Record::* field)
{
    return {[&record, field] { return record.value().*field; },
            [&record, field](T value) {
                Record changed = record;
                changed.*field = std::move(value);
                record = changed;
            }};
}

struct TestOutcome {
    bool passed = false;
    QString text;

    bool operator==(const TestOutcome&) const = default;
};

View TestOutcomeLabel(Value<std::optional<TestOutcome>>);
// Reads the outcome out, as it is shown beside the button that the focus stays on; a failure says that it is one, as
// its symbol shows. Each test is told, also one that ends as the last did.
void announceOutcome(QWidget* editor, const TestOutcome&);

} // namespace pelorin
