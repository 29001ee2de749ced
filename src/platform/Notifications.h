#pragma once

#include "platform/Task.h"

#include <QHash>
#include <QObject>

namespace pelorin {

// Desktops ask for no permission: notifications are authorized when a server is there to show them, else denied.
enum class NotificationStatus { notDetermined, denied, authorized };

// Both are plain text.
struct Notification {
    QString title;
    QString body;

    bool operator==(const Notification&) const = default;
};

// The desktop's notification server.
class NotificationCenter : public QObject {
public:
    static NotificationCenter& shared();

    static Task<NotificationStatus> status();
    // Never replaces an earlier one. Dropped when there is no server. Without onClick, it offers nothing to click.
    Task<> post(Notification, std::function<void()> onClick);

private:
    NotificationCenter();

    QHash<uint, std::function<void()>> m_clickActions;
};

} // namespace pelorin
