/*
 * Puts an icon into the desktop's tray over D-Bus and tells callers whether there is a tray to
 * take it. Each item opens a bus connection of its own, exports a service object and a menu there,
 * and only then asks the watcher to register it, at a time spaced from other items. Later changes
 * are stored in the service object first and signalled afterwards, because a tray answers most
 * signals by reading the properties back.
 */
#include "platform/TrayItem.h"

#include "platform/Bus.h"
#include "platform/Clock.h"
#include "platform/TrayMenu.h"

#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace pelorin {

// The side is written twice, as width and as height. Qt derives the D-Bus signature from this
// operator, so the order and types of the fields are part of the protocol.
QDBusArgument& operator<<(QDBusArgument& argument, const TrayIcon& icon)
{
    argument.beginStructure();
    argument << icon.side << icon.side << icon.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TrayIcon& icon)
{
    argument.beginStructure();
    argument >> icon.side >> icon.side >> icon.pixels;
    argument.endStructure();
    return argument;
}

namespace {

const BusObject watcher{QDBusConnection::SessionBus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                        "org.kde.StatusNotifierWatcher"};

// The owner can be destroyed while the answer is awaited, hence the guarded pointer. A property
// without a value counts as no tray.
Task<> askForTray(QPointer<QObject> owner, std::function<void(bool)> handler)
{
    const QVariant hasHost = co_await watcher.property("IsStatusNotifierHostRegistered");
    if (owner)
        handler(hasHost.toBool());
}

// In milliseconds from now. Xfce's tray stays too narrow for an item that comes while it is making room for another.
int turnToRegister()
{
    constexpr double pause = 0.25;
    static double lastTurn = -pause;
    const double now = monotonicSeconds();
    // Each caller takes the next free slot. Three calls at 10.0 seconds get 10.0, 10.25 and 10.5,
    // which are waits of 0, 250 and 500 milliseconds. The slot is shared without a lock, so items
    // must be created on one thread.
    lastTurn = std::max(now, lastTurn + pause);
    return int((lastTurn - now) * 1000);
}

} // namespace

void watchTray(QObject* owner, std::function<void(bool)> handler)
{
    auto* service =
        new QDBusServiceWatcher(watcher.service, watcher.connection(), QDBusServiceWatcher::WatchForOwnerChange, owner);
    QObject::connect(service, &QDBusServiceWatcher::serviceOwnerChanged, owner, [owner, handler] {
        // A tray that replaces another knows nothing of its items.
        handler(false);
        askForTray(owner, handler);
    });
    const BusObject anyWatcher{watcher.bus, {}, watcher.path, watcher.interface};
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        anyWatcher.listen(owner, signal, [owner, handler](const QVariantList&) { askForTray(owner, handler); });
    // The signals tell only of changes, so the present state has to be asked for once.
    askForTray(owner, handler);
}

// The object that trays see. Its property, slot and signal names are those of the
// StatusNotifierItem interface and cannot be changed freely.
class TrayItem::Service : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category MEMBER category CONSTANT)
    Q_PROPERTY(QString Id MEMBER id CONSTANT)
    Q_PROPERTY(QString Title READ shownTitle)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QList<pelorin::TrayIcon> IconPixmap READ icons)
    Q_PROPERTY(QString IconAccessibleDesc READ shownDescription)
    Q_PROPERTY(bool ItemIsMenu MEMBER isMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu MEMBER menu CONSTANT)

public:
    QString shownTitle() const { return isOpen ? QString() : title; }
    QString shownDescription() const { return isOpen ? QString() : description; }
    QString status() const { return icon.side > 0 ? "Active" : "Passive"; }
    QList<TrayIcon> icons() const { return icon.side > 0 ? QList{icon} : QList<TrayIcon>(); }

    Q_SLOT void Activate(int x, int y) { clicked({x, y}); }
    Q_SLOT void SecondaryActivate(int x, int y) { clicked({x, y}); }
    Q_SLOT void ContextMenu(int x, int y) { clicked({x, y}); }
    Q_SLOT void Scroll(int, const QString&) {}

    // This signal and NewTitle carry no value, so the new state must be in place before they are
    // emitted.
    Q_SIGNAL void NewIcon();
    Q_SIGNAL void NewTitle();
    Q_SIGNAL void NewStatus(const QString& status);

    QString category = "SystemServices";
    QString id, title, description;
    TrayIcon icon;
    bool isMenu = false;
    bool isOpen = false;
    QDBusObjectPath menu;
    std::function<void(QPoint)> clicked;
};

// The id also names the connection. Qt hands out an existing connection for a name already in use,
// so items that live at the same time need different ids.
TrayItem::TrayItem(const QString& id, const QString& title, std::function<void(QPoint)> clicked)
    : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, id)), m_service(new Service)
{
    qDBusRegisterMetaType<TrayIcon>();
    qDBusRegisterMetaType<QList<TrayIcon>>();
    m_service->id = id;
    m_service->title = title;
    m_service->clicked = clicked;
    m_service->menu = serveTrayMenu(m_service.get(), m_connection, "Show " + title, [clicked] { clicked({}); });
    m_connection.registerObject("/StatusNotifierItem", m_service.get(), QDBusConnection::ExportAllContents);

    QDBusMessage request =
        QDBusMessage::createMethodCall(watcher.service, watcher.path, watcher.interface, "RegisterStatusNotifierItem");
    request << m_connection.baseService();
    // The service object is the timer's context: if the item is destroyed before its turn, the
    // timer dies with it and the captured pointer is never used.
    QTimer::singleShot(turnToRegister(), Qt::PreciseTimer, m_service.get(),
                       [this, request] { m_connection.send(request); });
}

TrayItem::~TrayItem()
{
    // Covers both the item and its menu, which share this connection.
    m_connection.unregisterObject("/", QDBusConnection::UnregisterTree);
    // Qt closes the connection only when its last reference goes, which is the member destroyed
    // after this body.
    QDBusConnection::disconnectFromBus(m_connection.name());
}

void TrayItem::show(const TrayIcon& icon, const QString& description)
{
    m_service->description = description;
    // Taken before the icon is exchanged, since the status follows from it. Going from side 0 to
    // 22 signals a new icon and then "Active", while other pixels at the same size signal only the
    // icon.
    const QString earlierStatus = m_service->status();
    if (std::exchange(m_service->icon, icon) != icon)
        Q_EMIT m_service->NewIcon();
    if (m_service->status() != earlierStatus)
        Q_EMIT m_service->NewStatus(m_service->status());
}

void TrayItem::setOpen(bool isOpen)
{
    if (std::exchange(m_service->isOpen, isOpen) != isOpen)
        Q_EMIT m_service->NewTitle();
}

} // namespace pelorin

#include "TrayItem.moc"
