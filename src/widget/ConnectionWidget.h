/*
 * Names the widget's sizes and rendering modes and holds the fixed facts about it: its kind, its
 * texts, the URL a click opens and a table of sizes. The window, its menu and the stored size
 * setting all go by this table.
 */
#pragma once

#include <QSize>

#include <array>

namespace pelorin {

enum class WidgetFamily { small, medium, large };
enum class WidgetRenderingMode { fullColor, accented };

// What the widget declares to its host.
namespace ConnectionWidget {

struct Family {
    WidgetFamily family;
    // Stored as the "family" setting and compared with it exactly, so changing it orphans sizes
    // already saved.
    const char* rawValue;
    const char* title;
    QSize size;
};

inline constexpr char kind[] = "PelorinConnection";
inline constexpr char displayName[] = "Your Connection";
inline constexpr char description[] = "Your public IP address, location and provider.";
inline constexpr char widgetURL[] = "pelorin://overview";
// Keep the order of WidgetFamily: the fallback to medium uses the enum value as an index here.
inline constexpr std::array supportedFamilies{
    Family{WidgetFamily::small, "small", "Small", {170, 170}},
    Family{WidgetFamily::medium, "medium", "Medium", {364, 170}},
    Family{WidgetFamily::large, "large", "Large", {364, 382}},
};

} // namespace ConnectionWidget

} // namespace pelorin
