#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

namespace pelorin {

// The manifest on the update server.
struct UpdateInfo {
    QString version;
    qint64 build = 0;
    std::optional<QString> minimumSystemVersion;
    QUrl downloadURL;
    std::optional<QString> sha256;
    std::optional<QStringList> notes;
    std::optional<QString> publishedAt;

    // Throws DecodingError.
    static UpdateInfo fromJson(const QByteArray& data);

    bool operator==(const UpdateInfo&) const = default;
};

QUrl manifestURL();

// A build number as a bundle writes it: a whole number in decimal, with a sign at most.
std::optional<qint64> buildNumber(const QString& text);
qint64 currentBuild();
QString currentVersion();

// The release of the running kernel without its suffix: "6.1.0".
QString systemVersion();
bool isSystemAtLeast(const QString& version, const QString& system = systemVersion());

} // namespace pelorin
