/*
 * Describes a text style as a small constexpr value, which font() turns into a QFont. A modifier
 * returns a changed copy and leaves its source alone, so calls chain from a named style, as in
 * Font::body.semibold().monospaced().
 */
#pragma once

#include <QFont>

namespace pelorin {

// The type scale, in points. Digits always have one width.
struct Font {
    double size = 13;
    QFont::Weight weight = QFont::Normal;
    bool isMonospaced = false;
    // Zero leaves the spacing of the typeface alone, since font() sets it only for other values.
    double letterSpacing = 0;
    bool isStruckOut = false;

    // The modifiers fill the fields by position. A new field has to be passed on in each of them,
    // or the copy would fall back to its default.
    constexpr Font medium() const { return {size, QFont::Medium, isMonospaced, letterSpacing, isStruckOut}; }
    constexpr Font semibold() const { return {size, QFont::DemiBold, isMonospaced, letterSpacing, isStruckOut}; }
    constexpr Font bold() const { return {size, QFont::Bold, isMonospaced, letterSpacing, isStruckOut}; }
    constexpr Font monospaced() const { return {size, weight, true, letterSpacing, isStruckOut}; }
    constexpr Font tracking(double points) const { return {size, weight, isMonospaced, points, isStruckOut}; }
    constexpr Font struckOut() const { return {size, weight, isMonospaced, letterSpacing, true}; }

    QFont font() const;
    bool operator==(const Font&) const = default;

    // Font is still incomplete here, so these can only be declared; the constexpr definitions
    // follow the struct.
    static const Font largeTitle, title, title2, title3, headline, body, callout, subheadline, caption, caption2;
};

inline constexpr Font Font::largeTitle{26};
inline constexpr Font Font::title{22};
inline constexpr Font Font::title2{17};
inline constexpr Font Font::title3{15};
inline constexpr Font Font::headline{13, QFont::DemiBold};
inline constexpr Font Font::body{13};
inline constexpr Font Font::callout{12};
inline constexpr Font Font::subheadline{12};
inline constexpr Font Font::caption{11};
inline constexpr Font Font::caption2{10};

} // namespace pelorin
