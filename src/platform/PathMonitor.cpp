#include "platform/PathMonitor.h"

#include "platform/NetworkLinks.h"

#include <QSocketNotifier>

#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace pelorin {

NetworkPath NetworkPath::current()
{
    NetworkPath path;
    for (const int family : {AF_INET, AF_INET6}) {
        if (const auto name = defaultInterface(family); name && !path.interfaces.contains(*name))
            path.interfaces.append(*name);
    }
    return path;
}

void PathMonitor::start(std::function<void(const NetworkPath&)> handler)
{
    if (m_notices.isOpen())
        return;
    m_handler = std::move(handler);
    m_notices = FileDescriptor(socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE));
    const sockaddr_nl groups{
        .nl_family = AF_NETLINK,
        .nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV4_RULE | RTMGRP_IPV6_IFADDR |
                     RTMGRP_IPV6_ROUTE | 1U << (RTNLGRP_IPV6_RULE - 1),
    };
    // Where netlink is forbidden there is no telling, and the path counts as satisfied.
    if (bind(m_notices.get(), reinterpret_cast<const sockaddr*>(&groups), sizeof groups) != 0)
        return;

    connect(new QSocketNotifier(m_notices.get(), QSocketNotifier::Read, &m_settling), &QSocketNotifier::activated, this,
            &PathMonitor::takeNotices);
    connect(&m_settling, &QTimer::timeout, this, &PathMonitor::update);
    m_settling.setSingleShot(true);
    m_settling.start(0);
}

bool PathMonitor::takeNotices()
{
    bool isAny = false;
    // What they say does not matter, so neither does an overrun: the path is read afresh.
    while (recv(m_notices.get(), nullptr, 0, MSG_TRUNC | MSG_DONTWAIT) >= 0 || errno == ENOBUFS)
        isAny = true;
    // One change comes as a burst, in the middle of which there may be no route.
    if (isAny && !m_settling.isActive())
        m_settling.start(100);
    return isAny;
}

Task<> PathMonitor::settled()
{
    takeNotices();
    if (!m_settling.isActive())
        co_return;
    const Completion<bool> reading = m_awaitingReading.emplace_back();
    co_await reading;
}

void PathMonitor::update()
{
    const NetworkPath path = NetworkPath::current();
    if (std::exchange(m_path, path) != path) {
        isSatisfied = path.isSatisfied();
        if (m_handler)
            m_handler(path);
    }
    for (const Completion<bool>& reading : std::exchange(m_awaitingReading, {}))
        reading.resolve(true);
}

} // namespace pelorin
