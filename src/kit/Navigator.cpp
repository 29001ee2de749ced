/*
 * Holds the one shared Navigator and passes openTool() to the handler set in it; with none set,
 * the call does nothing.
 */
#include "kit/Navigator.h"

namespace pelorin {

Navigator& Navigator::shared()
{
    static Navigator navigator;
    return navigator;
}

void openTool(MacTool tool, std::optional<QString> query)
{
    if (const auto& open = Navigator::shared().openTool)
        open(tool, std::move(query));
}

} // namespace pelorin
