#pragma once

#include "kit/MacTool.h"

#include <QProperty>
#include <QUuid>

namespace pelorin {

// How code outside the main window asks for it.
struct Navigator {
    struct Request {
        MacTool tool;
        std::optional<QString> query;
        QUuid id = QUuid::createUuid();

        bool operator==(const Request&) const = default;
    };

    static Navigator& shared();

    // One slot: a newer request replaces one that the main window has not yet taken.
    QProperty<std::optional<Request>> pending;
    QProperty<int> showMainCount;
    // Set by the main window while it exists.
    std::function<void(MacTool, std::optional<QString>)> openTool;
};

// Switches the main window to a tool. For the views inside it; others set Navigator::pending.
void openTool(MacTool, std::optional<QString> query = std::nullopt);

} // namespace pelorin
