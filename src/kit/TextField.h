#pragma once

#include "kit/Font.h"
#include "kit/View.h"

class QLineEdit;

namespace pelorin {

// One line of input. It takes the free width.
struct TextField : View {
    TextField(Value<QString> prompt, Binding<QString>, Font = Font::body);

    TextField& symbol(const QString& name);
    // Without a frame of its own.
    TextField& plain();
    TextField& onSubmit(Action);
    // Takes the keyboard focus when it is first shown.
    TextField& focused();
    // Ctrl+F goes to it: the field that searches or filters its page.
    TextField& findsOnPage();
    QLineEdit& editor() const;
};

// The field of a page's toolbar. Ctrl+F goes to it and Esc empties it.
View SearchField(Value<QString> prompt, Binding<QString>, Action submit = {});

} // namespace pelorin
