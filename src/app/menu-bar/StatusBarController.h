#pragma once

#include "app/menu-bar/MenuBar.h"
#include "app/menu-bar/MenuPanel.h"
#include "core/AdaptiveTimer.h"

namespace pelorin {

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
    void closePanel();

private:
    struct OutsideClick {
        StatusItemKind kind;
        QPoint position;
        double time;
    };

    void moveItems(bool hasTray);
    void openPanel(StatusItemKind);
    View panelContent(StatusItemKind);
    bool hasJustClosedPanel(StatusItemKind);

    Clock& m_clock;
    StatusSources m_sources;
    // Absent until it is known whether there is a tray.
    std::unique_ptr<MenuBar> m_bar;
    bool m_hasTray = false;
    std::map<StatusItemKind, StatusLabel> m_labelKeys;
    MenuPanel* m_panel = nullptr;
    std::optional<StatusItemKind> m_panelKind;
    std::optional<OutsideClick> m_outsideClick;
    AdaptiveTimer m_labelTimer{m_clock};
};

} // namespace pelorin
