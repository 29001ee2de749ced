#pragma once

#include "app/menu-bar/StatusLabel.h"

namespace pelorin {

// Where the status items stand.
class MenuBar {
public:
    using Clicked = std::function<void(StatusItemKind)>;
    // After the items moved, as when the screens change, the bar may no longer know where they stand.
    enum class ItemPlaces { known, unknown };
    using Moved = std::function<void(ItemPlaces)>;

    virtual ~MenuBar() = default;

    // Adds the item if it is not there.
    virtual void show(StatusItemKind, const StatusLabel&, const QString& accessibilityLabel) = 0;
    virtual void remove(StatusItemKind) = 0;
    virtual void highlight(std::optional<StatusItemKind>) = 0;
    // The place on the screen of an item that has been clicked, or that moved since.
    virtual QRect anchor(StatusItemKind) const = 0;
};

} // namespace pelorin
