/*
 * Translates each appearance mode to its text and back.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace pelorin {

enum class AppearanceMode { system, light, dark };

inline constexpr std::array allAppearanceModes{AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark};

inline QString rawValue(AppearanceMode mode)
{
    // The order must follow the enumerators.
    return std::array{"system", "light", "dark"}[size_t(mode)];
}

// The match is exact, including case: "dark" gives the mode, "Dark" or an empty text gives
// nothing.
inline std::optional<AppearanceMode> appearanceMode(const QString& text)
{
    for (const AppearanceMode mode : allAppearanceModes) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

} // namespace pelorin
