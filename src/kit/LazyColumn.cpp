#include "kit/LazyColumn.h"

#include <QCoreApplication>

namespace pelorin {

namespace {

// Beyond each edge, so that the Tab key always finds a next row to scroll to.
constexpr int spareRows = 2;

} // namespace

LazyRows::LazyRows(int rowHeight) : m_rowHeight(rowHeight)
{
    View(this).fillWidth().height(0);
}

void LazyRows::setCount(qsizetype count)
{
    m_count = count;
    setFixedHeight(int(std::min<qsizetype>(count * m_rowHeight, QWIDGETSIZE_MAX)));
}

void LazyRows::setContent(View content)
{
    m_content = content.widget();
    m_content->setParent(this);
}

bool LazyRows::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        for (QWidget* widget = this; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
            widget->installEventFilter(this);
        scheduleUpdate();
    } else if (event->type() == QEvent::User) {
        updateRange();
    }
    return QWidget::event(event);
}

bool LazyRows::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        scheduleUpdate();
    return false;
}

// Once the layouts have settled, which is still before anything is painted.
void LazyRows::scheduleUpdate()
{
    if (!std::exchange(m_isUpdateDue, true))
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void LazyRows::updateRange()
{
    m_isUpdateDue = false;
    const int top = -mapTo(window(), QPoint()).y();
    const qsizetype first = std::clamp<qsizetype>(top / m_rowHeight - spareRows, 0, m_count);
    const qsizetype end = std::clamp<qsizetype>((top + window()->height()) / m_rowHeight + spareRows, first, m_count);

    // Qt would hand the focus of a row that goes to its neighbour, and scroll back there.
    // The row is counted in the order of the rows held, since their places may be those from before a row was removed.
    if (const QWidget* focused = window()->focusWidget(); focused && m_content->isAncestorOf(focused)) {
        const StackLayout& held = static_cast<Box*>(m_content)->stack();
        qsizetype index = range.value().first;
        for (int item = 0; item < held.count(); ++item) {
            const QWidget* row = held.itemAt(item)->widget();
            if (row && (row == focused || row->isAncestorOf(focused)))
                break;
            index += row != nullptr;
        }
        if (index < first || index >= end)
            setFocus();
    }
    range = std::pair(first, end - first);
    m_content->setGeometry(0, int(first) * m_rowHeight, width(), int(end - first) * m_rowHeight);
}

} // namespace pelorin
