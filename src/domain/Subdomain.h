#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace pelorin {

struct SubdomainState {
    enum class Kind { live, pending, notResolving, notChecked };

    Kind kind = Kind::pending;
    // Of a live name: its address, or "→ " and the target of its alias.
    QString address;

    bool isLive() const { return kind == Kind::live; }
    bool operator==(const SubdomainState&) const = default;
};

struct Subdomain {
    QString name;
    SubdomainState state;

    bool operator==(const Subdomain&) const = default;
};

// What the discovery tells the report.
struct SubdomainUpdate {
    struct Found {
        QStringList names;
        QString source;
    };
    struct Resolved {
        QString name;
        std::optional<QString> address;
    };
    struct SameIP {
        QStringList names;
    };
    struct SourceDone {};

    std::variant<Found, Resolved, SameIP, SourceDone> news;
};

using SendSubdomainUpdate = std::function<void(const SubdomainUpdate&)>;

} // namespace pelorin
