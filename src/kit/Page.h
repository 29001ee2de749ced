#pragma once

#include "kit/MacTool.h"
#include "kit/Stacks.h"

namespace pelorin {

struct PageRefresh {
    QString title;
    Action action;
};

// The base of a tool's page: its title and toolbar above its body. A page holds its models as members; it is made
// when the tool is opened and destroyed when it is left.
class Page : public Box {
public:
    explicit Page(MacTool);

    // What the Refresh command does while this page is shown.
    std::optional<PageRefresh> pageRefresh;

protected:
    // At the trailing edge, beside the title.
    void setToolbar(const Views&);
    void setBody(View);

private:
    Row m_toolbar;
};

inline constexpr int standardPageWidth = 1280;
inline constexpr int widePageWidth = 1600;

// The scrolling column of a page. A child with fillHeight() gets what is left of the window's height.
View ToolPage(int maxWidth, const Views& content);

} // namespace pelorin
