#pragma once

#include "kit/Window.h"
#include "support/Support.h"

class QLineEdit;

namespace pelorin {

// Everything below a widget as assistive technology reads it: the names of what is shown, table cells included.
QStringList shownTexts(QWidget*);
// The first shown button of that name; throws when there is none.
QAbstractButton* button(QWidget*, const QString& name);
QLineEdit* field(QWidget*, const QString& name);

// A window on the sandbox's display that shows one view, used as a person would use it.
class Stage : public Window {
public:
    explicit Stage(View, QSize = {1000, 800});

    QStringList texts() { return shownTexts(this); }
    bool shows(const QString& text) { return texts().contains(text); }
    [[nodiscard]] bool waitForText(const QString& text, double timeout = 30);
    // What the window has had read out as notices, oldest first, while they are still in its tree.
    QStringList notices();
    QString notice() { return notices().value(notices().size() - 1); }

    void click(const QString& buttonName);
    // Replaces the text of the field and leaves the focus in it.
    void type(const QString& fieldName, const QString& text);
    void press(Qt::Key, Qt::KeyboardModifiers = {});
    // Picks an item of the open menu.
    void choose(const QString& itemTitle);
};

} // namespace pelorin
