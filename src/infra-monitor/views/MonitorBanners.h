#pragma once

#include "kit/Button.h"

namespace pelorin {

class InfraMonitor;
class MonitorNotices;

// Each takes no room while it has nothing to say.
View NoticeBanner(MonitorNotices&);
View NotificationBanner(InfraMonitor&);
View OfflineBanner(InfraMonitor&);

// Disabled on a desktop that has no settings for notifications.
View NotificationSettingsButton(const ButtonLook&);

} // namespace pelorin
