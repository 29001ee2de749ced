/*
 * Gives each updater test a home folder with build 7 of a program unpacked in it and build 8
 * waiting on the update server, both produced by running the packaging script through the shell. A
 * test rewrites the published manifest in place, builds an UpdateChecker from the fixture's
 * installation and clock, and then waits on its phase. The constructor renews the installed copy,
 * the published files and three saved settings, while signing keys that already exist are kept.
 */
#pragma once

#include "platform/Files.h"
#include "support/ManualClock.h"
#include "support/Support.h"
#include "updater/UpdateChecker.h"

namespace pelorin {

// What the file manager answers when the updater asks it to show a file: whether it does.
inline Task<bool> answered(bool isShown)
{
    co_return isShown;
}

// Build 7 of a tiny program installed in ~/Applications, and build 8 on the update server, made by the packaging
// script.
class Release : public testing::Test {
protected:
    using Phase = UpdateChecker::Phase;
    using Trigger = UpdateChecker::Trigger;

    Release()
    {
        inHome(R"(rm -rf Applications Downloads ran .cache $PELORIN_SANDBOX/updates && mkdir Applications
            for key in maker stranger; do test -e $key.pem || openssl genpkey -algorithm ed25519 -out $key.pem; done)");
        // Build 7 has to be packaged before its archive can be unpacked as the installed copy.
        publish(7);
        inHome("tar -xf $PELORIN_SANDBOX/updates/Pelorin-1.7-7.tar.gz -C Applications");
        publish(8);
        const QString key = inHome("$PELORIN_SOURCE/packaging/image.py maker.pem public-key");
        installation = {7, bundle, QByteArray::fromBase64(key.toLatin1())};
        for (const char* setting : {"autoCheckUpdates", "lastUpdateCheck", "skippedUpdateBuild"})
            Defaults::standard().remove(setting);
    }

    static QString inHome(const QString& commands) { return shell("set -e; cd ~; " + commands).trimmed(); }

    // The build number fills three places: 8 gives version 1.8, build 8 and a program that writes
    // 8 to ~/ran, which tells which build was started.
    static void publish(int build, const QString& key = "maker.pem")
    {
        inHome(QString(R"(printf '#!/bin/sh\necho %1 >~/ran\n' >Pelorin; chmod +x Pelorin
            $PELORIN_SOURCE/packaging/image.py %2 make Pelorin --output $PELORIN_SANDBOX/updates --version 1.%1 \
                --build %1 --note 'Faster <b>pings</b>' --note 'A new icon')")
                   .arg(QString::number(build), key));
    }

    UpdateInfo manifest() const { return UpdateInfo::fromJson(*readFile(server + "/update.json")); }

    // Merges the changes into the manifest on disk. A null value is stored as null; the key is not
    // removed.
    void amendManifest(const QJsonObject& changes) const
    {
        QJsonObject object = QJsonDocument::fromJson(*readFile(server + "/update.json")).object();
        for (const QString& key : changes.keys())
            object[key] = changes[key];
        writeAtomically(server + "/update.json", QJsonDocument(object).toJson());
    }

    [[nodiscard]] static bool reaches(const UpdateChecker& updater, Phase::Kind kind)
    {
        return waitUntil([&] { return updater.phase.value().kind == kind; });
    }

    const QString server = qEnvironmentVariable("PELORIN_SANDBOX") + "/updates";
    const QString image = server + "/Pelorin-1.8-8.tar.gz";
    const QString bundle = QDir::homePath() + "/Applications/Pelorin.app";
    ManualClock clock;
    UpdateChecker::Installation installation;
};

} // namespace pelorin
