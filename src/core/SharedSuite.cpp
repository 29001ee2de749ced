/*
 * Gives access to the shared settings and reports trouble with them and with the standard ones.
 * Problems are gathered from both stores in a fixed order, the first problem of each before its
 * later ones.
 */
#include "core/SharedSuite.h"

#include "platform/Bundle.h"
#include "platform/Observer.h"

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
        problems.append(defaults->laterProblems());
    }
    return problems;
}

void onLaterSettingsProblem(QObject* owner, std::function<void(const QString&)> tell)
{
    // The problems present now count as told. The list is replaced after each change, so one that
    // goes away and comes back is told again.
    onChange(owner, settingsProblems,
             [tell = std::move(tell), told = settingsProblems()](const QStringList& problems) mutable {
                 for (const QString& problem : problems) {
                     if (!told.contains(problem))
                         tell(problem);
                 }
                 told = problems;
             });
}

bool isDemoMode()
{
    // Read once, at the first call, which must come after the QCoreApplication is made. The
    // widget's setting is read on each call and so can change.
    static const bool hasArgument = QCoreApplication::arguments().contains("-demo");
    return hasArgument || (Bundle::isWidget() && appGroupDefaults().get<bool>("demo_mode").value_or(false));
}

} // namespace pelorin
