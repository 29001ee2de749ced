#pragma once

#include "app/menu-bar/MenuBar.h"
#include "kit/ScreenChanges.h"
#include "platform/TrayItem.h"

namespace pelorin {

// The status items in the desktop's tray.
class Tray : public MenuBar {
public:
    Tray(Clicked, Moved);

    void show(StatusItemKind, const StatusLabel&, const QString& accessibilityLabel) override;
    void remove(StatusItemKind) override;
    void highlight(std::optional<StatusItemKind>) override;
    QRect anchor(StatusItemKind) const override;

private:
    std::function<void(QPoint)> clickHandler(StatusItemKind);
    void showFlag(const QString& flag);

    Clicked m_clicked;
    std::map<StatusItemKind, TrayItem> m_items;
    std::optional<TrayItem> m_flag;
    QPoint m_lastClick;
    // Trays rearrange their items when the screens change, and tell nothing of it.
    ScreenChanges m_screens;
};

} // namespace pelorin
