// The Domain Checker on a domain for which one source knows 20,000 names.

#include "Bench.h"
#include "kit/Theme.h"
#include "kit/Window.h"
#include "lookups/views/DomainView.h"
#include "platform/MainThread.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace pelorin;

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    Theme::install();
    Window window;
    auto* page = new DomainView("example.com");
    window.setContent(page);
    window.resize(1100, 900);
    window.show();
    // Waits for the check to end and then half a second more, so that work still queued for the
    // page falls inside the measurement.
    const auto finish = [page] {
        runUntil([page] { return !page->model().isRunning; });
        runFor(0.5);
    };
    // The first check, of example.com, ends before anything is measured. Otherwise its work would
    // count towards the stalls below.
    finish();
    page->findChild<QScrollArea*>()->verticalScrollBar()->setValue(10'000);

    // The meter lives exactly as long as the work, so the work has to run the event loop itself,
    // as check and browse do, for late updates to count.
    const auto longestStall = [](const std::function<void()>& work) {
        const StallMeter meter;
        work();
        return meter.longestMilliseconds();
    };
    const auto check = [&] {
        page->pageRefresh->action();
        finish();
    };
    page->findChild<QLineEdit*>()->setText("crowded.test");
    report("longest stall while the subdomains arrive", longestStall(check), "ms", "below 100");
    report("subdomains listed", double(page->model().subdomains->size()), "names", "20,000");

    // Scrolls in 21 steps from the top, with 20 ms of event loop after each, so that every
    // position can be painted.
    const auto browse = [page] {
        auto* table = page->findChild<QAbstractItemView*>();
        page->findChild<QScrollArea*>()->ensureWidgetVisible(table);
        table->selectAll();
        for (int step = 0; step <= 20; ++step) {
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 20 * step);
            runFor(0.02);
        }
    };
    report("longest stall while all are selected and scrolled through", longestStall(browse), "ms", "below 100");
    report("longest stall while the domain is checked again", longestStall(check), "ms", "below 100");
    exitProcess(0);
}
