/*
 * Covers the connection widget from its data to its pixels. The timeline tests set what the lookup
 * service answers, then ask the provider or let a runner react to a manual clock that moves only
 * when told to. The view tests build entries by hand, put them on a stage and read back the texts
 * or the painted image, so they need no lookup.
 */
#include "kit/Kit.h"
#include "platform/WidgetCenter.h"
#include "support/ManualClock.h"
#include "support/Stage.h"
#include "widget/ConnectionWidgetView.h"
#include "widget/DisplayText.h"
#include "widget/TimelineRunner.h"
#include "widget/WidgetBrandBackground.h"

#include <QFontInfo>

namespace pelorin {

namespace {

// Sets what the lookup service answers from now on. The answer outlasts the test that set it. The
// JSON goes to the shell between single quotes, so it can't contain one itself.
void answerWith(const QString& json)
{
    shell("curl -s ip-api.com/own -d '" + json + "'");
}

class WidgetTimeline : public testing::Test {
protected:
    // Puts the usual answer back even when an assertion ended the test early; the tests expect
    // that address at their start.
    ~WidgetTimeline() override { answerWith(R"({"status": "success", "query": "198.51.100.1"})"); }

    ManualClock clock;
};

TEST_F(WidgetTimeline, AsksAgainSoonerAfterAFailure)
{
    const ConnectionProvider provider(clock);
    // Fetches a timeline and returns whether its entry is live and how many seconds later the next
    // lookup is due: 1800 after a success, 600 after a failure.
    const auto next = [&] {
        const auto [entry, reloadAfter] = wait(provider.getTimeline());
        EXPECT_EQ(entry.isCached, !entry.details);
        return std::pair(entry.isLive(), clock.now().secsTo(reloadAfter));
    };
    EXPECT_THAT(next(), testing::Pair(true, 1800));
    answerWith(R"({"status": "fail"})");
    EXPECT_THAT(next(), testing::Pair(false, 600));
    // Stays in force to the end of the test, so the desktop snapshot below fails as well, while
    // the preview shows the placeholder regardless.
    const ScopedSetting server("endpoint.geolocation", "failing.test");
    EXPECT_THAT(next(), testing::Pair(false, 600));
    EXPECT_EQ(wait(provider.getSnapshot(ConnectionProvider::Context::preview)), provider.placeholder());
    EXPECT_FALSE(wait(provider.getSnapshot(ConnectionProvider::Context::desktop)).isLive());
}

TEST_F(WidgetTimeline, ReloadsWhenDueAfterSuspensionAndOnRequest)
{
    const TimelineRunner runner(clock);
    // There is no entry until the first lookup has finished, hence the check before its address is
    // read.
    const auto shows = [&](const QString& address) {
        return waitUntil([&] { return runner.entry.value() && runner.entry.value()->details->query == address; });
    };
    ASSERT_TRUE(shows("198.51.100.1"));

    answerWith(R"({"query": "198.51.100.2"})");
    // A second short of the 1800 that a successful lookup sets, the old address is still shown,
    // though the service already answers with the new one.
    clock.advance(1799);
    EXPECT_TRUE(shows("198.51.100.1"));
    clock.advance(1);
    ASSERT_TRUE(shows("198.51.100.2"));

    answerWith(R"({"query": "198.51.100.3"})");
    // Shifts the date by a day without letting a day of timers run, as after a suspension. Only 60
    // seconds then pass on the clock, so the reload comes from the date being overdue and not from
    // 1800 seconds counted off.
    clock.start = clock.start.addDays(1);
    clock.advance(60);
    ASSERT_TRUE(shows("198.51.100.3"));

    answerWith(R"({"query": "198.51.100.4"})");
    // The clock stands still here, so only the request can cause the reload.
    WidgetCenter::reloadAllTimelines();
    EXPECT_TRUE(shows("198.51.100.4"));
}

TEST(WidgetView, ShowsWhatFitsEachSize)
{
    using enum WidgetFamily;
    // Each expected string joins the texts on the stage in order. Larger sizes add the badge and
    // the time, then the rows of details. Missing values show as a dash or a blank, and without
    // any details VPN / Proxy is a dash too, because No would claim something unknown.
    const std::tuple<WidgetFamily, std::optional<IPDetails>, QString> cases[] = {
        // The flag is named for its country.
        {small, IPDetails::demo(), "PUBLIC IP|United States|104.28.211.7|San Francisco|Cloudflare WARP"},
        {medium, IPDetails::demo(),
         "PUBLIC IP|VPN|United States|104.28.211.7|San Francisco, United States|Cloudflare WARP|09:41"},
        {large, IPDetails::demo(),
         "PUBLIC IP|VPN|United States|104.28.211.7|San Francisco, United States|Cloudflare "
         "WARP|Region|California|Timezone|"
         "America/Los_Angeles|Network|AS13335 Cloudflare, Inc.|VPN / Proxy|Yes|Updated|09:41"},
        {small, IPDetails{.query = "::1", .country = "Chile", .org = "Org"}, "PUBLIC IP|::1|Chile|Org"},
        {large, IPDetails{.query = "::1"},
         "PUBLIC IP|::1|Unknown location| |Region|—|Timezone|—|Network|—|VPN / Proxy|No|Updated|09:41"},
        {large, std::nullopt,
         "OFFLINE|No connection|Waiting for network…| |Region|—|Timezone|—|Network|—|VPN / Proxy|—|Updated|09:41"},
    };
    for (const auto& [family, details, texts] : cases) {
        // Marked as cached exactly when there are no details, as the provider does. The 30 seconds
        // don't appear in the expected 09:41.
        const ConnectionEntry entry{QDateTime({2026, 1, 2}, {9, 41, 30}), details, !details};
        Stage stage(ConnectionWidgetView{family, WidgetRenderingMode::fullColor, entry});
        EXPECT_EQ(stage.texts().join('|'), texts);
    }
    // QFontInfo tells which font is really used, so this fails if the font was not loaded and
    // another took its place.
    EXPECT_EQ(QFontInfo(sevenSegmentFont(34)).family(), "DSEG7 Classic");
}

// The badge stands out from its fill where it lies on the brand's blue: its brightest ink from the most common colour
// of its capsule, as painted.
TEST(WidgetView, TheVPNBadgeIsLegibleOnTheBlue)
{
    const ConnectionEntry entry{QDateTime({2026, 1, 2}, {9, 41, 30}), IPDetails::demo()};
    const View view = ConnectionWidgetView{WidgetFamily::medium, WidgetRenderingMode::fullColor, entry};
    Stage stage(Overlay{WidgetBrandBackground(22), view.padding(16)}, ConnectionWidget::supportedFamilies[1].size);
    settle();
    const auto named = stage.findChildren<QWidget*>();
    const auto text = std::ranges::find_if(named, [](QWidget* widget) { return widget->accessibleName() == "VPN"; });
    // Ends the test if the badge isn't found, since its position is read through the iterator
    // below.
    ASSERT_NE(text, named.end());
    const QImage shown = stage.grab().toImage();
    // The text and the padding on either side of it.
    const QRect badge = QRect((*text)->mapTo(&stage, QPoint()), (*text)->size()).adjusted(-5, 0, 5, 0);
    QHash<QRgb, int> counts;
    QRgb brightest = 0xFF000000;
    QRgb fill = 0;
    for (int y = badge.top(); y <= badge.bottom(); ++y) {
        for (int x = badge.left(); x <= badge.right(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // Keeps a running favourite: a colour takes over once it has been counted more often
            // than the current fill, so on a tie the earlier one stays. With five pixels each, the
            // second colour needs a sixth.
            if (++counts[pixel] > counts.value(fill))
                fill = pixel;
            if (qGray(pixel) > qGray(brightest))
                brightest = pixel;
        }
    }
    EXPECT_GE(contrast(brightest, fill), 4.5) << QColor(brightest).name() << " on " << QColor(fill).name();
}

} // namespace

} // namespace pelorin
