/*
 * Reads the update server's manifest into an UpdateInfo and supplies the numbers it is compared
 * with: this copy's build and version, and the release of the running kernel. Parsing is strict,
 * so a release with an unreadable required field is refused whole. The helpers for single numbers
 * return nothing for bad text and leave it to the caller what that means.
 */
#include "updater/UpdateInfo.h"

#include "core/Endpoint.h"
#include "core/Json.h"
#include "platform/Bundle.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QVersionNumber>

namespace pelorin {

namespace {

std::optional<qint64> wholeNumber(const QString& text)
{
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    // toLongLong accepts white space around a number, so " 42" would pass as 42; the comparison
    // refuses it.
    return isNumber && text == text.trimmed() ? std::optional(number) : std::nullopt;
}

std::optional<UpdateInfo::DebianPackage> readDebianPackage(const QJsonValue& value)
{
    const auto object = decodeIfPresent<QJsonObject>(value);
    // A manifest without a package is still good, but one with an invalid package URL fails as a
    // whole.
    if (!object)
        return std::nullopt;
    UpdateInfo::DebianPackage package{
        .downloadURL = QUrl(decode<QString>((*object)["downloadURL"])),
        .sha256 = decode<QString>((*object)["sha256"]),
        .signatureURL = QUrl(decode<QString>((*object)["signatureURL"])),
    };
    if (!package.downloadURL.isValid() || !package.signatureURL.isValid())
        throw DecodingError();
    return package;
}

} // namespace

UpdateInfo UpdateInfo::fromJson(const QByteArray& data)
{
    const auto object = decode<QJsonObject>(parseJson(data));
    UpdateInfo info{
        .version = decode<QString>(object["version"]),
        .build = decode<qint64>(object["build"]),
        .minimumSystemVersion = decodeIfPresent<QString>(object["minimumSystemVersion"]),
        .downloadURL = QUrl(decode<QString>(object["downloadURL"])),
        .sha256 = decodeIfPresent<QString>(object["sha256"]),
        .notes = decodeIfPresent<QStringList>(object["notes"]),
        .publishedAt = decodeIfPresent<QString>(object["publishedAt"]),
        .debianPackage = readDebianPackage(object["debianPackage"]),
    };
    // The version is shown in the window's title, where a direction mark or a page of text would mislead.
    if (!info.downloadURL.isValid() || !dottedNumber(info.version))
        throw DecodingError();
    return info;
}

QUrl manifestURL()
{
    return {"https://" + host(Endpoint::updates) + "/mac/update.json"};
}

std::optional<qint64> buildNumber(const QString& text)
{
    return wholeNumber(text);
}

qint64 currentBuild()
{
    // An unreadable build counts as 0, so that a published build above 0 is newer.
    return buildNumber(Bundle::buildNumber()).value_or(0);
}

QString currentVersion()
{
    return Bundle::shortVersion().isEmpty() ? "–" : Bundle::shortVersion();
}

std::optional<QList<qint64>> dottedNumber(const QString& text)
{
    // Nine digits a piece always fit a qint64. \z, unlike $, also refuses a line break at the end.
    static const QRegularExpression pattern(R"(\A[0-9]{1,9}(\.[0-9]{1,9}){0,3}\z)");
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& piece : text.split('.'))
        numbers.append(piece.toLongLong());
    return numbers;
}

QString systemVersion()
{
    // Parsing stops at the suffix: "6.1.0-18-amd64" gives "6.1.0".
    return QVersionNumber::fromString(QSysInfo::kernelVersion()).toString();
}

bool isSystemAtLeast(const QString& version, const QString& system)
{
    auto required = dottedNumber(version);
    auto running = dottedNumber(system);
    if (!required || !running)
        return false;
    // Lists compare piece by piece, and a shorter one is the lesser: a running "6.1" would fail a
    // required "6.1.0". Filled up with zeros, the two are equal.
    const qsizetype length = std::max(required->size(), running->size());
    required->resize(length, 0);
    running->resize(length, 0);
    return *running >= *required;
}

} // namespace pelorin
