#include "platform/TrayMenu.h"

#include <QDBusMetaType>

namespace pelorin {

namespace {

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
    friend const QDBusArgument& operator>>(const QDBusArgument& argument, MenuProperties&) { return argument; }
};

struct MenuLayout {
    MenuProperties entry;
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

    Q_SLOT uint GetLayout(int parent, int, const QStringList&, pelorin::MenuLayout& layout)
    {
        const MenuLayout entry{m_entry};
        layout = parent == m_root.id ? MenuLayout{m_root, {QVariant::fromValue(entry)}} : entry;
        return 1;
    }
    Q_SLOT QList<pelorin::MenuProperties> GetGroupProperties(const QList<int>&, const QStringList&)
    {
        return {m_root, m_entry};
    }
    Q_SLOT bool AboutToShow(int) { return false; }
    Q_SLOT void Event(int id, const QString& event, const QDBusVariant&, uint)
    {
        if (id == m_entry.id && event == "clicked")
            m_action();
    }

private:
    uint m_version = 2;
    MenuProperties m_root{0, {{"children-display", "submenu"}}};
    MenuProperties m_entry;
    std::function<void()> m_action;
};

} // namespace

bool trayNeedsMenus()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME") || desktops.contains("XFCE");
}

QDBusObjectPath serveTrayMenu(QObject* owner, QDBusConnection connection, const QString& title,
                              std::function<void()> action)
{
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<MenuProperties>();
    qDBusRegisterMetaType<QList<MenuProperties>>();
    const QDBusObjectPath path("/Menu");
    connection.registerObject(path.path(), new TrayMenu(owner, title, std::move(action)),
                              QDBusConnection::ExportAllContents);
    return path;
}

} // namespace pelorin

#include "TrayMenu.moc"
