#include "app/Services.h"

#include "core/SharedSuite.h"
#include "platform/PowerState.h"

namespace pelorin {

void startServices()
{
    PowerState::shared().start();

    // The network status engine.

    // The system and sensor samplers.

    // The status items.

    // The Infra Monitor engine.

    // The updater.

    // The quick-lookup hot key.
}

void saveBeforeExit()
{
    Defaults::standard().synchronize();
    appGroupDefaults().synchronize();
}

} // namespace pelorin
