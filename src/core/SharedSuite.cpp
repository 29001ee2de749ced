#include "core/SharedSuite.h"

#include "platform/Bundle.h"

#include <QCoreApplication>

namespace pelorin {

Defaults& appGroupDefaults()
{
    static Defaults suite(Bundle::configFolder() + "/group.pelorin.fullApp.json");
    return suite;
}

bool isDemoMode()
{
    static const bool hasArgument = QCoreApplication::arguments().contains("-demo");
    return hasArgument || (Bundle::isWidget() && appGroupDefaults().get<bool>("demo_mode").value_or(false));
}

} // namespace pelorin
