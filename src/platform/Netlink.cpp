/*
 * Sends one request to the kernel over a fresh netlink socket and walks the attributes in the
 * answers. Attributes only views the message, so neither it nor a view from find may outlive the
 * buffer; a receiver must copy what it keeps.
 */
#include "platform/Netlink.h"

#include "platform/FileDescriptor.h"

#include <libmnl/libmnl.h>

namespace pelorin::Netlink {

std::optional<QByteArrayView> Attributes::find(quint16 type) const
{
    for (qsizetype offset = 0; offset + NLA_HDRLEN <= m_bytes.size();) {
        const auto header = recordIn<nlattr>(m_bytes.sliced(offset));
        // A length below the header's would stall the loop, and one beyond the remaining bytes
        // would read past the message.
        if (header.nla_len < NLA_HDRLEN || header.nla_len > m_bytes.size() - offset)
            break;
        // The mask strips the flag bits, such as the one for nested attributes.
        if ((header.nla_type & NLA_TYPE_MASK) == type)
            return m_bytes.sliced(offset + NLA_HDRLEN, header.nla_len - NLA_HDRLEN);
        offset += NLA_ALIGN(header.nla_len);
    }
    return std::nullopt;
}

QString Attributes::text(quint16 type) const
{
    const QByteArrayView bytes = find(type).value_or(QByteArrayView());
    return QString::fromUtf8(bytes.first(std::ranges::find(bytes, '\0') - bytes.begin()));
}

QByteArray attribute(quint16 type, const QByteArray& value)
{
    // The length leaves out the padding: the five bytes of "eth0" with its null give a length of 9
    // in a field of 12.
    const QByteArray bytes = bytesOf(nlattr{quint16(NLA_HDRLEN + value.size()), type}) + value;
    return bytes.leftJustified(NLA_ALIGN(bytes.size()), '\0');
}

// Answers are handed over as they arrive, so some may have been received before the result is
// false.
bool ask(const Request& request, const std::function<void(QByteArrayView)>& receive)
{
    const FileDescriptor kernel(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, request.protocol));
    const nlmsghdr header{
        .nlmsg_len = quint32(NLMSG_HDRLEN + request.payload.size()),
        .nlmsg_type = request.type,
        .nlmsg_flags = quint16(NLM_F_REQUEST | (request.scope == Request::Scope::all ? NLM_F_DUMP : NLM_F_ACK)),
    };
    const QByteArray message = bytesOf(header) + request.payload;
    if (!kernel.isOpen() || send(kernel.get(), message.constData(), message.size(), 0) < 0)
        return false;

    const auto deliver = [](const nlmsghdr* answer, void* receiver) {
        (*static_cast<const std::function<void(QByteArrayView)>*>(receiver))(
            {static_cast<const char*>(mnl_nlmsg_get_payload(answer)), qsizetype(mnl_nlmsg_get_payload_len(answer))});
        return MNL_CB_OK;
    };
    alignas(nlmsghdr) char buffer[32768];
    int status = MNL_CB_OK;
    // MNL_CB_OK means that more is to come. The end of a dump or the acknowledgement of a single
    // request gives MNL_CB_STOP, and an error gives a negative status.
    while (status == MNL_CB_OK) {
        // The kernel answers within the call, so there is never anything to wait for.
        const ssize_t size = recv(kernel.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (size <= 0)
            return false;
        status = mnl_cb_run(buffer, size_t(size), 0, 0, deliver, const_cast<void*>(static_cast<const void*>(&receive)));
    }
    return status == MNL_CB_STOP;
}

} // namespace pelorin::Netlink
