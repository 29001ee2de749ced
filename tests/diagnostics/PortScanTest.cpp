#include "TestPath.h"
#include "diagnostics/PortList.h"
#include "diagnostics/ServiceNames.h"
#include "diagnostics/views/PortScanView.h"
#include "platform/Files.h"
#include "support/Stage.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace pelorin {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using Ports = QList<quint16>;

Ports openPorts(const PortScanModel& model)
{
    EXPECT_TRUE(waitUntil([&] { return !model.running; }, 120));
    EXPECT_EQ(model.scanned.value(), model.total.value());
    Ports ports;
    for (const OpenPort& entry : model.open.value())
        ports.append(entry.port);
    return ports;
}

Ports scan(const QString& host, const QString& ports)
{
    PortScanModel model;
    model.start(host, parsePortList(ports));
    return openPorts(model);
}

Ports openForNmap(const QString& arguments)
{
    Ports ports;
    for (const auto& match :
         QRegularExpression(R"((\d+)/open/)").globalMatch(shell("nmap -n -sT -Pn -oG - " + arguments)))
        ports.append(match.captured(1).toUShort());
    return ports;
}

qsizetype connectsToBlackhole()
{
    return readFile("/proc/net/tcp").value().count(" 630200C0:");
}

} // namespace

TEST(PortList, ReadsWhatMakesSense)
{
    const std::pair<QString, Ports> cases[] = {
        {"443,,22 80", {22, 80, 443}},
        {"81, 80-82, 80", {80, 81, 82}},
        {"+22 7--8", {7, 8, 22}},
        {"0-2 65534-65535", {1, 2, 65534, 65535}},
        {"80-x x-90 80-65536 1-99999 abc-80", {}},
        {"0 90-80 65536 1-2-3 22;23 24\t25 26\n", {}},
        {"-1 1- -1-2 3-4- - --", {}},
    };
    for (const auto& [text, ports] : cases) {
        const PortListReading reading = readPortList(text);
        EXPECT_EQ(reading.ports, ports) << text;
        // Every item that gives no port is named.
        EXPECT_EQ(reading.passedOver.size(),
                  ports.isEmpty() ? text.split(QRegularExpression("[, ]+"), Qt::SkipEmptyParts).size() : 0)
            << text;
    }
    EXPECT_EQ(passedOverText(readPortList("22 80-65536, abc-80").passedOver),
              "Passed over “80-65536” and “abc-80”: a port is a number from 1 to 65535, and a range two of them, the "
              "lower first.");
    EXPECT_EQ(passedOverText({}), std::nullopt);
    EXPECT_EQ(parsePortList("1-65535").size(), 65535);
    EXPECT_EQ(parsePortList("1-6000,7000-12000,20000").size(), 11001);
}

TEST(ServiceName, FallsBackOnTheSystemsDatabase)
{
    EXPECT_EQ(serviceName(5900), "VNC / Screen Sharing");
    EXPECT_EQ(serviceName(43), "WHOIS");
    EXPECT_EQ(serviceName(47001), "Unknown");
}

TEST(PortScan, FindsExactlyThePortsThatNmapFinds)
{
    const Peers peers;
    const FirewallRule filtered("router1", "forward", "tcp dport { 19, 5000 } drop");
    const Ports found = scan(Peers::address, "1-65535");
    EXPECT_THAT(found, ElementsAre(7, 22, 47001, 65535));
    EXPECT_EQ(found, openForNmap(QString("-p- ") + Peers::address));
    EXPECT_EQ(scan("v6only.test", "1-1024"), openForNmap("-6 -p 1-1024 2001:db8:2::10"));
}

TEST(PortScan, ASocketThatConnectsToItselfIsNoOpenPort)
{
    const QString range = shell("sysctl -n net.ipv4.ip_local_port_range");
    shell("on client sysctl net.ipv4.ip_local_port_range='30000 30000'");
    EXPECT_THAT(scan("127.0.0.1", "30000"), IsEmpty());
    shell("on client sysctl net.ipv4.ip_local_port_range='" + range.simplified() + "'");
    // It did happen.
    shell("ss -Htan 'sport = 30000 and dport = 30000' | grep .");
}

TEST(PortScan, KeepsSixtyFourConnectsOpenUntilItIsLeft)
{
    std::optional<PortScanModel> model(std::in_place);
    model->start("blackhole.test", parsePortList("1-65535"));
    ASSERT_TRUE(waitUntil([&] { return model->scanned > 0; }));
    EXPECT_TRUE(waitUntil([] { return connectsToBlackhole() == 64; }));
    model.reset();
    EXPECT_TRUE(waitUntil([] { return connectsToBlackhole() == 0; }));
}

TEST(PortScan, EarlierScansLeaveTheCurrentOneAlone)
{
    PortScanModel model;
    model.start("server.test", parsePortList("1-65535"));
    ASSERT_TRUE(waitUntil([&] { return model.scanned > 0; }));
    model.start("missing.test", {80});
    model.start("server.test", {80});
    model.start("blackhole.test", {80, 443});
    EXPECT_THAT(openPorts(model), IsEmpty());
    EXPECT_EQ(model.statusText(), "0 open of 2");
    EXPECT_EQ(model.error.value(), std::nullopt);
}

TEST(PortScanView, ScansThePortsOfThePreset)
{
    const ScopedSetting preset("portScanPreset", "unheard of");
    const ScopedSetting custom("portScanCustom", QJsonValue::Undefined);
    Stage stage(new PortScanView(std::nullopt, QStringList{"10.0.0.57"}));
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"76 ports", "Find open TCP ports", "10.0.0.1", "localhost"}));

    stage.click("1 – 1024");
    stage.type("Host or IP address", "server.test");
    stage.click("Start");
    ASSERT_TRUE(stage.waitForText("2 open of 1024"));
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"server.test (203.0.113.10)", "80", "HTTP", "443", "HTTPS"}));
    EXPECT_EQ(stage.notice(), "server.test (203.0.113.10): Scan finished: 2 open of 1024. Open: 80 HTTP, 443 HTTPS.");
    EXPECT_TRUE(std::ranges::any_of(stage.texts(),
                                    [](const QString& text) { return text.startsWith("Port 443, HTTPS, open, "); }));

    stage.click("Custom");
    EXPECT_TRUE(stage.shows("104 ports"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field(&stage, "Custom ports"))->text(QAccessible::Description),
              "22, 80, 443, 8000-8100");
    stage.type("Custom ports", "1-");
    EXPECT_TRUE(stage.waitForText("0 ports"));
    stage.type("Custom ports", "-1 8080");
    EXPECT_TRUE(stage.waitForText("1 port"));
    EXPECT_TRUE(stage.shows("Passed over “-1”: a port is a number from 1 to 65535, and a range two of them, the lower "
                            "first."));
    stage.type("Custom ports", "81-83");
    stage.press(Qt::Key_Return);
    ASSERT_TRUE(stage.waitForText("0 open of 3"));
    EXPECT_TRUE(stage.shows("No open ports found in this range."));
    EXPECT_TRUE(
        std::ranges::none_of(stage.texts(), [](const QString& text) { return text.startsWith("Passed over"); }));
    EXPECT_EQ(Defaults::standard().get<QString>("portScanCustom"), "81-83");

    stage.type("Host or IP address", "missing.test");
    stage.press(Qt::Key_Return);
    EXPECT_TRUE(stage.waitForText("Can't scan"));
    EXPECT_TRUE(stage.notice().startsWith("Can't scan: ")) << stage.notice().toStdString();
}

} // namespace pelorin
