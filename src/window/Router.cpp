#include "window/Router.h"

namespace pelorin {

Page* makePage(MacTool tool, [[maybe_unused]] const std::optional<QString>& query)
{
    switch (tool) {
    case MacTool::overview: return new Page(tool);

    case MacTool::network: return new Page(tool);

    case MacTool::ip: return new Page(tool);

    case MacTool::domain: return new Page(tool);

    case MacTool::whois: return new Page(tool);

    case MacTool::dns: return new Page(tool);

    case MacTool::lan: return new Page(tool);

    case MacTool::device: return new Page(tool);

    case MacTool::location: return new Page(tool);

    case MacTool::security: return new Page(tool);

    case MacTool::ping: return new Page(tool);

    case MacTool::trace: return new Page(tool);

    case MacTool::ports: return new Page(tool);

    case MacTool::speed: return new Page(tool);

    case MacTool::subnet: return new Page(tool);

    case MacTool::socket: return new Page(tool);

    case MacTool::monitor: return new Page(tool);
    }
    Q_UNREACHABLE();
}

} // namespace pelorin
