#pragma once

#include "app/AppCoordinator.h"
#include "app/WindowVisibility.h"

namespace pelorin {

// The turning points of the application's life: launch, a further launch, and the end.
class AppDelegate : public QObject {
public:
    // False when another copy runs, which then has been given the arguments. Throws Error when it cannot be reached.
    static bool ensureSingleInstance(const QStringList& arguments);

    void launch(const QStringList& arguments);

private:
    void reopen(const QStringList& arguments);

    WindowVisibility m_visibility;
    AppCoordinator m_coordinator;
};

// Before the network item had a switch of its own, it was hidden by switching both of its parts off.
void migrateMenuBarSettings(Defaults&);

} // namespace pelorin
