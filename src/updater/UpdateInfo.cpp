#include "updater/UpdateInfo.h"

#include "core/Endpoint.h"
#include "core/Json.h"
#include "platform/Bundle.h"

#include <QSysInfo>
#include <QVersionNumber>

namespace pelorin {

namespace {

std::optional<qint64> wholeNumber(const QString& text)
{
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    return isNumber && text == text.trimmed() ? std::optional(number) : std::nullopt;
}

QList<qint64> majorMinorPatch(const QString& version)
{
    QList<qint64> numbers;
    for (const QString& piece : version.split('.')) {
        if (const auto number = wholeNumber(piece))
            numbers.append(*number);
    }
    numbers.resize(3, 0);
    return numbers;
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
    };
    if (!info.downloadURL.isValid())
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
    return buildNumber(Bundle::buildNumber()).value_or(0);
}

QString currentVersion()
{
    return Bundle::shortVersion().isEmpty() ? "–" : Bundle::shortVersion();
}

QString systemVersion()
{
    return QVersionNumber::fromString(QSysInfo::kernelVersion()).toString();
}

bool isSystemAtLeast(const QString& version, const QString& system)
{
    return majorMinorPatch(system) >= majorMinorPatch(version);
}

} // namespace pelorin
