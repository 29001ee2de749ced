#include "lan/views/LanDevicesView.h"
#include "support/Stage.h"

#include <QTreeView>

using namespace pelorin;
using testing::AllOf;
using testing::Contains;
using testing::Not;

TEST(LanDevicesView, WithoutAnAddressSaysSoEvenWhileItScans)
{
    Stage stage(new LanDevicesView(QStringList()));
    EXPECT_THAT(stage.texts(), AllOf(Contains("Devices on your network"), Contains("Not on a local network"),
                                     Contains("Listening for TVs, printers, speakers and smart-home devices…"),
                                     Not(Contains("Scanning your network…"))));
}

// The subnet lies behind the router, so the sweep leaves the neighbours of the client's own subnet alone for the
// tests that follow, and the router and the client are the devices in the table.
TEST(LanDevicesView, ScansTheSubnetThenListsWhoAnswered)
{
    Stage stage(new LanDevicesView(QStringList{"10.99.0.5"}));
    EXPECT_THAT(stage.texts(), Contains("Scanning 10.99.0.0/24…"));

    ASSERT_TRUE(stage.waitForText("Devices on 10.99.0.0/24 (2)"));
    EXPECT_THAT(stage.texts(), AllOf(Contains("192.168.77.1"), Contains("Likely router"), Contains("192.168.77.10"),
                                     Not(Contains("No devices answered")), Not(Contains("Not on a local network"))));
    // A header and rows of 26 points: no more than the rows need.
    EXPECT_EQ(stage.findChild<QTreeView*>()->height(), 2 * 26 + 34);
    ASSERT_TRUE(
        stage.waitForText("Nothing announced itself. TVs, printers, speakers and smart-home devices appear here."));
}
