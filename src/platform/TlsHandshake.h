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
    enum class Doubt { none, expired, notYetValid, otherHost, selfSigned, unknownIssuer, other };

    Outcome outcome = Outcome::noAnswer;
    Doubt doubt = Doubt::none;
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
