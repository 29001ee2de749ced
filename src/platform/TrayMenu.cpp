/*
 * Serves a tray menu with a single entry over D-Bus and uses the request to open it as a click.
 * When the tray announces that it will show the root, the entry is withdrawn, the layout revision
 * rises, and the tray fetches an empty layout. That fetch schedules the entry's return, while a
 * separate timer runs the action.
 */
#include "platform/TrayMenu.h"

#include <QDBusMetaType>
#include <QTimer>

namespace pelorin {

namespace {

// The order of the fields gives the structure its D-Bus signature.
template <typename... Fields>
QDBusArgument& writeStructure(QDBusArgument& argument, const Fields&... fields)
{
    argument.beginStructure();
    (argument << ... << fields);
    argument.endStructure();
    return argument;
}

} // namespace

struct MenuProperties {
    int id = 0;
    QVariantMap values;

    friend QDBusArgument& operator<<(QDBusArgument& argument, const MenuProperties& entry)
    {
        return writeStructure(argument, entry.id, entry.values);
    }
    // Qt's type registration needs a reading operator, but these structures are only ever sent, so
    // it reads nothing.
    friend const QDBusArgument& operator>>(const QDBusArgument& argument, MenuProperties&) { return argument; }
};

struct MenuLayout {
    MenuProperties entry;
    // Each child is a MenuLayout wrapped in a variant, because a D-Bus structure cannot contain
    // itself.
    QVariantList children;

    friend QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayout& layout)
    {
        return writeStructure(argument, layout.entry.id, layout.entry.values, layout.children);
    }
    friend const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayout&) { return argument; }
};

namespace {

class TrayMenu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version MEMBER m_version CONSTANT)

public:
    TrayMenu(QObject* owner, const QString& title, std::function<void()> action)
        : QObject(owner), m_entry{1, {{"label", title}}}, m_action(std::move(action))
    {
    }

    // The revision goes out first and the layout second, as Qt sends a return value before the
    // reference parameters. Depth and property filter are ignored, as the menu has one level.
    Q_SLOT uint GetLayout(int parent, int, const QStringList&, pelorin::MenuLayout& layout)
    {
        const MenuLayout entry{m_entry};
        const QVariantList entries = m_isWithdrawn ? QVariantList() : QVariantList{QVariant::fromValue(entry)};
        layout = parent == m_root.id ? MenuLayout{m_root, entries} : entry;
        // Once the tray knows the menu to be empty, it is closing it, and the entry can come back.
        if (m_isWithdrawn && parent == m_root.id)
            QTimer::singleShot(50, this, [this] { withdraw(false); });
        return m_revision;
    }
    Q_SLOT QList<pelorin::MenuProperties> GetGroupProperties(const QList<int>&, const QStringList&)
    {
        return {m_root, m_entry};
    }
    // A tray that opens the menu on a right click opens the panel instead, as on a left click: the entry goes for a
    // moment, so that the tray closes its emptied menu, and the panel opens once the menu has let go of the pointer.
    Q_SLOT bool AboutToShow(int id)
    {
        // A repeated announcement during the withdrawal must not run the action twice.
        if (id != m_root.id || m_isWithdrawn)
            return false;
        withdraw(true);
        QTimer::singleShot(100, this, [this] { m_action(); });
        // Brings the entry back even if the tray never fetches the empty layout. If it is back
        // already, this does nothing.
        QTimer::singleShot(1000, this, [this] { withdraw(false); });
        // True tells the tray that its copy of the menu is out of date.
        return true;
    }
    Q_SLOT void Event(int id, const QString& event, const QDBusVariant&, uint)
    {
        // Reached where a tray shows the entry after all and it is chosen.
        if (id == m_entry.id && event == "clicked")
            m_action();
    }
    Q_SIGNAL void LayoutUpdated(uint revision, int parent);

private:
    void withdraw(bool isWithdrawn)
    {
        // Only a real change raises the revision. One full round goes from 1 to 2 with the entry
        // gone, and to 3 with it back.
        if (std::exchange(m_isWithdrawn, isWithdrawn) == isWithdrawn)
            return;
        Q_EMIT LayoutUpdated(++m_revision, m_root.id);
    }

    uint m_version = 2;
    uint m_revision = 1;
    bool m_isWithdrawn = false;
    MenuProperties m_root{0, {{"children-display", "submenu"}}};
    MenuProperties m_entry;
    std::function<void()> m_action;
};

} // namespace

QDBusObjectPath serveTrayMenu(QObject* owner, QDBusConnection connection, const QString& title,
                              std::function<void()> action)
{
    // The types must be known to Qt before the object is registered, or the slots that use them
    // cannot be exported.
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<MenuProperties>();
    qDBusRegisterMetaType<QList<MenuProperties>>();
    const QDBusObjectPath path("/Menu");
    // The menu is a child of the owner and is deleted with it.
    connection.registerObject(path.path(), new TrayMenu(owner, title, std::move(action)),
                              QDBusConnection::ExportAllContents);
    return path;
}

} // namespace pelorin

#include "TrayMenu.moc"
