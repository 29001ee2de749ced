// What the system and sensor samplers cost while their status items are on.

#include "Bench.h"
#include "core/AppState.h"
#include "system/SensorMonitor.h"
#include "system/SystemMonitor.h"

#include <QCoreApplication>

using namespace pelorin;

namespace {

// Lets the event loop run for 20 seconds, so that timers fire as in the program, and relates the
// processor time spent meanwhile to the time passed: 0.1 seconds of it over 20 give 0.5.
double percentOfOneCore()
{
    constexpr int seconds = 20;
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) / seconds * 100;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    AppState::shared().statusItems = {StatusItemKind::cpu, StatusItemKind::memory, StatusItemKind::sensors};
    SystemMonitor::shared().start();
    SensorMonitor::shared().start();
    report("samplers behind their status items", percentOfOneCore(), "% core", "a part of the whole program's 0.5");

    // Measured second, on the same running samplers, so that the difference between both figures
    // is what an open panel adds.
    SystemMonitor::shared().panelOpened();
    report("samplers with the process lists of an open panel", percentOfOneCore(), "% core", "under 1");
}
