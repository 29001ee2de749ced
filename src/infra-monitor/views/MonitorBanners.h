#pragma once

#include "kit/Button.h"

namespace pelorin {

class InfraMonitor;
class MonitorNotices;

// Each takes no room while it has nothing to say.
View NoticeBanner(MonitorNotices&);
View NotificationBanner(InfraMonitor&);
View OfflineBanner(InfraMonitor&);

// Said where no notification service answers on the session bus.
inline const QString noNotificationServiceText = "No notification service is running";

// Names the desktop's settings for notifications and opens them; takes no room on a desktop that has none.
View NotificationSettingsButton(const ButtonLook&);

} // namespace pelorin
