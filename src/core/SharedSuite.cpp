#include "core/SharedSuite.h"

#include "platform/Bundle.h"

#include <QCoreApplication>

namespace pelorin {

Defaults& appGroupDefaults()
{
    static Defaults suite(Bundle::configFolder() + "/group.pelorin.fullApp.json");
    return suite;
}

QStringList settingsProblems()
{
    QStringList problems;
    for (const Defaults* defaults : {&Defaults::standard(), &appGroupDefaults()}) {
        if (defaults->problem())
            problems.append(*defaults->problem());
    }
    return problems;
}

bool isDemoMode()
{
    static const bool hasArgument = QCoreApplication::arguments().contains("-demo");
    return hasArgument || (Bundle::isWidget() && appGroupDefaults().get<bool>("demo_mode").value_or(false));
}

} // namespace pelorin
