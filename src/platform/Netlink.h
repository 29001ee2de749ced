#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstring>
#include <functional>
#include <optional>

// Questions to the kernel. They block briefly and may be asked on any thread.
namespace pelorin::Netlink {

template <typename T>
QByteArray bytesOf(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

// The record at the start of the bytes. Fields that an older kernel does not send are zero.
template <typename T>
T recordIn(QByteArrayView bytes)
{
    T record{};
    if (!bytes.isEmpty())
        std::memcpy(&record, bytes.data(), std::min(sizeof record, size_t(bytes.size())));
    return record;
}

// A view of a run of attributes.
class Attributes {
public:
    explicit Attributes(QByteArrayView bytes) : m_bytes(bytes) {}

    // Those of a message that begins with a record of this type.
    template <typename Header>
    static Attributes after(QByteArrayView message)
    {
        return Attributes(message.sliced(std::min<qsizetype>((sizeof(Header) + 3) & ~3UL, message.size())));
    }

    std::optional<QByteArrayView> find(quint16 type) const;
    bool contains(quint16 type) const { return find(type).has_value(); }
    Attributes nested(quint16 type) const { return Attributes(find(type).value_or(QByteArrayView())); }
    QString text(quint16 type) const;

    // Zero when it is absent.
    template <typename T>
    T value(quint16 type) const
    {
        return recordIn<T>(find(type).value_or(QByteArrayView()));
    }

private:
    QByteArrayView m_bytes;
};

QByteArray attribute(quint16 type, const QByteArray& value);

struct Request {
    enum class Scope { one, all };

    int protocol;
    quint16 type;
    Scope scope;
    // The request's own record, followed by its attributes.
    QByteArray payload;
};

// Hands over the payload of each answer. False when the kernel refuses or the answers break off.
bool ask(const Request&, const std::function<void(QByteArrayView message)>& receive);

} // namespace pelorin::Netlink
