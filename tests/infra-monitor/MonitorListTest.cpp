/*
 * Checks that a monitor list survives being written to its config and export forms and read back,
 * and that the bytes match what Qt's own JSON writer gives. Both tests start from one sample list
 * whose text needs escaping. The second grows that list to the size limit to see the layout switch
 * from indented to compact.
 */
#include "infra-monitor/MonitorList.h"
#include "support/Support.h"

#include <QJsonDocument>

using namespace pelorin;

namespace {

MonitorList sample()
{
    const MonitorGroup home{.name = "Zuhause é 你好", .webhookURL = "https://hooks.test/a?b=\"c\"\\d"};
    // Both monitors take their groupID from home, so it is built first; Lab stays without
    // monitors, so a group with none must survive the round trip too.
    return {{home, {.name = "Lab", .color = GroupColor::red, .paused = true}},
            {{.groupID = home.id, .name = "Tab\there\nnew line", .target = "https://a.test/👍"},
             {.groupID = home.id,
              .kind = MonitorKind::dns,
              .target = "b.test",
              .connectivity = true,
              .certWarnDays = 14,
              .slowMs = 900,
              .alertSlow = false}}};
}

} // namespace

TEST(MonitorList, BothFilesAreQtsOwnIndentedJsonWithSortedKeysAndReadBack)
{
    const MonitorList list = sample();
    const QByteArray config = list.configFile();
    // A fixed UTC time lets the start of the export be compared as exact text.
    const QByteArray exported = list.exportFile(QDateTime(QDate(2026, 1, 31), QTime(18, 5), Qt::UTC));
    // Qt sorts the keys of what it reads, and writes them in that order.
    EXPECT_EQ(QJsonDocument::fromJson(config).toJson(QJsonDocument::Indented), config);
    EXPECT_EQ(QJsonDocument::fromJson(exported).toJson(QJsonDocument::Indented), exported);
    EXPECT_TRUE(exported.startsWith("{\n    \"exportedAt\": \"2026-01-31T18:05:00Z\",\n    \"format\": "
                                    "\"pelorin.monitors\",\n    \"groups\": [\n        {\n            \"color\": "));
    EXPECT_TRUE(exported.endsWith("    ],\n    \"version\": 1\n}\n"));
    EXPECT_EQ(MonitorList::fromConfigFile(config), list);
    EXPECT_EQ(MonitorList::fromExportFile(exported), list);
    EXPECT_EQ(MonitorList::fromConfigFile(MonitorList{}.configFile()), MonitorList{});
}

TEST(MonitorList, IsIndentedWheneverThatFormFitsTheReader)
{
    MonitorList list = sample();
    const qsizetype indentedSize = list.configFile().size();
    for (const qsizetype beyond : {0, 1}) {
        // Each k is one byte in UTF-8 and needs no escaping, so the indented form comes to exactly
        // the limit at 0 and one byte over at 1.
        list.monitors.first().keyword = QString(largestMonitorFile - indentedSize + beyond, 'k');
        const QByteArray file = list.configFile();
        const auto form = beyond ? QJsonDocument::Compact : QJsonDocument::Indented;
        EXPECT_EQ(file, QJsonDocument::fromJson(file).toJson(form)) << beyond;
    }
}
