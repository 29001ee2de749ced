#include "domain/X509.h"

#include "domain/CertificateText.h"

#include <algorithm>

namespace pelorin::X509 {

namespace {

constexpr QByteArrayView organizationName = "\x55\x04\x0A";
constexpr QByteArrayView commonName = "\x55\x04\x03";
constexpr quint8 versionTag = 0xA0;
constexpr quint8 utcTimeTag = 0x17;

// The fields of the signed part, after the version that old certificates leave out.
enum Field { serialNumber, signature, issuer, validity, subject, publicKey, fieldCount };

QByteArrayView content(QByteArrayView der, const Node& node)
{
    return der.sliced(node.start, node.length);
}

std::optional<Node> firstInside(QByteArrayView der, const std::optional<Node>& node)
{
    return node ? readNode(der, node->start) : std::nullopt;
}

std::optional<Node> following(QByteArrayView der, const std::optional<Node>& node)
{
    return node ? readNode(der, node->end()) : std::nullopt;
}

// Up to the first that cannot be read.
QList<Node> children(QByteArrayView der, const Node& parent)
{
    QList<Node> nodes;
    for (qint64 position = parent.start; position < parent.end(); position = nodes.last().end()) {
        const auto node = readNode(der, position);
        if (!node)
            break;
        nodes.append(*node);
    }
    return nodes;
}

std::optional<QString> issuerText(QByteArrayView der, const Node& name)
{
    const auto organization = attribute(organizationName, der, name);
    const auto common = attribute(commonName, der, name);
    if (organization && common)
        return *organization + " (" + *common + ')';
    return organization ? organization : common;
}

} // namespace

Parsed parse(QByteArrayView der)
{
    const auto signedPart = firstInside(der, readNode(der, 0));
    QList<Node> fields = signedPart ? children(der, *signedPart) : QList<Node>();
    if (!fields.isEmpty() && fields.first().tag == versionTag)
        fields.removeFirst();
    if (fields.size() < fieldCount)
        return {};

    const auto notAfter = following(der, firstInside(der, fields[validity]));
    return {.issuer = issuerText(der, fields[issuer]),
            .subjectCN = attribute(commonName, der, fields[subject]),
            .notAfter = notAfter ? parseTime(der, *notAfter) : std::nullopt};
}

std::optional<Node> readNode(QByteArrayView der, qint64 offset)
{
    constexpr quint8 longForm = 0x80;
    constexpr int mostLengthBytes = 4;
    if (offset < 0 || offset > der.size() - 2)
        return std::nullopt;

    Node node{.tag = quint8(der[offset]), .start = offset + 2, .length = quint8(der[offset + 1])};
    if (node.length >= longForm) {
        const qint64 lengthBytes = std::exchange(node.length, 0) - longForm;
        if (lengthBytes > mostLengthBytes || node.start + lengthBytes > der.size())
            return std::nullopt;
        for (const char byte : der.sliced(node.start, lengthBytes))
            node.length = node.length << 8 | quint8(byte);
        node.start += lengthBytes;
    }
    return node.end() <= der.size() ? std::optional(node) : std::nullopt;
}

std::optional<QString> attribute(QByteArrayView identifier, QByteArrayView der, const Node& name)
{
    for (const Node& part : children(der, name)) {
        const auto type = firstInside(der, firstInside(der, part));
        if (const auto value = following(der, type); value && content(der, *type) == identifier)
            return decodedText(value->tag, content(der, *value));
    }
    return std::nullopt;
}

std::optional<QDateTime> parseTime(QByteArrayView der, const Node& time)
{
    const bool hasCentury = time.tag != utcTimeTag;
    QByteArrayView text = content(der, time);
    const auto isDigit = [](char character) { return character >= '0' && character <= '9'; };
    if (text.size() != (hasCentury ? 15 : 13) || !text.endsWith('Z') || !std::ranges::all_of(text.chopped(1), isDigit))
        return std::nullopt;

    const auto take = [&text](int digits) { return std::exchange(text, text.sliced(digits)).first(digits).toInt(); };
    int year = take(hasCentury ? 4 : 2);
    if (!hasCentury)
        year += year < 50 ? 2000 : 1900;
    const QDate day{year, take(2), take(2)};
    const QTime timeOfDay{take(2), take(2), take(2)};
    if (!day.isValid() || !timeOfDay.isValid())
        return std::nullopt;
    return QDateTime(day, timeOfDay, Qt::UTC);
}

} // namespace pelorin::X509
