#include "Release.h"
#include "support/Stage.h"
#include "updater/views/UpdateSheet.h"

#include <QTest>

namespace pelorin {

namespace {

using Kind = UpdateChecker::Phase::Kind;
using testing::ElementsAre;
using testing::IsSupersetOf;

using UpdateCheck = Release;

TEST(SystemVersion, ComparesTheFirstThreeNumbersThatCanBeRead)
{
    for (const char* version : {"", "x", "5.99", "6", "6.1.20", "6.1.20.9", ".6..1.", "6.x.1", "6. 2"})
        EXPECT_TRUE(isSystemAtLeast(version, "6.1.20")) << version;
    for (const char* version : {"7", "6.2", "6.10", "6.1.21", "6.x.2"})
        EXPECT_FALSE(isSystemAtLeast(version, "6.1.20")) << version;
}

TEST_F(UpdateCheck, OffersOnlyAReadableNewerBuildThatThisSystemCanRun)
{
    const QByteArray published = *readFile(server + "/update.json");
    const std::pair<QJsonObject, Kind> cases[] = {
        {{}, Kind::available},
        {{{"sha256", {}}, {"notes", {}}, {"publishedAt", {}}, {"other", 1}}, Kind::available},
        {{{"minimumSystemVersion", systemVersion()}}, Kind::available},
        {{{"minimumSystemVersion", "99"}}, Kind::upToDate},
        {{{"build", 7}, {"version", "9.0"}}, Kind::upToDate},
        {{{"build", "8"}}, Kind::failed},
        {{{"build", 8.5}}, Kind::failed},
        {{{"downloadURL", {}}}, Kind::failed},
        {{{"notes", QJsonArray{"a", 1}}}, Kind::failed},
    };
    for (const auto& [changes, outcome] : cases) {
        SCOPED_TRACE(QJsonDocument(changes).toJson().toStdString());
        writeAtomically(server + "/update.json", published);
        amendManifest(changes);
        UpdateChecker updater(installation, clock);
        updater.isPresented = outcome != Kind::available;
        wait(updater.check(Trigger::automatic));
        EXPECT_EQ(updater.phase.value().kind, outcome);
        EXPECT_EQ(updater.isPresented, outcome == Kind::available);
    }
}

TEST_F(UpdateCheck, ChecksByItselfOnceADayEvenWhenThatFails)
{
    QFile::remove(server + "/update.json");
    UpdateChecker updater(installation, clock);
    const auto checks = [&] {
        updater.phase = Phase{};
        updater.checkIfDue();
        return updater.phase.value().kind == Kind::checking && reaches(updater, Kind::failed);
    };
    EXPECT_TRUE(checks());
    clock.advance(86399.5);
    EXPECT_FALSE(checks());
    clock.advance(1);
    UpdateChecker::autoCheck.setValue(false);
    EXPECT_FALSE(checks());
    UpdateChecker::autoCheck.setValue(true);
    EXPECT_TRUE(checks());
}

TEST_F(UpdateCheck, TheWindowOffersPostponesAndSkips)
{
    UpdateChecker updater(installation, clock);
    UpdateSheet sheet(updater);
    sheet.bringForward();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, 30'000));
    updater.phase = Phase{Kind::checking};
    EXPECT_TRUE(shownTexts(&sheet).contains("Contacting updates.pelorin.example…"));
    EXPECT_FALSE(button(&sheet, "OK")->isEnabled());
    const auto offers = [&] {
        updater.checkForUpdates();
        return waitUntil([&] { return shownTexts(&sheet).contains("Pelorin 1.8 is available"); });
    };

    ASSERT_TRUE(offers());
    EXPECT_THAT(shownTexts(&sheet), IsSupersetOf<QString>({"What's new", "Faster <b>pings</b>", "A new icon"}));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(updater.isPresented);
    wait(updater.check(Trigger::automatic));
    EXPECT_TRUE(updater.isPresented) << "Later does not skip";

    settle();
    button(&sheet, "Skip This Version")->click();
    EXPECT_FALSE(updater.isPresented);
    wait(updater.check(Trigger::automatic));
    EXPECT_EQ(updater.phase.value().kind, Kind::upToDate);
    EXPECT_FALSE(updater.isPresented);

    amendManifest({{"notes", QJsonArray()}});
    ASSERT_TRUE(offers()) << "Asking offers a skipped build again";
    EXPECT_FALSE(shownTexts(&sheet).contains("What's new"));
    sheet.close();
    EXPECT_FALSE(updater.isPresented);
}

TEST_F(UpdateCheck, TheWindowStaysOpenOnWhatTheUserAskedFor)
{
    installation.build = 8;
    UpdateChecker updater(installation, clock);
    const UpdateSheet sheet(updater);
    const auto outcome = [&](Kind kind) {
        updater.checkForUpdates();
        EXPECT_TRUE(reaches(updater, kind));
        EXPECT_TRUE(updater.isPresented);
        return QStringList{sheet.title(), sheet.subtitle()};
    };
    EXPECT_THAT(outcome(Kind::upToDate),
                ElementsAre("You're up to date", "Pelorin " + currentVersion() + " is the latest version."));
    shell("uplink down");
    EXPECT_THAT(outcome(Kind::failed),
                ElementsAre("Update check failed", "Couldn't check for updates. Check your connection and try again."));
    shell("uplink up");
}

} // namespace

} // namespace pelorin
