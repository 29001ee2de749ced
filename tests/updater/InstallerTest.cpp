/*
 * Updates are run from download to relaunch inside a home folder of their own, against images that
 * the tests publish, sign, spoil or repack. Most tests go through
 * UpdateChecker::downloadAndInstall and end in one of three ways: refused with a message and no
 * trace, handed to the user in Downloads, or saved there with the window still open. The swap
 * itself is tested on Installer directly: install stages the new bundle, and startRelaunch
 * exchanges it once the old process has ended. The fixture's helpers hold the checks that each
 * such ending shares.
 */
#include "updater/Installer.h"
#include "Release.h"
#include "platform/HttpClient.h"
#include "updater/views/UpdateSheet.h"

namespace pelorin {

namespace {

using Kind = UpdateChecker::Phase::Kind;

// A wrong key, build or content ends in this same message, so each test has to make sure that just
// one thing is wrong.
const QString unverified = "The download couldn't be verified and was deleted.";

class Install : public Release {
protected:
    // Build 8 in place of build 7.
    Installer::Trust trust() const { return {installation.publicKey, 8, installation.build}; }

    // Every file of the home folder, the cache included, and every folder outside the cache.
    static QString snapshot()
    {
        // Files are listed with their checksums, so a changed file shows as well as a new one.
        // Whatever isn't a regular file, such as a folder or link, is listed by path, within the
        // cache only below a folder named update. The sorting is needed because find promises no
        // order.
        return inHome(R"(find . -path ./.config -prune -o -type f -exec sha256sum {} + -o ! -path './.cache*' -print \
                         -o -path '*/update/*' -print | sort)");
    }

    // The message that the update ends with, having left no trace.
    QString refusal(const UpdateInfo& info)
    {
        const QString before = snapshot();
        UpdateChecker updater(installation, clock);
        // A refused image must never be shown to the user, so being called at all is a failure.
        updater.openImage = [](const QString& path) {
            ADD_FAILURE() << "Opened " << path;
            return answered(true);
        };
        updater.downloadAndInstall(info);
        EXPECT_TRUE(reaches(updater, Kind::failed));
        EXPECT_EQ(updater.phase.value().step, UpdateChecker::Phase::Step::update);
        // A progress report that arrives late must not replace the failure: the message is read
        // from the phase after it.
        updater.reportProgress(0.9);
        EXPECT_EQ(snapshot(), before);
        return updater.phase.value().message;
    }

    // The path of the image that the user is handed.
    QString fallback(const UpdateInfo& info)
    {
        QString opened;
        UpdateChecker updater(installation, clock);
        updater.openImage = [&](const QString& path) {
            opened = path;
            return answered(true);
        };
        // Set beforehand, so that the check below shows the update closing the window itself.
        updater.isPresented = true;
        updater.downloadAndInstall(info);
        EXPECT_TRUE(reaches(updater, Kind::idle)) << updater.phase.value().message;
        EXPECT_FALSE(updater.isPresented);
        EXPECT_EQ(readFile(opened), readFile(image));
        return QDir::home().relativeFilePath(opened);
    }

    // The build that runs after the old process has ended.
    QString relaunch() const
    {
        {
            const Background oldProcess("sleep 600");
            EXPECT_TRUE(Installer::startRelaunch(oldProcess.process.processId(), bundle));
            // The helper polls with short sleeps, and seeing one proves that it is waiting for the
            // old process. Only then does it mean something that the bundle is still build 7.
            // pgrep fails when it finds nothing, hence the "|| true".
            EXPECT_TRUE(waitUntil([] { return !shell("pgrep -fx 'sleep 0.2' || true").isEmpty(); }));
            EXPECT_TRUE(readFile(bundle + "/bin/Pelorin")->contains("echo 7"));
        }
        // Leaving the block has ended the old process. The size is awaited rather than the file,
        // which exists for a moment before anything is written to it.
        EXPECT_TRUE(waitUntil([] { return QFileInfo(QDir::homePath() + "/ran").size() > 0; }));
        // Neither the staged copy nor the old one may stay behind.
        EXPECT_EQ(inHome("ls -A Applications"), "Pelorin.app");
        return inHome("cat ran");
    }
};

TEST_F(Install, RefusesADownloadThatIsNotWhatWasPublished)
{
    UpdateInfo info = manifest();
    const QString url = info.downloadURL.toString();
    // One added space is enough, as the whole text is compared.
    info.sha256 = *info.sha256 + ' ';
    EXPECT_EQ(refusal(info), "The download didn't match the published checksum and was deleted.");
    info.downloadURL = url + "?cut";
    EXPECT_EQ(refusal(info),
              "Download failed: " + TransportError(TransportError::Kind::connectionLost).errorDescription());
    info.downloadURL = url + ".missing";
    EXPECT_EQ(refusal(info), "Download failed: HTTP 404");
    // The image is the genuine one, so it is the local address that is refused.
    info.downloadURL = QUrl::fromLocalFile(image);
    EXPECT_TRUE(refusal(info).startsWith("Download failed: "));
    // Without a checksum, and with a cut that isn't noticed as a lost connection, the verification
    // alone has to stop the download.
    info.sha256.reset();
    info.downloadURL = url + "?cut&unsized";
    EXPECT_EQ(refusal(info), unverified);
}

TEST_F(Install, TrustsOnlyItsOwnKey)
{
    publish(8, "stranger.pem");
    EXPECT_EQ(refusal(manifest()), unverified);
    // Published with the right key again, so that the empty key is the only reason left. No key
    // must mean no update, not no check.
    publish(8);
    installation.publicKey.clear();
    EXPECT_EQ(refusal(manifest()), unverified);
}

TEST_F(Install, RefusesASignedBuildOtherThanTheNewerOneThatWasPublished)
{
    // The build signed into the image, and the one that the manifest claims for it.
    const std::pair<int, int> cases[] = {{5, 8}, {9, 8}, {7, 7}, {6, 6}};
    // The signed build must equal the claimed one and be above the installed 7. The pairs 5 and 9
    // as 8 break the first rule, and 7 as 7 and 6 as 6 break the second.
    for (const auto& [signedBuild, claimedBuild] : cases) {
        SCOPED_TRACE(testing::Message() << signedBuild << " as " << claimedBuild);
        publish(signedBuild);
        UpdateInfo info = manifest();
        info.build = claimedBuild;
        EXPECT_EQ(refusal(info), unverified);
    }
}

TEST_F(Install, RefusesAnImageThatWasTamperedWith)
{
    // Each changes the unpacked bundle, or adds to the arguments of tar.
    const char* const changes[] = {
        "echo >>Pelorin.app/bin/Pelorin",
        "sed -i s/8/9/ Pelorin.app/Info.json",
        "touch Pelorin.app/bin/.added",
        "mkdir Pelorin.app/added",
        "rm Pelorin.app/Info.json",
        "rm Pelorin.app/Signature",
        "chmod -x Pelorin.app/bin/Pelorin",
        "mv Pelorin.app Other.app",
        "touch install.sh",
        "mkfifo Pelorin.app/pipe",
        "more='Pelorin.app/Info.json --hard-dereference'",
        "touch z; more='--transform s,^z,../../../../escaped,'",
        "touch z; more='--transform s,^z,Pelorin.app/../../escaped,'",
        "touch z; more=--transform=s,^z,$HOME/escaped,",
        "ln -s ~ Pelorin.app/home; touch z; more='--transform s,^z,Pelorin.app/home/escaped,'",
        "ln -sf ~/Pelorin Pelorin.app/bin/Pelorin",
        "touch y; ln y z; more='--transform s,^y,../../../../Pelorin,RS'",
    };
    UpdateInfo info = manifest();
    // With the checksum left in, each repacked image would already be refused for that, and the
    // verification would go untested.
    info.sha256.reset();
    info.downloadURL = info.downloadURL.resolved({"repacked.tar"});
    // Unpacks the genuine image into a new folder, makes the change and packs it again. The change
    // runs in the same shell, so it can set $more, which stays unquoted to split into arguments.
    // With -P tar keeps absolute names and "..", which the entries meant to land outside the
    // staging folder depend on.
    const auto repack = [this](const QString& change) {
        shell(QString("set -e; cd $(mktemp -d -p %1); tar -xf %2; %3; tar -cPf ../repacked.tar * $more")
                  .arg(server, image, change));
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        repack(change);
        EXPECT_EQ(refusal(info), unverified);
    }
    // Repacked without a change, the image installs, so the refusals above come from the changes
    // and not from the repacking.
    repack("true");
    EXPECT_NO_THROW(Installer::install(server + "/repacked.tar", Installer::stagingPath(bundle), trust()));
}

TEST_F(Install, HandsOverAGenuineImageThatItCannotSwapIn)
{
    // A folder that can't be written to rules out the swap, and the name in Downloads is already
    // taken.
    inHome("mkdir Downloads; echo mine >Downloads/Pelorin-1.8-8.tar.gz; chmod a-w Applications");
    UpdateInfo info = manifest();
    // Checksums are compared without regard to case.
    info.sha256 = info.sha256->toUpper();
    EXPECT_EQ(fallback(info), "Downloads/Pelorin-1.8-8 2.tar.gz");
    EXPECT_EQ(inHome("chmod u+w Applications; cat Downloads/Pelorin-1.8-8.tar.gz"), "mine");

    // Without a bundle there is nothing to swap, so the image goes to Downloads again.
    installation.bundle.reset();
    QFile::copy(image, server + "/run.desktop");
    // A name that isn't an image's is not used for the saved file, which becomes Pelorin.tar.gz.
    info.downloadURL = info.downloadURL.resolved({"run.desktop?unsized"});
    EXPECT_EQ(fallback(info), "Downloads/Pelorin.tar.gz");
    // The encoded slashes must not lead to another folder: only the last part counts as the name.
    // The plain name and the one with 2 exist by now, so this one gets 3.
    info.downloadURL = QUrl("https://updates.pelorin.example/mac/..%2Fupdates%2FPelorin-1.8-8.tar.gz");
    EXPECT_EQ(fallback(info), "Downloads/Pelorin-1.8-8 3.tar.gz");
    EXPECT_EQ(inHome("ls -A Applications"), "Pelorin.app");
}

// Without a file manager to show it, the window says where the image went, and stays open to say so. A Downloads that
// is no folder is said to be none, and the image is not kept in the cache, where nobody would find it.
TEST_F(Install, SaysWhereTheImageWentWhereNoFileManagerShowsIt)
{
    installation.bundle.reset();
    UpdateChecker updater(installation, clock);
    // Made once and read after both updates, so its texts have to follow the phase.
    const UpdateSheet sheet(updater);
    QString opened;
    updater.openImage = [&](const QString& path) {
        opened = path;
        return answered(false);
    };
    updater.downloadAndInstall(manifest());
    ASSERT_TRUE(reaches(updater, Kind::saved)) << updater.phase.value().message;
    EXPECT_TRUE(updater.isPresented);
    EXPECT_EQ(sheet.title(), "Update saved to Downloads");
    EXPECT_EQ(sheet.subtitle(), "It is saved as “~/Downloads/Pelorin-1.8-8.tar.gz”.");
    EXPECT_EQ(readFile(opened), readFile(image));

    inHome("rm -r Downloads; touch Downloads");
    // Taken after Downloads has become a file, so that only what the update leaves would differ.
    const QString before = snapshot();
    updater.isPresented = false;
    updater.downloadAndInstall(manifest());
    ASSERT_TRUE(reaches(updater, Kind::failed));
    EXPECT_EQ(sheet.title(), "The update couldn't be saved");
    EXPECT_EQ(sheet.subtitle(), "Couldn't save the update: “" + QDir::homePath() +
                                    "/Downloads” isn't a folder. The download was deleted.");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Install, SwapsOnceTheOldProcessHasEnded)
{
    // A leftover in the staging place must neither stop the install nor end up in the new bundle.
    inHome("mkdir -p 'Applications/.Pelorin update.app/stale'");
    Installer::install(image, Installer::stagingPath(bundle), trust());
    EXPECT_EQ(relaunch(), "8");
}

TEST_F(Install, PutsTheOldCopyBackWhenTheSwapFails)
{
    // Nothing was staged, so the swap has no new bundle to move in, and build 7 has to be back in
    // place and run.
    EXPECT_EQ(relaunch(), "7");
}

TEST_F(Install, ClearsAwayAnInterruptedUpdate)
{
    // Unpacks the image and leaves it there, as an update that was broken off would.
    const auto mount = Installer::attach(image);
    ASSERT_TRUE(mount && QFileInfo::exists(*mount + "/Pelorin.app/Signature"));
    UpdateChecker::cleanUpMountedImages();
    EXPECT_TRUE(waitUntil([] { return !QFileInfo::exists(Installer::workFolder()); }));
}

} // namespace

} // namespace pelorin
