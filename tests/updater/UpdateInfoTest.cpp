/*
 * Checks how text from an update manifest is read and made fit to show. System requirements and
 * versions are compared or accepted as dotted numbers, and a package is either complete, absent or
 * an error. Release notes are never refused but cleaned and shortened. The tests are tables of
 * inputs and outcomes that need neither a server nor a fixture.
 */
#include "updater/UpdateInfo.h"
#include "support/Support.h"
#include "updater/ReleaseNotes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin {

namespace {

TEST(SystemVersion, IsMetOnlyByARequirementThatCanBeRead)
{
    const std::pair<const char*, bool> cases[] = {
        {"5.99", true},
        {"6", true},
        {"6.1.19", true},
        {"6.1.20", true},
        {"6.1.20.0", true},
        {"0", true},
        {"7", false},
        {"6.2", false},
        {"6.10", false},
        {"6.1.21", false},
        {"6.1.20.1", false},
        {"99999999999999999999.0", false},
        {"\u0669\u0669.\u0660", false},
        {"", false},
        {"x", false},
        {".6..1.", false},
        {"6.x.1", false},
        {"6. 2", false},
        {" 6", false},
        {"+6", false},
        {"6.1.20-rc1", false},
        {"6.1.20.0.0", false},
    };
    for (const auto& [requirement, isMet] : cases)
        EXPECT_EQ(isSystemAtLeast(QString::fromUtf8(requirement), "6.1.20"), isMet) << requirement;
}

TEST(Manifest, TakesOnlyAShortDottedNumberAsItsVersion)
{
    // A version is accepted only if it comes back unchanged; an error and an altered version both
    // count as refused.
    const auto reads = [](const QString& version) {
        const QJsonObject manifest{{"version", version}, {"build", 8}, {"downloadURL", "https://a.example/b.tar.gz"}};
        try {
            return UpdateInfo::fromJson(QJsonDocument(manifest).toJson()).version == version;
        } catch (const Error&) {
            return false;
        }
    };
    for (const QString version : {"1", "1.42", "10.0.3.1234", "2026.12.29"})
        EXPECT_TRUE(reads(version)) << version;
    // The limits lie close to the accepted versions: four parts pass and five don't, and a part of
    // ten digits is too long.
    for (const QString& version :
         {QString("1.50\u202Eelbaliava si exe.png"), QString(100'000, '9'), QString("1.2-beta"), QString("v1.2"),
          QString(), QString("1..2"), QString("\u0661.\u0662"), QString("1.2.3.4.5"), QString("1234567890.1")})
        EXPECT_FALSE(reads(version)) << version.left(40);
}

TEST(Manifest, ReadsThePackageOnlyWhenItIsComplete)
{
    QJsonObject package{{"downloadURL", "https://u.example/mac/pelorin_1.0.0-8_amd64.deb"},
                        {"sha256", "ab"},
                        {"signatureURL", "https://u.example/mac/pelorin_1.0.0-8_amd64.deb.sig"}};
    // Wraps the package in a manifest that is otherwise valid, so an error can only come from the
    // package.
    const auto read = [](const QJsonValue& package) {
        const QJsonObject manifest{{"version", "1.8"},
                                   {"build", 8},
                                   {"downloadURL", "https://a.example/b.tar.gz"},
                                   {"debianPackage", package}};
        return UpdateInfo::fromJson(QJsonDocument(manifest).toJson()).debianPackage;
    };
    EXPECT_EQ(read(package)->signatureURL.fileName(), "pelorin_1.0.0-8_amd64.deb.sig");
    // Null means that the release has no package and is no error. A package without its checksum,
    // or one that isn't an object, throws, so a damaged entry is not mistaken for an absent one.
    EXPECT_EQ(read(QJsonValue::Null), std::nullopt);
    package.remove("sha256");
    EXPECT_THROW(read(package), Error);
    EXPECT_THROW(read("pelorin.deb"), Error);
}

TEST(ReleaseNotes, KeepEachLineToItsOwnDirectionAndToWhatAWindowHolds)
{
    const QString rightToLeftOverride("\u202E");
    const QString isolate("\u2067");
    // Direction controls are dropped, but Hebrew letters stay. Line breaks, tabs and control
    // characters become spaces, and blank notes vanish. A note of 300 characters is cut to 239 and
    // an ellipsis, 240 in all. Of 30 notes 20 remain; of ten with 230 characters eight do, since
    // their total is limited too: 1840 characters fit and 2070 don't. A last line with an ellipsis
    // tells that notes were left out.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"Faster <b>pings</b>", "A new icon"}, {"Faster <b>pings</b>", "A new icon"}},
        {{"Open " + rightToLeftOverride + "gnp.exe", isolate + "ping"}, {"Open gnp.exe", "ping"}},
        {{"\u05E2\u05D1\u05E8\u05D9\u05EA text"}, {"\u05E2\u05D1\u05E8\u05D9\u05EA text"}},
        {{"two\nlines\tand\u0007bell", "", "   "}, {"two lines and bell"}},
        {{QString(300, 'a')}, {QString(239, 'a') + "\u2026"}},
        {QStringList(30, "note"), QStringList(20, "note") + QStringList{"\u2026"}},
        {QStringList(10, QString(230, 'b')), QStringList(8, QString(230, 'b')) + QStringList{"\u2026"}},
    };
    for (const auto& [notes, shown] : cases)
        EXPECT_EQ(shownNotes(notes), shown) << notes.join('|').left(60);
    // A rocket takes two UTF-16 units. A cut after 239 units would fall between the halves of the
    // first one, so it is left out whole and 238 letters remain before the ellipsis.
    const QString emoji("\U0001F680");
    EXPECT_EQ(shownNotes({QString(238, 'c') + emoji + emoji}).value(0), QString(238, 'c') + "\u2026")
        << "A character is not cut in half";
}

} // namespace

} // namespace pelorin
