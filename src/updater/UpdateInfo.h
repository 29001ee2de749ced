#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

namespace pelorin {

// The manifest on the update server.
struct UpdateInfo {
    // The release as a Debian package, for copies that the system's package manager installed. Older copies ignore it.
    struct DebianPackage {
        QUrl downloadURL;
        QString sha256;
        // The Ed25519 signature over the package's bytes, with the key that signs the images.
        QUrl signatureURL;

        bool operator==(const DebianPackage&) const = default;
    };

    QString version;
    qint64 build = 0;
    std::optional<QString> minimumSystemVersion;
    QUrl downloadURL;
    std::optional<QString> sha256;
    std::optional<QStringList> notes;
    std::optional<QString> publishedAt;
    std::optional<DebianPackage> debianPackage;

    // Throws DecodingError, also for a version that is not a short dotted number.
    static UpdateInfo fromJson(const QByteArray& data);

    bool operator==(const UpdateInfo&) const = default;
};

QUrl manifestURL();

// A build number as a bundle writes it: a whole number in decimal, with a sign at most.
std::optional<qint64> buildNumber(const QString& text);
qint64 currentBuild();
QString currentVersion();

// Up to four numbers of up to nine decimal digits, separated by full stops: "1.42", "6.1.0".
std::optional<QList<qint64>> dottedNumber(const QString& text);

// The release of the running kernel without its suffix: "6.1.0".
QString systemVersion();
// A requirement that cannot be read is not met.
bool isSystemAtLeast(const QString& version, const QString& system = systemVersion());

} // namespace pelorin
