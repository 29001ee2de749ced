#pragma once

#include <QDBusConnection>
#include <QPoint>

namespace pelorin {

// Tells whether the desktop has a tray: once that is known, and whenever one comes or goes.
void watchTray(QObject* owner, std::function<void(bool isPresent)> handler);

// A square of ARGB pixels, not premultiplied, in network byte order.
struct TrayIcon {
    int side = 0;
    QByteArray pixels;

    bool operator==(const TrayIcon&) const = default;
};

// An icon in the tray that is there now, for as long as this lives.
class TrayItem {
public:
    // A click of any button is reported with its place on the screen, which is null where the tray does not tell.
    TrayItem(const QString& id, const QString& title, std::function<void(QPoint)> clicked);
    ~TrayItem();

    // The item is hidden while its icon is empty.
    void show(const TrayIcon&, const QString& description);
    // Trays make a tooltip of the title and description, which would cover the open panel: they are withheld meanwhile.
    void setOpen(bool);

private:
    class Service;

    // Trays notice that an item has gone only when its connection closes.
    QDBusConnection m_connection;
    std::unique_ptr<Service> m_service;
};

} // namespace pelorin
