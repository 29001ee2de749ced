#include "kit/Value.h"

#include <QAccessible>
#include <QEvent>
#include <QLayout>
#include <QTimer>

namespace pelorin {

void ViewObserver::changed()
{
    if (static_cast<QWidget*>(parent())->isVisible())
        react();
    else
        parent()->installEventFilter(this);
}

bool ViewObserver::eventFilter(QObject* widget, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        widget->removeEventFilter(this);
        schedule();
    }
    return false;
}

void retire(QWidget* widget)
{
    for (QObject* child : widget->findChildren<QObject*>()) {
        if (auto* observer = dynamic_cast<Observer*>(child))
            observer->stop();
    }
    widget->hide();
    if (widget->isWindow())
        return destroyClosedWindow(widget);
    if (const QWidget* parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->deleteLater();
}

void destroyClosedWindow(QWidget* window)
{
    // While a screen reader listens, Qt's bridge to the accessibility bus holds back each key event until the bus has
    // said whether a reader takes it, and never frees one whose window is gone by then, such as the release of the key
    // that closed this window. The bridge waits a tenth of a second for each answer.
    constexpr int keyAnswersWait = 3000;
    if (QAccessible::isActive())
        QTimer::singleShot(keyAnswersWait, window, &QObject::deleteLater);
    else
        window->deleteLater();
}

} // namespace pelorin
