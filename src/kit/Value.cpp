#include "kit/Value.h"

#include <QEvent>
#include <QLayout>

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
    if (const QWidget* parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->deleteLater();
}

} // namespace pelorin
