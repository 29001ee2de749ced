#pragma once

#include "support/Support.h"

namespace pelorin {

// An nftables rule on a test host for as long as this lives.
class FirewallRule {
public:
    FirewallRule(QString host, const QString& hook, const QString& rule) : m_host(std::move(host))
    {
        shell(QString("on %1 nft 'add table inet test; add chain inet test rules { type filter hook %2 priority 0; }; "
                      "add rule inet test rules %3'")
                  .arg(m_host, hook, rule));
    }
    ~FirewallRule() { shell("on " + m_host + " nft delete table inet test"); }

private:
    QString m_host;
};

} // namespace pelorin
