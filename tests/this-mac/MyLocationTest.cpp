#include "core/MapLinks.h"
#include "platform/Bus.h"
#include "support/FakePrograms.h"
#include "support/ManualClock.h"
#include "support/Stage.h"
#include "this-mac/views/MyLocationView.h"

#include <QClipboard>
#include <QRegularExpression>

namespace pelorin {

namespace {

// Latitude, longitude and accuracy in metres. The page shows the accuracy as ±65 m, so 65.9 is
// cut, not rounded.
const QString berlin = "52.516275 13.377704 65.9";
const QString noService = "Location isn't available: GeoClue, the location service, isn't running on this computer.";
const QString accessOff = "Location access is off for Pelorin. GeoClue allows it only through the desktop's location "
                          "agent, or to the programs that /etc/geoclue/geoclue.conf allows.";

class GeoClue {
public:
    // Waiting for "ready" keeps a test from asking before the service can answer.
    explicit GeoClue(const QString& behaviour) : m_service("geoclue " + behaviour) { EXPECT_TRUE(hears("ready")); }

    // Whether the calls so far come to end with these.
    bool hears(const QString& calls)
    {
        // The output is gathered over all calls, so a text that starts with "ready" has to match
        // everything heard so far.
        return waitUntil([&] { return (m_calls += m_service.process.readAll()).simplified().endsWith(calls); });
    }

private:
    Background m_service;
    QString m_calls;
};

// The count is a running total, so tests compare it with an earlier one.
qsizetype geocoderRequests()
{
    return shell("curl -s lab.test/requests/nominatim.openstreetmap.org").count("/reverse");
}

class MyLocation : public testing::Test {
protected:
    // The permission outlives the page, and without this the next test would start with it already
    // given.
    ~MyLocation() override { Defaults::standard().remove("locationAuthorized"); }

    Stage& open()
    {
        // The old page goes before the new one is made, so two never locate at the same time.
        stage.reset();
        page = new MyLocationView(clock, geocoder);
        return stage.emplace(page);
    }

    ManualClock clock;
    Geocoder geocoder{clock};
    std::optional<Stage> stage;
    MyLocationView* page = nullptr;
};

TEST_F(MyLocation, LocatesOnlyOnceTheUserHasAskedAndFromThenOnAtOnce)
{
    GeoClue service(berlin);
    EXPECT_TRUE(open().shows("Where is this computer?"));
    page->pageRefresh->action();
    // Whatever was sent before this has arrived when it is answered.
    wait(BusObject{QDBusConnection::SystemBus, "org.freedesktop.GeoClue2", "/", "org.freedesktop.DBus.Peer"}.call(
        "Ping"));
    EXPECT_TRUE(service.hears("ready"));

    stage->click("Show My Location");
    ASSERT_TRUE(stage->waitForText("1 Pariser Platz"));
    EXPECT_THAT(stage->texts(), testing::IsSupersetOf<QString>({"52.51628", "13.37770", "±65 m", "Berlin", "10117",
                                                                "Germany", "Address © OpenStreetMap contributors"}));
    EXPECT_TRUE(service.hears("ready CreateClient Start DeleteClient"));
    stage->click("Copy Coordinates");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "52.51628, 13.37770");

    // The page now locates without a click, and the address of the same place comes without
    // another request.
    const qsizetype requests = geocoderRequests();
    EXPECT_TRUE(open().waitForText("1 Pariser Platz"));
    EXPECT_EQ(geocoderRequests(), requests);
}

TEST_F(MyLocation, SaysWhyThereIsNoLocationAndRecovers)
{
    open().click("Show My Location");
    ASSERT_TRUE(stage->waitForText(noService));
    EXPECT_TRUE(stage->texts().filter("Open ").isEmpty()) << "There is no service to set up";

    const std::pair<QString, QString> steps[] = {
        {"denied", accessOff},
        {"broken", "Couldn't get a location fix. Make sure Wi-Fi is on: GeoClue locates this computer by the networks "
                   "around it."},
        {berlin, "1 Pariser Platz"},
    };
    // The page stays open throughout, so each refresh has to replace the message of the step
    // before. The pattern spares buttons that begin with "Open in".
    for (const auto& [behaviour, text] : steps) {
        const GeoClue service(behaviour);
        page->pageRefresh->action();
        EXPECT_TRUE(stage->waitForText(text)) << behaviour;
        EXPECT_TRUE(stage->texts().filter(QRegularExpression("^Open (?!in )")).isEmpty())
            << "Without a desktop there are no settings to open";
    }

    // The last step left the permission stored, so the page asks the service at once and is
    // refused.
    const GeoClue service("denied");
    EXPECT_TRUE(open().waitForText(accessOff));
    EXPECT_TRUE(open().shows("Where is this computer?")) << "A withdrawn permission is forgotten";
}

TEST_F(MyLocation, SendsTheUserToTheDesktopsLocationSettings)
{
    const GeoClue service("denied");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const QString entry = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/org.gnome.Settings.desktop";
    // The page takes the name Settings, in its text and on its button, from this entry.
    writeAtomically(entry, "[Desktop Entry]\nName=Settings\nExec=gnome-control-center\n");
    const FakePrograms programs({"gnome-control-center"});
    open().click("Show My Location");
    EXPECT_TRUE(stage->waitForText(
        "Location access is off for Pelorin. Turn on Location Services in Settings and allow Pelorin there."));
    stage->click("Open Settings");
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("gnome-control-center", "location"); }));
    // The environment belongs to the whole process, and other tests expect no desktop.
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    QFile::remove(entry);
}

TEST_F(MyLocation, GivesUpFifteenSecondsAfterTheFirstRequest)
{
    GeoClue service("silent");
    open().click("Show My Location");
    ASSERT_TRUE(stage->waitForText("Finding your location…"));
    clock.advance(14);
    // A refresh after 14 seconds must not start the wait again: one more second still ends it, and
    // the service has heard a single Start.
    page->pageRefresh->action();
    EXPECT_TRUE(stage->shows("Finding your location…"));
    clock.advance(1);
    EXPECT_TRUE(stage->waitForText("Couldn't get a location fix. Make sure Wi-Fi is on and GeoClue has a source of "
                                   "locations enabled in /etc/geoclue/geoclue.conf."));
    EXPECT_TRUE(service.hears("ready CreateClient Start DeleteClient"));

    page->pageRefresh->action();
    // The page must be locating before it is closed, or there would be no client to delete.
    EXPECT_TRUE(service.hears("Start"));
    stage.reset();
    EXPECT_TRUE(service.hears("DeleteClient")) << "Leaving the page stops locating";
}

TEST_F(MyLocation, AsksTheGeocoderOnceASecondAndShowsWhatItKnows)
{
    const auto rows = [&](Location location) {
        auto lookup = geocoder.reverseGeocodeLocation(location, {});
        // The clock moves on after each lookup, so the next one need not wait its turn.
        clock.advance(1);
        QStringList texts;
        for (const InfoRow& row : locationRows(location, wait(std::move(lookup))).sliced(3))
            texts.append(row.title + '=' + row.value);
        return texts.join(' ');
    };
    EXPECT_EQ(rows({47.5, 11}), "Address=Seeweg City=Grainau Country=Germany");
    EXPECT_EQ(rows({0, 0}), "");
    EXPECT_EQ(rows({90, 0}), "");

    const qsizetype requests = geocoderRequests();
    wait(geocoder.reverseGeocodeLocation({1, 1}, {}));
    // The second lookup is held back until a second has passed, so only one request has gone out
    // so far.
    auto second = geocoder.reverseGeocodeLocation({2, 2}, {});
    EXPECT_EQ(geocoderRequests(), requests + 1);
    clock.advance(1);
    wait(std::move(second));
    EXPECT_EQ(geocoderRequests(), requests + 2);
}

TEST(MapsLink, HasTheExactCoordinates)
{
    // The small longitude must be neither written with an exponent nor rounded to the five
    // decimals that the page shows.
    EXPECT_EQ(geoURL({37.422, -0.00001234}).toString(), "geo:37.422,-0.00001234");
    EXPECT_EQ(openStreetMapURL({37.422, -0.00001234}).toString(),
              "https://www.openstreetmap.org/?mlat=37.422&mlon=-0.00001234#map=16/37.422/-0.00001234");
}

} // namespace

} // namespace pelorin
