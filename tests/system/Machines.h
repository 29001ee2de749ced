/*
 * Lists the sysfs files of two made-up computers, which a FakeRoot turns into folders for the
 * sensor tests. Temperatures under hwmon and thermal are in thousandths of a degree, those of
 * batteries in tenths, and power is in millionths of a watt.
 */
#pragma once

#include "support/FakeRoot.h"

namespace pelorin {

// The battery appears twice, as 31400 and as 314, both 31.4 °C. The coretemp readings of 55, 50
// and 45 °C have a mean of 50. The mouse has a battery too, but its 1 W must stay out of the
// expected total of 12.4 W.
inline const FakeRoot::Table intelLaptop{
    {"sys/class/hwmon/hwmon0/", "name=acpitz|temp1_input=48000"},
    {"sys/class/hwmon/hwmon1/", "name=BAT0|temp1_input=31400"},
    {"sys/class/hwmon/hwmon2/", "name=nvme|temp1_label=Composite|temp1_input=37850|temp2_input=44850"},
    {"sys/class/hwmon/hwmon3/", "name=thinkpad|temp1_label=CPU|temp1_input=52000|temp2_input=0|fan1_input=2310"},
    {"sys/class/hwmon/hwmon4/", "name=nouveau|temp1_input=40000|device/power/runtime_status=suspended"},
    {"sys/class/hwmon/hwmon10/", "name=coretemp|temp1_label=Package id 0|temp1_input=55000|temp2_label=Core 0|"
                                 "temp2_input=50000|temp10_label=Core 8|temp10_input=45000"},
    {"sys/class/thermal/thermal_zone0/", "type=acpitz|temp=48000"},
    {"sys/class/thermal/thermal_zone1/", "type=INT3400 Thermal|temp=20000"},
    {"sys/class/thermal/thermal_zone2/", "type=x86_pkg_temp|temp=55000"},
    {"sys/class/thermal/thermal_zone3/", "type=iwlwifi_1|temp=41000"},
    {"sys/class/power_supply/BAT0/", "type=Battery|status=Discharging|temp=314|power_now=12400000"},
    {"sys/class/power_supply/mouse/", "type=Battery|scope=Device|status=Discharging|temp=250|power_now=1000000"},
};

// The panel is expected to leave out the nct6798 fan at 0 rpm but to list the one on amdgpu, which
// has a maximum, as 0 rpm.
inline const FakeRoot::Table amdDesktop{
    {"sys/class/hwmon/hwmon0/", "name=nvme|temp1_input=39000"},
    {"sys/class/hwmon/hwmon1/", "name=nvme|temp1_input=42000"},
    {"sys/class/hwmon/hwmon2/", "name=k10temp|temp1_label=Tctl|temp1_input=81000|temp2_label=Tdie|temp2_input=61000|"
                                "temp3_label=Tccd1|temp3_input=58000"},
    {"sys/class/hwmon/hwmon3/", "name=nct6798|temp1_label=SYSTIN|temp1_input=33000|temp2_input=-62000|"
                                "temp3_input=130000|fan1_input=0|fan2_input=900|fan2_min=300|fan3_input=1100"},
    {"sys/class/hwmon/hwmon4/", "name=amdgpu|temp1_label=edge|temp1_input=47000|temp2_label=junction|temp2_input=96000|"
                                "fan1_input=0|fan1_max=3300|power1_average=35000000"},
    {"sys/class/hwmon/hwmon5/", "name=drivetemp|temp1_input=30000|device/block/sda/queue/rotational=1"},
};

} // namespace pelorin
