#pragma once

#include "app/menu-bar/MenuBar.h"
#include "kit/RoundedWindow.h"

namespace pelorin {

// Plays the menu bar on a desktop that has no tray, at the top right of the screen, as a panel of the desktop.
class Strip : public RoundedWindow, public MenuBar {
public:
    explicit Strip(const Clicked&);

    void show(StatusItemKind, const StatusLabel&, const QString& accessibilityLabel) override;
    void remove(StatusItemKind) override;
    void highlight(std::optional<StatusItemKind>) override;
    QRect anchor(StatusItemKind) const override;

private:
    class Item;

    bool event(QEvent*) override;
    void place();
    // Keeps other windows out of the strip's place.
    void reserveBand();

    std::map<StatusItemKind, Item*> m_items;
    QRect m_band;
};

} // namespace pelorin
