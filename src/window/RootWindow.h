#pragma once

#include "kit/Page.h"
#include "kit/Window.h"

#include <QPointer>

namespace pelorin {

// The main window: the sidebar, and the page of the selected tool.
class RootWindow : public Window {
public:
    explicit RootWindow(View menuButton = {});
    ~RootWindow() override;

    // The page is built anew when the tool changes or the query is not empty.
    void open(MacTool, std::optional<QString> query);

    MacTool selectedTool() const;
    Page* page() const { return m_page; }

private:
    View splitView(View menuButton);
    void takePendingRequest();

    std::optional<QString> m_pendingQuery;
    QProperty<int> m_queryNonce;
    QPointer<Page> m_page;
};

// Where the main window opens on a screen with this usable area.
QRect defaultPlacement(const QRect& visibleArea);

} // namespace pelorin
