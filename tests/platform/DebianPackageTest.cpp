/*
 * Checks how versions are ordered, how a package file is read and tested for damage, and how the
 * installed version is found in dpkg's records. The fixture builds real packages with dpkg-deb in
 * the home folder, where the tests also leave their working files. Later steps rely on those: the
 * archives that are not packages are made from the deb folder that the last build left.
 */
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
    // Compares every pair in both directions, not just neighbours, so an order that contradicts
    // itself further apart is found too.
    for (qsizetype older = 0; older < ascending.size(); ++older) {
        for (qsizetype newer = older + 1; newer < ascending.size(); ++newer) {
            EXPECT_LT(compareVersions(ascending[older], ascending[newer]), 0)
                << ascending[older] << " " << ascending[newer];
            EXPECT_GT(compareVersions(ascending[newer], ascending[older]), 0)
                << ascending[newer] << " " << ascending[older];
        }
    }
    // A missing epoch equals 0, and leading zeros in a number do not count.
    for (const auto& [one, other] :
         {std::pair{"1.0-1", "1.0-1"}, {"0:1.0-1", "1.0-1"}, {"1.01-1", "1.1-1"}, {"1.0-01", "1.0-1"}})
        EXPECT_EQ(compareVersions(one, other), 0) << one << " " << other;
}

class Packages : public testing::Test {
protected:
    // Stops at the first command that fails. The output is trimmed so that a path printed by a
    // final echo can be used as it is.
    static QString inHome(const QString& commands) { return shell("set -e; cd ~; " + commands).trimmed(); }

    // A package of this name and version, compressed as dpkg-deb is told, with a program of that many random bytes.
    static QString make(const QString& name, const QString& version, const QString& compression = "xz",
                        int programBytes = 2)
    {
        // All four values go in with one call, so a percent sign inside one of them is not taken
        // for a placeholder.
        return inHome(QString(R"(rm -rf deb && mkdir -p deb/DEBIAN deb/usr/bin
            head -c %4 /dev/urandom >deb/usr/bin/%1
            printf 'Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: M <m@example.org>\nDescription: d\n' \
                >deb/DEBIAN/control
            dpkg-deb --root-owner-group -Z%3 -b deb %1_%2.deb >/dev/null; echo ~/%1_%2.deb)")
                          .arg(name, version, compression, QString::number(programBytes)));
    }
};

TEST_F(Packages, ReadsTheNameAndVersionOfAPackageAndOfNothingElse)
{
    EXPECT_EQ(readControl(make("pelorin", "1.2.0-8")), (Control{"pelorin", "1.2.0-8"}));
    EXPECT_EQ(readControl(make("other", "3:1-1", "gzip")), (Control{"other", "3:1-1"}));
    EXPECT_EQ(readControl(make("pelorin", "1.2.0-9", "none")), (Control{"pelorin", "1.2.0-9"}));
    // Holds the very control file of a package, but as a plain tar archive.
    const QString notAPackage = inHome("tar -czf fake.deb deb; echo ~/fake.deb");
    EXPECT_EQ(readControl(notAPackage), std::nullopt);
    EXPECT_EQ(readControl(QDir::homePath() + "/missing.deb"), std::nullopt);
}

// What dpkg cannot read, PackageKit could only fail to install once the password was given.
TEST_F(Packages, TellsAWholePackageFromOneThatDpkgCannotRead)
{
    // Each damage, done to the package at $1.
    const std::pair<const char*, QString> damages[] = {
        {"cut in half", R"(truncate -s $(($(stat -c %s "$1") / 2)) "$1")"},
        {"ten bytes short", R"(truncate -s -10 "$1")"},
        {"a byte changed in the data", R"(python3 -c 'import sys; f = open(sys.argv[1], "r+b"); f.seek(-5000, 2)
b = f.read(1); f.seek(-1, 1); f.write(bytes([b[0] ^ 0xFF]))' "$1")"},
        {"the data left out", R"(cd ~ && rm -rf members && mkdir members && cd members && ar x "$1"
            ar rc "$1.new" debian-binary control.tar* && mv "$1.new" "$1")"},
    };
    // A program large enough that the data is most of the file.
    const QString package = make("pelorin", "1.2.0-8", "xz", 200'000);
    // The undamaged package must pass first, or the failures below would prove nothing. Random
    // bytes hardly compress, so the byte changed 5000 from the end lies within the data.
    ASSERT_TRUE(isComplete(package));
    inHome("cp " + package + " whole.deb");
    for (const auto& [damage, commands] : damages) {
        SCOPED_TRACE(damage);
        // Each damage starts from a fresh copy, and "set --" makes that copy the $1 of the
        // commands.
        inHome("cp whole.deb damaged.deb; set -- ~/damaged.deb; " + commands);
        EXPECT_FALSE(isComplete(QDir::homePath() + "/damaged.deb"));
    }
    EXPECT_FALSE(isComplete(inHome("tar -czf fake.deb deb; echo ~/fake.deb")));
    EXPECT_FALSE(isComplete(QDir::homePath() + "/missing.deb"));
}

TEST_F(Packages, KnowsTheInstalledVersionOfAFileThatDpkgListsAsThePackages)
{
    // The list names the program through the link "binaries" while the test asks for it under
    // usr/bin, so both paths must be recognised as one file. The other package comes first in the
    // status file, so taking the first version found would give 9.
    inHome(R"(rm -rf dpkg usr && mkdir -p dpkg/info usr/bin && touch usr/bin/pelorin usr/bin/other
        ln -s usr/bin binaries; echo "/.
$HOME/binaries
$HOME/binaries/pelorin" >dpkg/info/pelorin.list
        printf 'Package: other\nStatus: install ok installed\nVersion: 9\n\nPackage: pelorin\nStatus: install ok installed\nPriority: optional\nVersion: 1.0.0-7\nDescription: d\n more\n' >dpkg/status)");
    qputenv("DPKG_ADMINDIR", QFile::encodeName(QDir::homePath() + "/dpkg"));
    // The variable holds for the whole process and would lead later tests to these records.
    const auto cleanUp = qScopeGuard([] { qunsetenv("DPKG_ADMINDIR"); });
    const QString home = QDir::homePath();
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/pelorin"), "1.0.0-7");
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/other"), std::nullopt);
    // The package is installed, but no list gives it this file.
    EXPECT_EQ(installedVersionOwning("other", home + "/usr/bin/pelorin"), std::nullopt);
    // Changes the pelorin entry alone, from its first line to the end. Its version and file list
    // remain, so the status has to be what decides.
    inHome("sed -i '/^Package: pelorin/,$ s/install ok installed/deinstall ok config-files/' dpkg/status");
    EXPECT_EQ(installedVersionOwning("pelorin", home + "/usr/bin/pelorin"), std::nullopt) << "It was removed";
}

} // namespace

} // namespace pelorin
