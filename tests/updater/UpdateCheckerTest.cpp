/*
 * Runs the updater against a published release and compares its phase, its isPresented flag and
 * the texts of its window. Some tests make real checks over the sandbox's network after changing
 * the manifest or the connection; others assign a phase directly to see how the window words it.
 * The window and the updater share isPresented: a check raises it, and the window's buttons,
 * Escape or closing lower it. Skipped builds and the time of the last check outlive an updater, so
 * the fixture clears them before each test.
 */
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

TEST_F(UpdateCheck, OffersOnlyAReadableNewerBuildThatThisSystemCanRun)
{
    // Each case starts again from these bytes, because amendManifest changes the file itself and
    // the changes would otherwise pile up.
    const QByteArray published = *readFile(server + "/update.json");
    // Null optional fields and unknown keys do no harm. A system requirement that is too high or
    // can't be read, such as one in other digits or too large for a number, counts as nothing to
    // offer, while an unreadable version, build, address or note fails the check. The build alone
    // decides what is newer: build 7 called 9.0 is still up to date.
    const std::pair<QJsonObject, Kind> cases[] = {
        {{}, Kind::available},
        {{{"sha256", {}}, {"notes", {}}, {"publishedAt", {}}, {"other", 1}}, Kind::available},
        {{{"minimumSystemVersion", systemVersion()}}, Kind::available},
        {{{"minimumSystemVersion", "99"}}, Kind::upToDate},
        {{{"minimumSystemVersion", "99999999999999999999.0"}}, Kind::upToDate},
        {{{"minimumSystemVersion", "\u0669\u0669.\u0660"}}, Kind::upToDate},
        {{{"minimumSystemVersion", {}}}, Kind::available},
        {{{"version", "1.50\u202Eelbaliava si exe.png"}}, Kind::failed},
        {{{"version", QString(100'000, '9')}}, Kind::failed},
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
        // Starts as the opposite of what is expected, so the check has to set the flag itself: to
        // true for an available build, to false for the rest.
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
        // Clears the failure left by the previous call, which would otherwise pass for a new one.
        // A check that is due shows as checking as soon as checkIfDue returns; if it doesn't, the
        // && ends there without waiting for a failure that won't come.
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
    // Allows 30 seconds for the window to become active, and ends the test if it doesn't, before
    // any key is sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, 30'000));
    updater.phase = Phase{Kind::checking};
    EXPECT_TRUE(shownTexts(&sheet).contains("Contacting updates.pelorin.example…"));
    EXPECT_FALSE(button(&sheet, "OK")->isEnabled());
    // Waits for the title in the window rather than for the phase, so the keys and clicks that
    // follow meet buttons that are already up to date.
    const auto offers = [&] {
        updater.checkForUpdates();
        return waitUntil([&] { return shownTexts(&sheet).contains("Pelorin 1.8 is available"); });
    };

    ASSERT_TRUE(offers());
    EXPECT_THAT(shownTexts(&sheet), IsSupersetOf<QString>({"What's new", "Faster <b>pings</b>", "A new icon"}));
    // Escape only puts the offer off: nothing is remembered, and the next automatic check presents
    // the same build again.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(updater.isPresented);
    wait(updater.check(Trigger::automatic));
    EXPECT_TRUE(updater.isPresented) << "Later does not skip";

    settle();
    button(&sheet, "Skip This Version")->click();
    EXPECT_FALSE(updater.isPresented);
    // Build 8 is still published, but an automatic check now treats the skipped build as no update
    // and leaves the window closed.
    wait(updater.check(Trigger::automatic));
    EXPECT_EQ(updater.phase.value().kind, Kind::upToDate);
    EXPECT_FALSE(updater.isPresented);

    // Without notes their heading goes too. The build is still skipped here, so the offer also
    // shows that a check the user asks for ignores the skip.
    amendManifest({{"notes", QJsonArray()}});
    ASSERT_TRUE(offers()) << "Asking offers a skipped build again";
    EXPECT_FALSE(shownTexts(&sheet).contains("What's new"));
    sheet.close();
    EXPECT_FALSE(updater.isPresented);
}

TEST_F(UpdateCheck, TheWindowSaysBeforehandWhatThisCopyWillGet)
{
    using Route = UpdateChecker::Route;
    UpdateChecker updater(installation, clock);
    UpdateSheet sheet(updater);
    sheet.bringForward();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, 30'000));
    UpdateInfo info = manifest();
    // The package is added only in memory, as no download takes place here. The last part of its
    // address becomes the file name in the apt command expected for savePackage.
    info.debianPackage = {QUrl("https://updates.pelorin.example/mac/pelorin_1.8.0-8_amd64.deb"), "ab",
                          QUrl("https://updates.pelorin.example/mac/pelorin_1.8.0-8_amd64.deb.sig")};
    // The route decides both the sentence after the current version and the label of the main
    // button. The elsewhere case must stay last, because its OK button is clicked after the loop.
    const std::tuple<Route, QString, QString> cases[] = {
        {Route::replace, "Pelorin installs the update and reopens by itself.", "Download & Install"},
        {Route::saveImage,
         "This copy can't replace itself: the verified update will be saved to Downloads and shown in the file "
         "manager.",
         "Download to Downloads"},
        {Route::installPackage,
         "The verified Debian package goes to the system's installer, which asks for an administrator's password.",
         "Download & Install"},
        {Route::savePackage,
         "The verified Debian package will be saved to Downloads and shown in the file manager, to be installed in a "
         "terminal with:\nsudo apt install ./pelorin_1.8.0-8_amd64.deb",
         "Download to Downloads"},
        {Route::elsewhere,
         "This copy was installed as a Debian package, and this release comes without one. Get it from "
         "https://pelorin.example.",
         "OK"},
    };
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&sheet);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    for (const auto& [route, offer, action] : cases) {
        SCOPED_TRACE(action.toStdString() + " " + offer.left(30).toStdString());
        updater.phase = Phase::available(info, route);
        EXPECT_EQ(sheet.subtitle(), "You have " + currentVersion() + ". " + offer);
        EXPECT_TRUE(shownTexts(&sheet).contains(sheet.subtitle()));
        EXPECT_EQ(dialog->text(QAccessible::Description), "Pelorin 1.8 is available. " + sheet.subtitle());
        ASSERT_NE(button(&sheet, action), nullptr);
        // The button is reused between cases, so a label left over from the route before would
        // show up here.
        EXPECT_EQ(shownTexts(&sheet).contains("Download & Install"), action == "Download & Install");
    }
    button(&sheet, "OK")->click();
    EXPECT_EQ(updater.phase.value().kind, Kind::available) << "Nothing is downloaded";

    // Escape closes the window as OK does, once nothing is left to decide.
    for (const Phase& phase :
         {Phase{Kind::upToDate}, Phase::failed("No."), Phase::failed("No.", Phase::Step::update)}) {
        // The phase is set before the window is presented again, since the previous round ended
        // with Escape closing it.
        updater.phase = phase;
        updater.isPresented = true;
        settle();
        EXPECT_EQ(dialog->text(QAccessible::Description), sheet.title() + ". " + sheet.subtitle());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(updater.isPresented) << sheet.title();
    }
    // The last phase in the loop failed at the update step, which has a title of its own, unlike a
    // failed check.
    EXPECT_EQ(sheet.title(), "The update couldn't be installed");
}

TEST_F(UpdateCheck, TheWindowStaysOpenOnWhatTheUserAskedFor)
{
    // The installed build now equals the published one, so the first check finds nothing newer.
    installation.build = 8;
    UpdateChecker updater(installation, clock);
    const UpdateSheet sheet(updater);
    // Unlike an automatic check, one the user asked for keeps the window open even when there is
    // nothing to install. Three failures follow one another below, and their different subtitles
    // tell each from the one before.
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
    // The connection has to be back before the last two cases, which need the server to answer:
    // first with a page that isn't a manifest, then with 404.
    shell("uplink up");
    writeAtomically(server + "/update.json", "<html>Welcome</html>");
    EXPECT_THAT(
        outcome(Kind::failed),
        ElementsAre("Update check failed", "Couldn't check for updates: the update server's answer couldn't be read."));
    QFile::remove(server + "/update.json");
    EXPECT_THAT(outcome(Kind::failed),
                ElementsAre("Update check failed", "Couldn't check for updates: the update server answered HTTP 404."));
}

} // namespace

} // namespace pelorin
