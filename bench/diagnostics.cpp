// The port scanner against nmap, and the TCP/UDP client under a flood, each on its page in the main window.

#include "Bench.h"
#include "kit/Navigator.h"
#include "kit/Theme.h"
#include "platform/MainThread.h"
#include "window/RootWindow.h"

#include <QLineEdit>
#include <QProcess>

using namespace pelorin;

namespace {

constexpr char server[] = "203.0.113.10";
constexpr int rounds = 5;

// Finds the first visible widget whose accessible name ends with the text, or null. Matching the
// ending lets " open of 65535" find a result whatever number stands before it.
QWidget* shown(const QWidget& window, const QString& ending)
{
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    const auto found = std::ranges::find_if(widgets, [&](const QWidget* widget) {
        return widget->isVisible() && widget->accessibleName().endsWith(ending);
    });
    return found != widgets.end() ? *found : nullptr;
}

void press(const QWidget& window, const QString& title)
{
    runUntil([&] { return shown(window, title); });
    QWidget* widget = shown(window, title);
    // The name may belong to a label inside the button, so the search climbs through the parents.
    // The title must therefore lie in or on a button.
    while (!qobject_cast<QAbstractButton*>(widget))
        widget = widget->parentWidget();
    static_cast<QAbstractButton*>(widget)->click();
}

// The list must not be empty, since an element is read without a check. With five rounds it is
// index 2, the third smallest.
double median(QList<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void measurePortScan(const QWidget& window)
{
    Defaults::standard().set("portScanPreset", "custom");
    Defaults::standard().set("portScanCustom", "1-65535");
    QList<double> ours, nmap, stalls;
    for (int round = 0; round < rounds; ++round) {
        const double nmapStart = monotonicSeconds();
        // This blocks the main thread until nmap exits, so the meter is made only afterwards and
        // does not count it as a stall.
        QProcess::execute("nmap", {"-n", "-sT", "-Pn", "-p-", "-v0", server});
        nmap.append(monotonicSeconds() - nmapStart);

        const StallMeter meter;
        const double start = monotonicSeconds();
        openTool(MacTool::ports, server);
        // From the second round on, the last result may still be on the page. Waiting for the scan
        // to be running first keeps that old text from ending the next wait at once.
        runUntil([&] { return shown(window, "Stop"); });
        runUntil([&] { return shown(window, " open of 65535"); });
        ours.append(monotonicSeconds() - start);
        stalls.append(meter.longestMilliseconds());
    }
    report("nmap -n -sT -Pn, 65,535 ports, median", median(nmap), "s", "none");
    report("Port Scanner, 65,535 ports, median", median(ours), "s", "no slower than nmap");
    report("Port Scanner, longest stall of the window", std::ranges::max(stalls), "ms", "under 100");
}

void measureFlood(const QWidget& window)
{
    constexpr double seconds = 5;
    QProcess peers;
    peers.start("on", {"server", "python3", "tests/diagnostics/peers.py"});
    peers.waitForReadyRead();
    Defaults::standard().set("socketHost", "203.0.113.20");
    Defaults::standard().set("socketPort", "19");
    openTool(MacTool::socket);
    for (const QByteArray kind : {"TCP as text", "TCP as hex", "UDP as text"}) {
        Defaults::standard().set("socketUDP", kind.startsWith("UDP"));
        Defaults::standard().set("socketHex", kind.endsWith("hex"));
        press(window, "Connect");
        // UDP has no connection to accept, so a peer can reply only after a datagram has told it
        // where to. The message sent here gives it one.
        if (kind.startsWith("UDP")) {
            runUntil([&] { return shown(window, "replies show up here."); });
            static_cast<QLineEdit*>(shown(window, "Message"))->setText("go");
            press(window, "Send");
        }
        const StallMeter meter;
        // Taken after connecting, so that only the flood is counted. The time covers all threads
        // of the process and can pass 100%: 2.5 CPU s over 5 s is 50%, 6 CPU s is 120%.
        const double cpu = cpuSeconds();
        runFor(seconds);
        report("Flood of " + kind + ", longest stall of the window", meter.longestMilliseconds(), "ms", "under 100");
        report("Flood of " + kind + ", processor", (cpuSeconds() - cpu) / seconds * 100, "%", "none");
        press(window, "Disconnect");
    }
    // The peers see the end of their input, and the wait gives them time to exit.
    peers.closeWriteChannel();
    peers.waitForFinished();
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    Theme::install();
    Defaults::standard().set("selectedTool", "ports");
    RootWindow window{View()};
    window.show();
    runFor(1);

    measurePortScan(window);
    measureFlood(window);
    exitProcess(0);
}
