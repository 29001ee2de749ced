#include "Release.h"
#include "platform/CodeSignature.h"
#include "updater/Installer.h"
#include "updater/views/UpdateSheet.h"

#include <QDBusConnectionInterface>

namespace pelorin {

namespace {

using Kind = UpdateChecker::Phase::Kind;
using Route = UpdateChecker::Route;

const QString unverified = "The download couldn't be verified and was deleted.";

// A stand-in for PackageKit on the system bus, which reports each InstallFiles.
class PackageKitService {
public:
    // Waits until the service says it is ready, so that an update offered after this finds it on
    // the bus.
    explicit PackageKitService(const QString& behaviour = "installs") : m_service("packagekit " + behaviour)
    {
        EXPECT_TRUE(waitUntil([&] { return heard().contains("ready"); }));
    }

    // Reading the process yields only what is new, so it is added to what came before. Asking
    // repeatedly loses nothing.
    QString heard() { return m_heard += m_service.process.readAll(); }

private:
    Background m_service;
    QString m_heard;
};

bool isPackageKitRunning()
{
    return QDBusConnection::systemBus().interface()->isServiceRegistered("org.freedesktop.PackageKit");
}

// Build 7 installed by dpkg as pelorin 1.0.0-7, and build 8 published also as a Debian package.
class PackageUpdate : public Release {
protected:
    // With no bundle to swap and a package version set, the updater takes the routes for packages.
    // Tests that need another package publish over this one.
    PackageUpdate()
    {
        installation.bundle.reset();
        installation.packageVersion = "1.0.0-7";
        publishPackage("1.0.0-8");
    }

    // Signs the package with the key, after the commands have done what they do to it, and names it in the manifest of
    // build 8.
    static void publishPackage(const QString& version, const QString& key = "maker.pem",
                               const QString& name = "pelorin", const QString& commands = "true")
    {
        // The folder is cleared first, as tests publish repeatedly. The file name stays the same
        // whatever version and name go into the control file, so a mismatch is found only by
        // reading the package.
        inHome(QString(R"(rm -rf deb && mkdir -p deb/DEBIAN
            printf 'Package: %3\nVersion: %1\nArchitecture: all\nMaintainer: M <m@example.org>\nDescription: d\n' \
                >deb/DEBIAN/control
            dpkg-deb --root-owner-group -b deb pelorin_1.0.0-8_all.deb >/dev/null
            %4
            $PELORIN_SOURCE/packaging/image.py %2 make Pelorin --output $PELORIN_SANDBOX/updates --version 1.8 \
                --build 8 --package pelorin_1.0.0-8_all.deb)")
                   .arg(version, key, name, commands));
    }

    QString package() const { return server + "/pelorin_1.0.0-8_all.deb"; }

    // Every file of the home folder and the cache, which an update that is refused leaves as it was.
    static QString snapshot()
    {
        // Goes by paths alone, without checksums. The deb folder is left out because publishing
        // rebuilds it.
        return inHome("find . -path ./.config -prune -o -path ./deb -prune -o -type f -print | sort");
    }

    // The updater, having offered build 8 by the route and been told to go ahead.
    UpdateChecker& offered(Route route)
    {
        // Replaces any earlier updater. References from earlier calls then mean the new one, and
        // anything that watches the old one has to be gone by now.
        updater.emplace(installation, clock);
        // Set before the update starts. The member hasFileManager is read when the package is
        // shown, not here.
        updater->openImage = [this](const QString& path) {
            opened = path;
            return answered(hasFileManager);
        };
        updater->checkForUpdates();
        EXPECT_TRUE(reaches(*updater, Kind::available));
        EXPECT_EQ(updater->phase.value().route, route);
        // Only starts the download. The caller has to wait for the phase it expects.
        updater->downloadAndInstall(updater->phase.value().info);
        return *updater;
    }

    std::optional<UpdateChecker> updater;
    // Stays empty as long as nothing was shown, and isn't cleared between offers.
    QString opened;
    bool hasFileManager = true;
};

TEST_F(PackageUpdate, HandsTheVerifiedPackageToPackageKit)
{
    // Has to be there before the offer, or the route would be to save the package.
    PackageKitService packageKit;
    const QString published = sha256OfFile(package())->toHex();
    UpdateChecker& updater = offered(Route::installPackage);
    ASSERT_TRUE(reaches(updater, Kind::installed)) << updater.phase.value().message;
    // The service reports a call as one line. What follows "InstallFiles " splits into four words,
    // the last two being the checksum of the file it was given and its path.
    const QStringList call = packageKit.heard().section("InstallFiles ", 1).simplified().split(' ');
    ASSERT_EQ(call.size(), 4);
    // The service computed the checksum from what it received, so an equal one proves that it got
    // the published package.
    EXPECT_EQ(call.mid(0, 3), (QStringList{"0", "interactive=true", published}));
    EXPECT_TRUE(call[3].startsWith(Installer::workFolder() + '/')) << call[3];
    EXPECT_FALSE(QFileInfo::exists(call[3])) << "Once installed, the download goes";
    EXPECT_EQ(UpdateSheet(updater).title(), "Pelorin 1.8 is installed");
    EXPECT_TRUE(opened.isEmpty());
    wait(updater.check(Trigger::user));
    EXPECT_EQ(updater.phase.value().kind, Kind::upToDate) << "What is installed is not offered again";
}

TEST_F(PackageUpdate, OffersNothingThatDpkgHasInstalledMeanwhile)
{
    // The version recorded at the start is still 1.0.0-7. The one that dpkg reports at the check
    // has to win, or build 8 would be offered again.
    installation.findPackageVersion = [] { return std::optional<QString>("1.0.0-8"); };
    UpdateChecker updater(installation, clock);
    wait(updater.check(Trigger::user));
    EXPECT_EQ(updater.phase.value().kind, Kind::upToDate);
}

TEST_F(PackageUpdate, RefusesAPackageThatIsNotTheNewerOnePublishedAndHandsNothingOver)
{
    PackageKitService packageKit;
    const QString before = snapshot();
    // Each publishes a package, or changes what was published.
    const std::function<void()> cases[] = {
        [] { publishPackage("1.0.0-8", "stranger.pem"); },
        [] { publishPackage("0.9.0-8"); },
        [] { publishPackage("1.0.0-7"); },
        [] { publishPackage("1.0.0-9"); },
        [] { publishPackage("1.0.0-8", "maker.pem", "pelorin-tools"); },
        [this] { shell("head -c 64 /dev/urandom >" + package() + ".sig"); },
        [this] { shell("echo >>" + package() + ".sig"); },
        [this] {
            // The checksum and the signature are those of the genuine package, which leaves the
            // local address as the reason to refuse.
            amendManifest(
                {{"debianPackage",
                  QJsonObject{{"downloadURL", QUrl::fromLocalFile(package()).toString()},
                              {"sha256", QString(sha256OfFile(package())->toHex())},
                              {"signatureURL", "https://updates.pelorin.example/mac/pelorin_1.0.0-8_all.deb.sig"}}}});
        },
        [this] {
            // An archive under the package's name, signed with the maker's key. The signature
            // holds, but there is no package version in it to compare.
            const QString tarball = server + "/pelorin_1.0.0-8_all.deb";
            shell("cd ~ && tar -czf " + tarball +
                  " deb && $PELORIN_SOURCE/packaging/image.py maker.pem make Pelorin "
                  "--output $PELORIN_SANDBOX/updates --version 1.8 --build 8 --package " +
                  tarball);
        },
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        // Starts each case from a genuine package, so that one case's damage doesn't carry over to
        // the next.
        publishPackage("1.0.0-8");
        cases[index]();
        UpdateChecker& updater = offered(Route::installPackage);
        EXPECT_TRUE(reaches(updater, Kind::failed));
        // Which of the two messages appears depends on whether the case fails in downloading or in
        // verifying.
        EXPECT_TRUE(updater.phase.value().message == unverified ||
                    updater.phase.value().message.startsWith("Download failed: "))
            << updater.phase.value().message;
        EXPECT_EQ(snapshot(), before);
    }
    publishPackage("1.0.0-8");
    // A checksum of the right length but not the package's, next to a genuine signature: a valid
    // signature doesn't make up for it.
    amendManifest({{"debianPackage",
                    QJsonObject{{"downloadURL", "https://updates.pelorin.example/mac/pelorin_1.0.0-8_all.deb"},
                                {"sha256", QString(64, 'a')},
                                {"signatureURL", "https://updates.pelorin.example/mac/pelorin_1.0.0-8_all.deb.sig"}}}});
    EXPECT_TRUE(reaches(offered(Route::installPackage), Kind::failed));
    EXPECT_EQ(updater->phase.value().message, unverified);
    // What was heard is kept from the start, so this covers each case above.
    EXPECT_FALSE(packageKit.heard().contains("InstallFiles"));
    EXPECT_TRUE(opened.isEmpty());
}

// Signed by the maker as it was published, but cut short: neither PackageKit nor Downloads gets what dpkg cannot read.
TEST_F(PackageUpdate, RefusesASignedPackageThatIsIncomplete)
{
    // The ten bytes are cut off before the signing, so checksum and signature both match, and only
    // reading the package shows the damage.
    publishPackage("1.0.0-8", "maker.pem", "pelorin", "truncate -s -10 pelorin_1.0.0-8_all.deb");
    const QString before = snapshot();
    // Optional, so that it can be ended between the two rounds.
    std::optional<PackageKitService> packageKit(std::in_place);
    for (const Route route : {Route::installPackage, Route::savePackage}) {
        SCOPED_TRACE(int(route));
        UpdateChecker& updater = offered(route);
        ASSERT_TRUE(reaches(updater, Kind::failed));
        EXPECT_EQ(updater.phase.value().message, "The package is incomplete or damaged and was deleted.");
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(opened.isEmpty());
        if (packageKit) {
            EXPECT_FALSE(packageKit->heard().contains("InstallFiles"));
            packageKit.reset();
            // Until the name has left the bus, the next offer would still take the route through
            // PackageKit.
            ASSERT_TRUE(waitUntil([] { return !isPackageKitRunning(); }));
        }
    }
}

TEST_F(PackageUpdate, SaysWhyPackageKitDidNotInstallIt)
{
    // The inner quotes keep the two words together as one argument of the command.
    PackageKitService packageKit("fails 'Not authorized.'");
    UpdateChecker& updater = offered(Route::installPackage);
    ASSERT_TRUE(reaches(updater, Kind::failed));
    EXPECT_EQ(updater.phase.value().message, "The system's installer didn't install it: Not authorized.");
    EXPECT_EQ(UpdateSheet(updater).title(), "The update couldn't be installed");
    EXPECT_TRUE(packageKit.heard().contains("InstallFiles"));
    // A failed installation must not leave the download in the cache.
    EXPECT_EQ(inHome("find .cache -name '*.deb'"), "");
}

// However PackageKit goes, it is said in a sentence, not in the bus's words, and the download goes too.
TEST_F(PackageUpdate, SaysInASentenceThatPackageKitHasGone)
{
    const QString told = "The system's installer didn't install it: ";
    {
        // Ended while it waits, as for a password.
        std::optional<PackageKitService> packageKit(std::in_place, "waits");
        UpdateChecker& updater = offered(Route::installPackage);
        // The call has to have arrived before the service is ended. Otherwise this would be the
        // case of a PackageKit that isn't running, which has another message.
        ASSERT_TRUE(waitUntil([&] { return packageKit->heard().contains("InstallFiles"); }));
        EXPECT_EQ(updater.phase.value().kind, Kind::installing);
        packageKit.reset();
        ASSERT_TRUE(reaches(updater, Kind::failed));
        EXPECT_EQ(updater.phase.value().message, told + "PackageKit stopped before it was done.");
    }
    {
        // This one goes by itself after taking the call, which has to read the same to the user as
        // being ended.
        PackageKitService packageKit("leaves");
        UpdateChecker& updater = offered(Route::installPackage);
        ASSERT_TRUE(reaches(updater, Kind::failed));
        EXPECT_TRUE(packageKit.heard().contains("InstallFiles"));
        EXPECT_EQ(updater.phase.value().message, told + "PackageKit stopped before it was done.");
    }
    {
        // Gone between the offer and the button.
        std::optional<PackageKitService> packageKit(std::in_place);
        // Done by hand because offered() starts the download at once, and here the service has to
        // go between the offer and the download.
        updater.emplace(installation, clock);
        updater->checkForUpdates();
        ASSERT_TRUE(reaches(*updater, Kind::available));
        EXPECT_EQ(updater->phase.value().route, Route::installPackage);
        packageKit.reset();
        ASSERT_TRUE(waitUntil([] { return !isPackageKitRunning(); }));
        updater->downloadAndInstall(updater->phase.value().info);
        ASSERT_TRUE(reaches(*updater, Kind::failed));
        EXPECT_EQ(updater->phase.value().message, told + "PackageKit isn't running.");
    }
    // Checked once for the three cases, as none of them may leave a package behind.
    EXPECT_EQ(inHome("find .cache -name '*.deb'"), "");
}

TEST_F(PackageUpdate, SavesThePackageForAptWhereThereIsNoPackageKit)
{
    UpdateChecker& updater = offered(Route::savePackage);
    ASSERT_TRUE(reaches(updater, Kind::saved)) << updater.phase.value().message;
    EXPECT_EQ(opened, QDir::homePath() + "/Downloads/pelorin_1.0.0-8_all.deb");
    // What apt is pointed to must be the published package byte for byte.
    EXPECT_EQ(readFile(opened), readFile(package()));
    EXPECT_TRUE(updater.isPresented);
    {
        // The sheet refers to the updater, so it has to be gone before the next offer replaces
        // that.
        const UpdateSheet sheet(updater);
        EXPECT_EQ(sheet.title(), "Update saved to Downloads");
        EXPECT_EQ(sheet.subtitle(), "The file manager shows it. To install it, open a terminal in Downloads and "
                                    "type:\nsudo apt install ./pelorin_1.0.0-8_all.deb");
    }

    // Downloads already has a file of that name, and no file manager shows the new one.
    hasFileManager = false;
    UpdateChecker& again = offered(Route::savePackage);
    ASSERT_TRUE(reaches(again, Kind::saved));
    EXPECT_EQ(opened, QDir::homePath() + "/Downloads/pelorin_1.0.0-8_all 2.deb");
    // The number goes before the extension, which leaves a space in the name. The command
    // therefore has to quote it to work when typed.
    EXPECT_EQ(UpdateSheet(again).subtitle(), "It is saved as “~/Downloads/pelorin_1.0.0-8_all 2.deb”. To install it, "
                                             "open a terminal in Downloads and type:\nsudo apt install "
                                             "'./pelorin_1.0.0-8_all 2.deb'");
}

TEST_F(PackageUpdate, DownloadsNothingWhenTheReleaseHasNoPackage)
{
    // PackageKit is running, so the route can't be put down to its absence.
    PackageKitService packageKit;
    amendManifest({{"debianPackage", {}}});
    const QString before = snapshot();
    UpdateChecker& updater = offered(Route::elsewhere);
    // Gives a download that shouldn't happen the time to start. The phase must then still be the
    // offer, although offered() has asked to go ahead.
    settle();
    EXPECT_EQ(updater.phase.value().kind, Kind::available);
    EXPECT_EQ(snapshot(), before);
}

} // namespace

} // namespace pelorin
