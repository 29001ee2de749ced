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
    // Tells that something is under way: it stays, without a sound, until the answer replaces it.
    bool isProgress = false;

    bool operator==(const Notification&) const = default;
};

// The desktop's notification server.
class NotificationCenter : public QObject {
public:
    static NotificationCenter& shared();

    static Task<NotificationStatus> status();
    // Takes the place of the one that `replacing` names, where it is still shown, else of none. Dropped when there is
    // no server. Without onClick, it offers nothing to click. Answers the notification's id, 0 when none was shown.
    Task<uint> post(Notification, std::function<void()> onClick, uint replacing = 0);

private:
    NotificationCenter();

    QHash<uint, std::function<void()>> m_clickActions;
};

} // namespace pelorin
