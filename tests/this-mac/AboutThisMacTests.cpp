/*
 * Checks the facts shown about a computer, first in the model and then on the page that displays
 * them. The model gets its screens from a function and the rest from a file tree, which a test can
 * change before it refreshes again. describe() turns the sections into lines of text, so that
 * whole descriptions can be compared. A few tests read the real machine and take the expected
 * figures from Qt and df.
 */
#include "core/Strings.h"
#include "support/FakeRoot.h"
#include "support/Stage.h"
#include "this-mac/views/AboutThisMacView.h"

using namespace pelorin;
using namespace testing;

namespace {

// A path that ends in a slash stands for several files, written as name=contents and parted by
// bars; other paths are one file each. Processors 0 and 1 share a core while 2 and 3 have their
// own, which makes 3 cores of 4 threads. Two graphics devices have the same device number under
// different vendors, so a lookup by device number alone would name both alike.
const FakeRoot::Table laptop{
    {"sys/class/dmi/id/", "sys_vendor=LENOVO|product_name=21CBCTO1WW|product_version=ThinkPad X1 Carbon Gen 10"},
    {"etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"},
    {"proc/", "uptime=274379.9 5|sys/kernel/osrelease=6.1.0-18-amd64|sys/kernel/hostname=heron"},
    {"proc/cpuinfo", "processor\t: 0\nmodel\t\t: 154\nmodel name\t: 12th Gen Intel(R) Core(TM) i7-1260P\n"},
    {"proc/stat", "cpu 0\ncpu0 0\ncpu1 0\ncpu2 0\ncpu3 0\n"},
    {"proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 12582912 kB\n"},
    {"sys/devices/", "cpu_core/cpus=0-1|cpu_atom/cpus=2,3|system/cpu/online=0-3"},
    {"sys/devices/system/cpu/", "cpu0/topology/core_cpus_list=0-1|cpu1/topology/core_cpus_list=0-1|"
                                "cpu2/topology/core_cpus_list=2|cpu3/topology/core_cpus_list=3"},
    {"sys/bus/pci/devices/0000:00:02.0/", "class=0x030000|vendor=0x8086|device=0x46a6"},
    {"sys/bus/pci/devices/0000:00:14.0/", "class=0x0c0330|vendor=0x8086|device=0x51ed"},
    {"sys/bus/pci/devices/0000:01:00.0/", "class=0x030200|vendor=0x10de|device=0x46a6"},
    {"usr/share/misc/pci.ids", "# List\n10de  NVIDIA Corporation\n\t0008  NV1\n8086  Intel Corporation\n# Note\n"
                               "\t46a6  Alder Lake-P GT2 [Iris Xe Graphics]\n"},
    {"sys/class/hwmon/hwmon0/", "name=coretemp|temp1_input=90000|temp1_crit=100000"},
    {"sys/class/power_supply/AC/", "type=Mains|online=0"},
    {"sys/class/power_supply/BAT0/", "type=Battery|status=Discharging|capacity=29|energy_full=45000000|"
                                     "energy_full_design=50000000"},
};

// The sections but Storage, whose figures are those of the disk that holds the test.
QStringList describe(const MacInfoModel& model)
{
    QStringList lines;
    for (const MacInfoSection& section : model.sections.value()) {
        // Storage gets an empty list in place of its rows, so it adds no lines.
        for (const InfoRow& row : section.kind == MacInfoSection::Kind::storage ? QList<InfoRow>() : section.rows)
            lines.append(section.title + " > " + row.title + ": " + row.value);
    }
    return lines;
}

QList<ScreenFacts> noScreens()
{
    return {};
}

} // namespace

TEST(MacInfo, DescribesALaptop)
{
    const FakeRoot root(laptop);
    // 1512 × 982 at scale 2 makes 3024 × 1964 pixels, and 119.98 Hz is rounded to 120. The second
    // screen has neither a name nor a rate, so it is named by its position and shows no rate.
    const auto screens = [] { return QList<ScreenFacts>{{"eDP-1", {1512, 982}, 2, 119.98}, {"", {800, 600}}}; };
    MacInfoModel model({screens, root.path()});
    wait(model.refresh());
    EXPECT_EQ(model.subtitle.value(), "12th Gen Intel Core i7-1260P · 16 GB memory · Debian GNU/Linux 12 (bookworm)");
    // The uptime of 274379 seconds is 3 × 86400 + 4 × 3600 + 12 × 60 and 59 left over, which are
    // dropped. Memory in use is 16777216 - 12582912 kB = 4 GB. The condition is 45000000 /
    // 50000000 = 90%. The graphics device missing from the list shows its bare numbers.
    EXPECT_THAT(describe(model), ElementsAreArray({
                                     "This Computer > Model: Lenovo ThinkPad X1 Carbon Gen 10",
                                     "This Computer > Identifier: 21CBCTO1WW",
                                     "This Computer > Processor: 12th Gen Intel Core i7-1260P",
                                     "Debian GNU/Linux > Version: Debian GNU/Linux 12 (bookworm)",
                                     "Debian GNU/Linux > Kernel: Linux 6.1.0-18-amd64",
                                     "Debian GNU/Linux > Uptime: 3d 4h 12m",
                                     "Debian GNU/Linux > Computer name: heron",
                                     "Performance > CPU cores: 3 (1 performance + 2 efficiency) · 4 threads",
                                     "Performance > Graphics: Intel Iris Xe Graphics\nPCI device 10de:46a6",
                                     "Performance > Memory: 4 GB of 16 GB",
                                     "Performance > Thermal state: Fair",
                                     "Performance > Power saver: Off",
                                     "Displays > eDP-1: 3024 × 1964 px · scale 200% · 120 Hz",
                                     "Displays > Display 2: 800 × 600 px · scale 100%",
                                     "Battery > Charge: 29%",
                                     "Battery > Power source: Battery",
                                     "Battery > Condition: 90% of its design capacity",
                                 }));
    EXPECT_THAT(model.battery.value(), Optional(FieldsAre(0.29, "On battery", false)));

    // On the adapter without charging: the power source changes, but the last field stays false.
    root.write({{"sys/class/power_supply/", "AC/online=1|BAT0/status=Not charging"}, {"proc/meminfo", ""}});
    wait(model.refresh());
    EXPECT_THAT(model.battery.value(), Optional(FieldsAre(0.29, "On power adapter", false)));
    EXPECT_THAT(model.memory.value(), Optional(FieldsAre(0.25, "4 GB of 16 GB", _))) << "The last reading stays.";

    // Two batteries are weighed by their energy, not averaged. The first has no energy_now, so its
    // 29% of 45 Wh gives 13.05. With the second, (13.05 + 15) / 60 = 46.75%, shown as 47%. One
    // charging battery is enough to say so.
    root.write(
        {{"sys/class/power_supply/BAT1/", "type=Battery|status=Charging|energy_now=15000000|energy_full=15000000"}});
    wait(model.refresh());
    EXPECT_THAT(describe(model), Contains("Battery > Charge: 47% · charging"));
}

TEST(MacInfo, DropsWhatCannotBeRead)
{
    // A battery whose scope is Device belongs to an accessory, not to the computer. The product
    // name and serial number are fillers that firmware holds when nobody has set them, so neither
    // may be shown.
    const FakeRoot root({{"sys/class/power_supply/mouse/", "type=Battery|scope=Device|capacity=50"},
                         {"sys/class/dmi/id/", "product_name=System Product Name|product_serial=Default string"}});
    MacInfoModel model({noScreens, root.path()});
    wait(model.refresh());
    EXPECT_EQ(model.title.value(), "This Computer");
    EXPECT_THAT(describe(model), ElementsAre("Linux > Version: Linux", "Performance > Thermal state: —",
                                             "Performance > Power saver: Off"));
    EXPECT_EQ(model.battery.value(), std::nullopt);

    // The product name is still the filler, so the title falls back to the board, with its
    // vendor's name shortened.
    root.write({{"sys/class/dmi/id/", "board_vendor=ASUSTeK COMPUTER INC.|board_name=PRIME B550-PLUS"}});
    wait(model.refresh());
    EXPECT_EQ(model.title.value(), "ASUS PRIME B550-PLUS");
}

TEST(MacInfo, TellsTheThermalStateFromTheZonesTripPoints)
{
    const auto zone = [](const char* contents) {
        return FakeRoot::Table{{"sys/class/thermal/thermal_zone0/", contents}};
    };
    // A limit counts as reached when the temperature equals it, as at 95000. Passive and hot trip
    // points give Serious, critical ones Critical. An active one says nothing about the state, so
    // a zone with no other kind shows a dash, like a zone without trip points.
    const std::pair<FakeRoot::Table, QString> cases[] = {
        {zone("temp=52000|trip_point_0_type=passive|trip_point_0_temp=95000|trip_point_1_type=critical|"
              "trip_point_1_temp=105000"),
         "Normal"},
        {zone("temp=95000|trip_point_0_type=passive|trip_point_0_temp=95000|trip_point_1_type=critical|"
              "trip_point_1_temp=105000"),
         "Serious"},
        {zone("temp=106000|trip_point_0_type=critical|trip_point_0_temp=105000"), "Critical"},
        {zone("temp=80000|trip_point_0_type=hot|trip_point_0_temp=75000"), "Serious"},
        // Another zone's limit is reached, and a trip point of zero is switched off.
        {zone("temp=40000|trip_point_0_type=critical|trip_point_0_temp=120000") +
             FakeRoot::Table{{"sys/class/thermal/thermal_zone1/", "temp=60000|trip_point_0_type=passive|"
                                                                  "trip_point_0_temp=58000|trip_point_1_type=critical|"
                                                                  "trip_point_1_temp=0"}},
         "Serious"},
        {zone("temp=60000|trip_point_0_type=active|trip_point_0_temp=50000"), "—"},
        {zone("temp=60000"), "—"},
    };
    for (const auto& [table, expected] : cases) {
        // Each case has its own root, or the second zone of one case would still be there in the
        // next.
        const FakeRoot root(table);
        MacInfoModel model({noScreens, root.path()});
        wait(model.refresh());
        EXPECT_THAT(describe(model), Contains("Performance > Thermal state: " + expected))
            << table.first().second.toStdString();
    }
}

TEST(AboutThisMac, AMissingValueIsNeitherFocusedNorCopied)
{
    const FakeRoot root;
    Stage stage(new AboutThisMacView(root.path()));
    ASSERT_TRUE(stage.waitForText("Thermal state: —"));
    // Values are shown as buttons, so the dash is one too and has to be kept from taking the
    // focus.
    const QAbstractButton* value = button(&stage, "Thermal state: —");
    EXPECT_EQ(value->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(value->toolTip().isEmpty());
}

// The sample laptop agrees with the sample readings of the panels: 10 cores of 12 threads, 16 GB with 9.89 GB in use.
TEST(MacInfo, ADemoShowsTheSampleLaptopAndNothingOfThisMachine)
{
    // The files hold a serial number and a computer name that differ from the sample's, so a value
    // read from them in demo mode would show up below.
    const FakeRoot root(laptop + FakeRoot::Table{{"sys/class/dmi/id/", "product_serial=PF3ABCDE"}});
    MacInfoModel model({noScreens, root.path(), true});
    wait(model.refresh());
    EXPECT_EQ(model.title.value(), "Lenovo ThinkPad X1 Carbon Gen 10");
    EXPECT_THAT(describe(model),
                IsSupersetOf({"This Computer > Serial number: PF4XK2QM", "Debian GNU/Linux > Computer name: laptop",
                              "Performance > CPU cores: 10 (2 performance + 8 efficiency) · 12 threads",
                              "Performance > Memory: 9.89 GB of 16 GB",
                              "Displays > eDP-1: 1920 × 1200 px · scale 125% · 60 Hz", "Battery > Charge: 84%"}));
    EXPECT_THAT(model.storage.value(), Optional(FieldsAre(0.59, "201.4 GB free of 512.11 GB", _)));
    EXPECT_THAT(describe(model).join('\n').toStdString(), Not(HasSubstr("heron")));
}

TEST(AboutThisMac, ShowsThisMachine)
{
    Stage stage(new AboutThisMacView);
    ASSERT_TRUE(stage.waitForText("Linux " + QSysInfo::kernelVersion()));
    // tail drops the heading that df prints, and -B1 asks for bytes, so no rounding comes before
    // byteCountText.
    const qint64 diskSize = shell("df --output=size -B1 / | tail -n 1").trimmed().toLongLong();
    EXPECT_THAT(stage.texts(), IsSupersetOf({QSysInfo::prettyProductName(), QSysInfo::machineHostName(),
                                             byteCountText(diskSize, ByteCountStyle::file)}));
}

// The blocks that the file system keeps for the administrator are neither used nor free.
TEST(MacInfo, CountsTheSystemDiskAsDfDoes)
{
    // The share is used / (used + available). With 100 blocks, of which 57 are used, 38 available
    // and 5 reserved, that is 57 / 95 = 60%, not 57%. The narrow tolerance also demands a whole
    // percentage, rounded as df rounds it.
    MacInfoModel model({noScreens, ""});
    wait(model.refresh());
    const int percent = shell("df --output=pcent / | tail -n 1").remove('%').trimmed().toInt();
    // A failed command would give 0 here and make the comparison below meaningless.
    ASSERT_GT(percent, 0);
    EXPECT_THAT(model.storage.value(),
                Optional(Field(&MacInfoModel::Meter::fraction, DoubleNear(percent / 100.0, 1e-9))));
}

TEST(AboutThisMac, RefreshesItsMeters)
{
    const FakeRoot root(laptop);
    auto* page = new AboutThisMacView(root.path());
    Stage stage(page);
    ASSERT_TRUE(stage.waitForText("Battery 29 percent, On battery"));
    EXPECT_TRUE(stage.shows("Memory 25 percent, 4 GB of 16 GB"));

    // The directory and its other files stay, so present=0 alone has to take away the meter and
    // the rows of the battery.
    root.write({{"sys/class/power_supply/BAT0/", "present=0"}});
    page->pageRefresh->action();
    EXPECT_TRUE(waitUntil([&] { return stage.texts().filter("Battery").isEmpty(); }));
}
