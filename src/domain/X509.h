#pragma once

#include <QDateTime>

#include <optional>

// Reads the names and the expiry out of a certificate in DER. Any bytes are safe to hand in.
namespace pelorin::X509 {

// One element, as a place in the certificate's bytes.
struct Node {
    quint8 tag = 0;
    // Of the content.
    qint64 start = 0;
    qint64 length = 0;

    qint64 end() const { return start + length; }
    bool operator==(const Node&) const = default;
};

struct Parsed {
    std::optional<QString> issuer;
    std::optional<QString> subjectCN;
    std::optional<QDateTime> notAfter;

    bool operator==(const Parsed&) const = default;
};

Parsed parse(QByteArrayView der);

std::optional<Node> readNode(QByteArrayView der, qint64 offset);
// The first value with that object identifier in a distinguished name.
std::optional<QString> attribute(QByteArrayView identifier, QByteArrayView der, const Node& name);
std::optional<QDateTime> parseTime(QByteArrayView der, const Node& time);

} // namespace pelorin::X509
