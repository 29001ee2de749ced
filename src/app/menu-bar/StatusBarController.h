#pragma once

#include "app/menu-bar/MenuBar.h"
#include "app/menu-bar/MenuPanel.h"
#include "core/AdaptiveTimer.h"
#include "kit/Button.h"

#include <QPointer>

namespace pelorin {

// "CPU Panel", as the window's menu names the command that opens it.
QString panelTitle(StatusItemKind);
// Ctrl+1 to Ctrl+4, in the order in which the items stand, in every window and panel of Pelorin.
Shortcut panelShortcut(StatusItemKind);
// "--cpu-panel", which toggles the panel from outside, for desktops that bind keys themselves.
QString panelOption(StatusItemKind);

// Owns the status items, keeps their labels current and opens their panels.
class StatusBarController : public QObject {
public:
    StatusBarController(Clock&, StatusSources);
    ~StatusBarController() override;
    static StatusBarController& shared();

    void start();
    void rebuildItems();
    void refreshLabels();

    void clicked(StatusItemKind);
    // Opens the item's panel, or opens it again, with the focus in its first reading. False while the item is off.
    bool openPanelByKey(StatusItemKind);
    // Opens the panel by key, or tells that its item is off.
    void openPanelAsked(StatusItemKind);
    // Closes the item's panel if it is open, else opens it by key, also once the items have found their place.
    void togglePanelByKey(StatusItemKind);
    void closePanel();

private:
    struct OutsideClick {
        StatusItemKind kind;
        QPoint position;
        double time;
    };

    void moveItems(bool hasTray);
    void itemsMoved(MenuBar::ItemPlaces);
    void openPanel(StatusItemKind);
    View panelContent(StatusItemKind);
    bool hasJustClosedPanel(StatusItemKind);
    void rememberFocus();
    void returnFocus();
    void returnFocusIfFree(quintptr closedPanel);
    void returnFocusOnComingBack(quintptr closedPanel);

    Clock& m_clock;
    StatusSources m_sources;
    // Absent until it is known whether there is a tray.
    std::unique_ptr<MenuBar> m_bar;
    bool m_hasTray = false;
    std::map<StatusItemKind, StatusLabel> m_labelKeys;
    MenuPanel* m_panel = nullptr;
    std::optional<StatusItemKind> m_panelKind;
    std::optional<OutsideClick> m_outsideClick;
    std::optional<StatusItemKind> m_panelAsked;
    // What had the focus in a window of Pelorin before the panel took it.
    QPointer<QWidget> m_earlierFocus;
    AdaptiveTimer m_labelTimer{m_clock};
};

} // namespace pelorin
