// The Network Monitor page over 5,000 open sockets, some of which are always moving bytes.
#include "Bench.h"
#include "core/AppState.h"
#include "kit/Theme.h"
#include "kit/Window.h"
#include "network-status/ConnectionMonitor.h"
#include "network-status/views/NetworkMonitorView.h"
#include "platform/MainThread.h"

#include <QLineEdit>
#include <QProcess>

using namespace pelorin;

namespace {

// Each process holds 250 connections with both ends in itself, 501 sockets with the listening one,
// so ten processes pass 5,000. The empty line it prints says that all are open. The poll of stdin
// both sets the pace, one transfer of 1,000 bytes about every 100 ms, and ends the loop when the
// pipe closes.
const char socketHolder[] = R"(
import random, resource, select, socket, sys
resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
server = socket.create_server(("127.0.0.1", 0))
pairs = [(socket.create_connection(server.getsockname()), server.accept()[0]) for _ in range(250)]
print(flush=True)
waiting = select.poll()
waiting.register(sys.stdin)
while not waiting.poll(100):
    sender, receiver = random.choice(pairs)
    receiver.recv(sender.send(bytes(1000)))
)";

void press(QWidget& window, const QString& name)
{
    // Matches the accessible name exactly and clicks the first such button, whether or not it is
    // visible.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name) == name)
            return button->click();
    }
    qFatal("There is no such button.");
}

void measure(const char* what, const std::function<void()>& use)
{
    // Made before use() runs: if use() blocks, the meter's next tick comes in runFor() and its gap
    // spans the whole block.
    const StallMeter stalls;
    use();
    runFor(10);
    report(what, stalls.longestMilliseconds(), "ms", "under 50");
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    Theme::install();
    std::array<QProcess, 10> holders;
    for (QProcess& holder : holders) {
        holder.start("python3", {"-c", socketHolder});
        // Returns when the holder prints its line, by which time its sockets are open.
        holder.waitForReadyRead();
    }
    AppState::shared().hasVisibleWindow = true;
    NetworkMonitor::shared().start();
    Window window;
    window.setContent(new NetworkMonitorView);
    window.resize(1100, 880);
    window.show();
    QCoreApplication::processEvents();

    measure("Longest stall, processes collapsed", [] {});
    double sockets = 0;
    for (const ConnRow& process : ConnectionMonitor::shared().rows.value())
        sockets += double(process.children.size());
    report("Sockets listed", sockets, "", "5,000 or more");
    measure("Longest stall, every process expanded", [&] { press(window, "Expand All"); });
    measure("Longest stall, typing a filter", [&] {
        // The 11 characters go in one at a time with the event loop running between them, so the
        // page meets each longer filter as it would from a keyboard.
        for (const QChar character : QString("127.0.0.1:4")) {
            window.findChild<QLineEdit*>()->insert(character);
            runFor(0.2);
        }
    });
    exitProcess(0);
}
