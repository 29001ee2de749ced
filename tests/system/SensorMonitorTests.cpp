/*
 * Checks sensor readings from two sides: a monitor that reads a made-up file tree, and the
 * functions that label, sort and decode raw values. A test of the monitor writes files, refreshes
 * it and compares its properties. Files stay from one step to the next, so a later step names only
 * what changes. The decoder tests need no files, as they hand in a function that answers each
 * question.
 */
#include "system/SensorMonitor.h"

#include "support/ManualClock.h"
#include "support/Support.h"
#include "system/Machines.h"
#include "system/SMC.h"

using namespace pelorin;
using namespace testing;
using enum SensorReading::Group;

namespace {

struct Sensors : Test {
    void read(const FakeRoot::Table& files)
    {
        root.write(files);
        wait(monitor.refresh());
    }

    // The monitor takes the clock and the path when it is built, so both are declared before it.
    FakeRoot root;
    ManualClock clock;
    SensorMonitor monitor{clock, {root.path()}};
};

} // namespace

TEST_F(Sensors, OfAnIntelLaptop)
{
    read(intelLaptop);
    EXPECT_THAT(monitor.sensors.value(),
                ElementsAre(FieldsAre("Core 0", 50, cpu), FieldsAre("Core 8", 45, cpu),
                            FieldsAre("Package id 0", 55, cpu), FieldsAre("Battery", 31.4, battery),
                            FieldsAre("SSD", 37.85, storage), FieldsAre("Thermal zone", 48, other),
                            FieldsAre("Wi-Fi", 41, other)));
    // (50 + 45 + 55) / 3 = 50: the package counts in the average like a core.
    EXPECT_EQ(monitor.cpuAverage(), 50);
    EXPECT_EQ(monitor.cpuHottest(), 55);
    EXPECT_THAT(monitor.fans.value(), ElementsAre(FanReading{0, 2310, 0, 6000}));
    EXPECT_THAT(monitor.totalPower.value(), Optional(DoubleNear(12.4, 0.001)));

    // A power of zero gives way to current times voltage, without the sign: 0.5 A × 12 V = 6 W.
    read({{"sys/class/power_supply/BAT0/", "power_now=0|current_now=-500000|voltage_now=12000000"}});
    EXPECT_EQ(monitor.totalPower.value(), 6);
    read({{"sys/class/power_supply/BAT0/", "status=Charging"}});
    EXPECT_EQ(monitor.totalPower.value(), std::nullopt);
}

TEST_F(Sensors, OfAnAmdDesktop)
{
    read(amdDesktop);
    EXPECT_THAT(monitor.sensors.value(),
                ElementsAre(FieldsAre("Tccd1", 58, cpu), FieldsAre("Tdie", 61, cpu), FieldsAre("GPU", 47, gpu),
                            FieldsAre("GPU junction", 96, gpu), FieldsAre("SSD", 39, storage),
                            FieldsAre("Drive 2", 42, other), FieldsAre("SYSTIN", 33, other)));
    EXPECT_THAT(monitor.fans.value(),
                ElementsAre(FanReading{0, 900, 300, 6000}, FanReading{1, 1100, 0, 6000}, FanReading{2, 0, 0, 3300}));
    EXPECT_EQ(monitor.totalPower.value(), std::nullopt) << "A graphics card's draw is not the whole machine's.";

    // A fan that cannot be read leaves the list, but the count stays and the others keep their
    // ids.
    read({{"sys/class/hwmon/hwmon3/", "fan2_input="}});
    EXPECT_EQ(monitor.fanCount.value(), 3);
    EXPECT_THAT(monitor.fans.value(), ElementsAre(Field(&FanReading::id, 1), Field(&FanReading::id, 2)));
}

TEST_F(Sensors, AreFoundWhenTheyAppear)
{
    read({{"sys/class/power_supply/BAT0/", "type=Battery|status=Discharging|power_now=9000000"}});
    EXPECT_FALSE(monitor.available);
    EXPECT_EQ(monitor.cpuAverage(), std::nullopt);
    EXPECT_EQ(monitor.fanCount.value(), std::nullopt) << "Without a driver nobody knows whether there are fans.";

    read({{"sys/class/thermal/thermal_zone0/", "type=cpu-thermal|temp=60000"}});
    EXPECT_TRUE(monitor.available);
    EXPECT_EQ(monitor.cpuAverage(), 60);

    // Once something has been found, a new device goes unnoticed until a later search, here after
    // 61 seconds. The thermal zone above appeared without a wait because there were no sensors
    // before it.
    read({{"sys/class/hwmon/hwmon0/", "name=nvme|temp1_input=39000"}});
    EXPECT_EQ(monitor.sensors.value().size(), 1);
    clock.advance(61);
    read({});
    EXPECT_EQ(monitor.sensors.value().size(), 2);
}

TEST(SensorLabels, NameAndGroupAProduct)
{
    const std::tuple<QString, QString, SensorReading::Group> cases[] = {
        {"PMU tdie3", "CPU Die 3", cpu}, {"PMU2 tdie3", "CPU Die 3 (2)", cpu}, {"tdie", "CPU Die 1", cpu},
        {"TDIE", "CPU Die 2", cpu},      {"PMU Gpu pmu ", "Gpu pmu ", gpu},    {"gas gauge", "Battery", battery},
        {"NAND CH0", "SSD", storage},    {"PMU tdev4", "SoC Sensor 4", other}, {"tcal", "SoC Calibration", other},
        {"PMU TP3w", "TP3w", other},
    };
    // The counter runs on through the cases, so their order matters: the first name without a
    // number becomes die 1, the next die 2.
    int counter = 0;
    for (const auto& [product, label, group] : cases)
        EXPECT_THAT(sensorLabel(product, counter), Pair(label, group)) << product;

    // Case is ignored and numbers compare as numbers, so 2 comes before 10. The group outranks the
    // label.
    EXPECT_TRUE(sensorOrder({"cpu Die 2", 0, cpu}, {"CPU Die 10", 0, cpu}));
    EXPECT_TRUE(sensorOrder({"Z", 0, gpu}, {"A", 0, battery}));
}

TEST(SMC, DecodesEachType)
{
    // For sp78, 0x2880 is 10368 / 256 = 40.5. For fpe2, 0x1f43 is 8003 / 4 = 2000.75, and the
    // fraction is dropped. Integers have their high byte first, flt its low byte. Too few bytes or
    // an unknown type give no value.
    const std::tuple<const char*, QByteArray, std::optional<double>> cases[] = {
        {"sp78", "2880", 40.5},    {"sp78", "ff00", -1},  {"fpe2", "1f43", 2000},
        {"ui8 ", "ff", 255},       {"ui16", "0102", 258}, {"ui32", "80000001", 2147483649.0},
        {"flt ", "0000c03f", 1.5}, {"ui8 ", "", {}},      {"ui32", "0102", {}},
        {"ch8*", "41", {}},
    };
    for (const auto& [type, hex, expected] : cases) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        SMC::KeyData answer{.keyInfo = {quint32(bytes.size()), fourCharCode(type)}};
        std::ranges::copy(bytes, answer.bytes.begin());
        EXPECT_EQ(SMC([&](const auto&) { return answer; }).read("TEST"), expected) << type << ' ' << hex.data();
    }
}

TEST(SMC, KeepsKeyInformationOnceItHasCome)
{
    QList<int> commands;
    SMC smc([&](const SMC::KeyData& question) {
        commands.append(question.data8);
        return SMC::KeyData{.keyInfo = {1, fourCharCode("ui8 ")}, .result = commands.size() == 1, .bytes = {2}};
    });
    EXPECT_EQ(smc.read("FNum"), std::nullopt);
    EXPECT_EQ(smc.read("FNum"), 2);
    EXPECT_EQ(smc.read("FNum"), 2);
    // The failed 9 is asked again, but once it has succeeded the third read sends 5 alone.
    EXPECT_THAT(commands, ElementsAre(9, 9, 5, 5));
}
