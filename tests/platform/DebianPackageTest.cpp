#include "platform/DebianPackage.h"
#include "platform/Files.h"
#include "support/Support.h"

#include <QDir>
#include <QScopeGuard>

namespace pelorin {

namespace {

using namespace DebianPackage;

TEST(DebianVersion, OrdersAsDpkgDoes)
{
    // Each is older than the next.
    const QStringList ascending = {"0.9",    "1.0~rc1-1", "1.0-1",   "1.0-1.1", "1.0-2",  "1.0-10",
                                   "1.0a-1", "1.0+b1-1",  "1.0.0-1", "1.0.1-1", "1.10-1", "2:0.1-1"};
    for (qsizetype older = 0; older < ascending.size(); ++older) {
        for (qsizetype newer = older + 1; newer < ascending.size(); ++newer) {
            EXPECT_LT(compareVersions(ascending[older], ascending[newer]), 0)
                << ascending[older] << " " << ascending[newer];
            EXPECT_GT(compareVersions(ascending[newer], ascending[older]), 0)
                << ascending[newer] << " " << ascending[older];
        }
    }
    for (const auto& [one, other] :
         {std::pair{"1.0-1", "1.0-1"}, {"0:1.0-1", "1.0-1"}, {"1.01-1", "1.1-1"}, {"1.0-01", "1.0-1"}})
        EXPECT_EQ(compareVersions(one, other), 0) << one << " " << other;
}

class Packages : public testing::Test {
protected:
    static QString inHome(const QString& commands) { return shell("set -e; cd ~; " + commands).trimmed(); }

    // A package of this name and version, compressed as dpkg-deb is told.
    static QString make(const QString& name, const QString& version, const QString& compression = "xz")
    {
        return inHome(QString(R"(rm -rf deb && mkdir -p deb/DEBIAN deb/usr/bin && echo x >deb/usr/bin/%1
            printf 'Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: M <m@example.org>\nDescription: d\n' \
                >deb/DEBIAN/control
            dpkg-deb --root-owner-group -Z%3 -b deb %1_%2.deb >/dev/null; echo ~/%1_%2.deb)")
                          .arg(name, version, compression));
    }
};

TEST_F(Packages, ReadsTheNameAndVersionOfAPackageAndOfNothingElse)
{
    EXPECT_EQ(readControl(make("pelorin", "1.2.0-8")), (Control{"pelorin", "1.2.0-8"}));
    EXPECT_EQ(readControl(make("other", "3:1-1", "gzip")), (Control{"other", "3:1-1"}));
    EXPECT_EQ(readControl(make("pelorin", "1.2.0-9", "none")), (Control{"pelorin", "1.2.0-9"}));
    const QString notAPackage = inHome("tar -czf fake.deb deb; echo ~/fake.deb");
    EXPECT_EQ(readControl(notAPackage), std::nullopt);
    EXPECT_EQ(readControl(QDir::homePath() + "/missing.deb"), std::nullopt);
}

TEST_F(Packages, KnowsTheInstalledVersionOfAFileThatDpkgListsAsThePackages)
{
    inHome(R"(rm -rf dpkg usr && mkdir -p dpkg/info usr/bin && touch usr/bin/pelorin usr/bin/other
        ln -s usr/bin binaries; echo "/.
$HOME/binaries
$HOME/binaries/pelorin" >dpkg/info/pelorin.list
        printf 'Package: other\nStatus: install ok installed\nVersion: 9\n\nPackage: pelorin\nStatus: install ok installed\nPriority: optional\nVersion: 1.0.0-7\nDescription: d\n more\n' >dpkg/status)");
    qputenv("DPKG_ADMINDIR", QFile::encodeName(QDir::homePath() + "/dpkg"));
    const auto cleanUp = qScopeGuard([] { qunsetenv("DPKG_ADMINDIR"); });
    const QString home = QDir::homePath();
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/pelorin"), "1.0.0-7");
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/other"), std::nullopt);
    EXPECT_EQ(installedVersionOwning("other", home + "/usr/bin/pelorin"), std::nullopt);
    inHome("sed -i '/^Package: pelorin/,$ s/install ok installed/deinstall ok config-files/' dpkg/status");
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/pelorin"), std::nullopt) << "It was removed";
}

} // namespace

} // namespace pelorin
