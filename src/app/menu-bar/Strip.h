#pragma once

#include "app/menu-bar/MenuBar.h"
#include "kit/RoundedWindow.h"

class QScreen;

namespace pelorin {

class OtherPanels;

// Plays the menu bar on a desktop that has no tray, at the top right of the screen, as a panel of the desktop.
class Strip : public RoundedWindow, public MenuBar {
public:
    Strip(const Clicked&, Moved);
    ~Strip() override;

    void show(StatusItemKind, const StatusLabel&, const QString& accessibilityLabel) override;
    void remove(StatusItemKind) override;
    void highlight(std::optional<StatusItemKind>) override;
    QRect anchor(StatusItemKind) const override;

private:
    class Item;

    bool event(QEvent*) override;
    void place();
    // Below the bands that other panels keep, but not the strip's own.
    int top(const QScreen*, int left, int width);
    // Keeps other windows out of the strip's place.
    void reserveBand();
    // Once the items are laid out in the strip's new place or on a changed screen.
    void tellPlace();

    std::map<StatusItemKind, Item*> m_items;
    QRect m_band;
    Moved m_moved;
    // The strip's place and its screen's free area when it last told them.
    std::pair<QRect, QRect> m_toldPlace;
    std::unique_ptr<OtherPanels> m_otherPanels;
};

} // namespace pelorin
