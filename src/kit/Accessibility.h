#pragma once

#include <QAccessible>

namespace pelorin {

void installAccessibility();

// Lets a kind of widget tell assistive technology of itself: the function answers its own interface for a widget of
// that kind, and null for any other object. A role given by setAccessibleRole takes precedence.
using AccessibleKind = QAccessibleInterface* (*)(QObject*);
void addAccessibleKind(AccessibleKind);

// Tells assistive technology what a painted widget is. Without an accessible name of its own it is named by the texts
// inside it.
void setAccessibleRole(QWidget*, QAccessible::Role);

// Has assistive technology read out a notice that appears or changes without taking the focus. Give it the role
// QAccessible::Notification, which screen readers speak when it is shown, as they do the desktop's notifications.
void announce(QWidget* notice);
// Has assistive technology read out a text once, politely, as a notice: a tool's result or a change of its state that
// is shown without taking the focus. The text stays in the window's tree for a while, as a toast would on the screen.
void announce(QWidget* context, const QString& text);

// Tells assistive technology that the widget has a new name, which a screen reader reads out where it has the focus.
void tellRenamed(QWidget*);

// What a screen reader reads for the widget: its accessible name, else the texts of the children that it shows.
QString spokenText(const QWidget*);

// A tooltip that shows the text as it stands, markup included.
QString plainToolTip(const QString& text);

} // namespace pelorin
