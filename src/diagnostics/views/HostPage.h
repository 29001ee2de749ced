#pragma once

#include "core/NetProbe.h"
#include "kit/Page.h"

namespace pelorin {

// The frame of the tools that run against one host: its search field, Start and Stop, and the Refresh command.
class HostPage : public Page {
protected:
    using Page::Page;

    virtual void start() = 0;
    virtual void stop() = 0;

    // The last step of building the page. It starts with the initial query, if there is one.
    void setUp(Value<bool> running, const QString& refreshTitle, const std::optional<QString>& initialQuery);
    // The failure hint while there is an error, else the content. An error that comes once the host is resolved, such
    // as refused ping sockets, is not for want of a connection, so it is shown as it is also while offline.
    View unlessFailed(const QProperty<std::optional<QString>>& error,
                      const QProperty<std::optional<NetProbe::Target>>& target, const QString& title,
                      std::function<View()> content);

    QProperty<QString> m_query;

private:
    void hideEvent(QHideEvent*) override;
};

// "example.com (203.0.113.10)", or the address alone when that is what was typed.
QString targetTitle(const std::optional<NetProbe::Target>&, const QString& whileResolving);
// "33%"
QString lossText(double fraction);
// Green without loss, orange up to the tolerable fraction, red beyond it.
Tint lossTint(double fraction, double tolerable);

} // namespace pelorin
