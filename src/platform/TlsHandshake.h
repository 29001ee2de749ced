#pragma once

#include "platform/Task.h"

#include <QByteArrayList>
#include <QDateTime>

#include <optional>

namespace pelorin {

// What a server presents when TLS is set up. The certificates are kept whether or not they are trusted.
struct TlsHandshake {
    enum class Outcome {
        // The host is unknown, refuses the connection or stays silent.
        noAnswer,
        // It answers, but no TLS connection comes of it.
        failed,
        untrusted,
        // The system's authorities vouch for the certificate, at this time and for this host.
        trusted,
    };

    // Why an untrusted certificate is not trusted, as far as the verification tells.
    enum class Doubt { expired, notYetValid, otherHost, selfSigned, untrustedRoot, unknownIssuer, revoked, other };

    // Where a certificate stands in the chain that the verification built.
    enum class Place { server, intermediate, root };

    // The first certificate of the chain that failed verification, and why. Its names are as the certificate has them.
    struct Rejection {
        Doubt doubt = Doubt::other;
        // Counted from the server's own certificate, which is 0.
        int depth = 0;
        Place place = Place::server;
        std::optional<QString> name;
        std::optional<QString> issuerName;
        std::optional<QDateTime> notBefore;
        std::optional<QDateTime> notAfter;
        // What OpenSSL calls a failure that has no doubt of its own.
        QString detail;

        bool operator==(const Rejection&) const = default;
    };

    Outcome outcome = Outcome::noAnswer;
    // Of an untrusted certificate.
    std::optional<Rejection> rejection;
    // In DER, the leaf first.
    QByteArrayList chain;
    // As on the wire: 0x0304 is TLS 1.3.
    std::optional<int> protocolVersion;
    // Of the leaf.
    std::optional<QDateTime> notAfter;
    std::optional<QString> subjectSummary;
};

// Connects, shakes hands and hangs up without sending anything else. The host is a name or an address.
Task<TlsHandshake> tlsHandshake(QString host, quint16 port, double timeout);

} // namespace pelorin
