/*
 * Builds a tool's page as a stack without gaps: a toolbar row of fixed height, a divider, then the
 * body, which takes the remaining height.
 */
#include "kit/Page.h"

#include "kit/Text.h"

namespace pelorin {

// The spacer comes last here, so items that setToolbar() adds later land at the trailing edge.
Page::Page(MacTool tool) : m_toolbar{Text{title(tool), Font::title2.semibold()}.lineLimit(1), Spacer{}}
{
    stack().setSpacing(0);
    stack().setAlign(Align::fill);
    stack().append(m_toolbar.padding(24, 0).height(54).widget());
    stack().append(Divider{}.widget());
    View(this).fillWidth().fillHeight();
}

void Page::setToolbar(const Views& items)
{
    for (const View& item : items)
        m_toolbar.add(item);
}

void Page::setBody(View body)
{
    stack().append(body.fillHeight().widget());
}

View ToolPage(int maxWidth, const Views& content)
{
    // The column fills the width up to maxWidth; in a wider window it is centred.
    const View column = Column{content}.spacing(16).padding(24).fillWidth().maxWidth(maxWidth);
    return ScrollView{column.aligned(Align::center), Qt::ScrollBarAlwaysOff};
}

} // namespace pelorin
