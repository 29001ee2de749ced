#pragma once

#include <QColor>

namespace pelorin {

// A colour with a light and a dark form, chosen when it is painted.
struct Tint {
    QRgb light = 0;
    QRgb dark = 0;

    static constexpr Tint fixed(QRgb color) { return {color, color}; }

    QColor color() const;
    Tint opacity(double factor) const;
    // Moved toward the other colour, evenly to the eye.
    Tint mixed(Tint other, double fraction) const;

    bool operator==(const Tint&) const = default;

    static const Tint primary, secondary, tertiary, quaternary, accent, white, black, clear;
    static const Tint red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink, brown, gray;
    // The ground of windows, the sidebar, cards, controls and text fields, and the hairline around them.
    static const Tint ground, sidebar, card, control, field, hairline;
};

// The colour seen where a colour with some transparency is painted over an opaque one.
QRgb composed(QRgb color, QRgb ground);
// The contrast ratio of two colours as the accessibility guidelines define it, from 1 to 21. A transparent colour is
// taken as painted over the other.
double contrast(QRgb color, QRgb ground);
// The fill darkened just enough, in each appearance, for text in this colour to keep a contrast of 4.5 on it.
Tint legibleFill(Tint fill, Tint text);
// The colours of a badge: text lighter than an opaque fill keeps it and darkens the fill, as white does on red; other
// text, such as green on a pale green, is moved until it is legible where the fill lies on the ground or on a card.
struct BadgeColours {
    Tint ink;
    Tint fill;
};
BadgeColours legibleBadge(Tint ink, Tint fill);
// Text in a colour such as green, moved just enough toward black in the light appearance and toward white in the dark
// one to keep a contrast of 4.5 on the window's ground and on cards. Its transparency stays, as a dimmed text's does.
Tint legibleText(Tint ink);

inline constexpr Tint brandBlue = Tint::fixed(0xFF1F5FD1);

inline constexpr Tint Tint::primary{0xFF1B1E25, 0xFFECEEF2};
// Text in each grey keeps a contrast of 4.5 with every ground it is drawn on, such as the track of a segmented control.
inline constexpr Tint Tint::secondary{0xFF5F6572, 0xFFA0A6B2};
inline constexpr Tint Tint::tertiary{0xFF6A707C, 0xFF8A909C};
inline constexpr Tint Tint::quaternary{0x121B2540, 0x18FFFFFF};
inline constexpr Tint Tint::accent{0xFF1E69E3, 0xFF3F8AFF};
inline constexpr Tint Tint::white = fixed(0xFFFFFFFF);
inline constexpr Tint Tint::black = fixed(0xFF000000);
inline constexpr Tint Tint::clear{};

inline constexpr Tint Tint::red{0xFFE5393C, 0xFFFF5A56};
inline constexpr Tint Tint::orange{0xFFEB8108, 0xFFFFA030};
inline constexpr Tint Tint::yellow{0xFFDDAA00, 0xFFFFD23C};
inline constexpr Tint Tint::green{0xFF1FA650, 0xFF3ACB69};
inline constexpr Tint Tint::mint{0xFF00B8A9, 0xFF3FD9C9};
inline constexpr Tint Tint::teal{0xFF1E9FB5, 0xFF40C0D6};
inline constexpr Tint Tint::cyan{0xFF1FA3E0, 0xFF45BDF2};
inline constexpr Tint Tint::blue{0xFF1877F2, 0xFF3D93FF};
inline constexpr Tint Tint::indigo{0xFF5856D6, 0xFF7775F2};
inline constexpr Tint Tint::purple{0xFFA14BD8, 0xFFBC6BF0};
inline constexpr Tint Tint::pink{0xFFEE3266, 0xFFFF5482};
inline constexpr Tint Tint::brown{0xFF9C7A55, 0xFFB08E68};
inline constexpr Tint Tint::gray{0xFF858B96, 0xFF858B96};

inline constexpr Tint Tint::ground{0xFFF4F5F8, 0xFF17191E};
inline constexpr Tint Tint::sidebar{0xFFEAECF1, 0xFF1D2026};
inline constexpr Tint Tint::card{0xFFFFFFFF, 0xFF23262D};
inline constexpr Tint Tint::control{0xFFFFFFFF, 0xFF30343D};
inline constexpr Tint Tint::field{0xFFFFFFFF, 0xFF1B1D23};
inline constexpr Tint Tint::hairline{0x1C1B2540, 0x1AFFFFFF};

} // namespace pelorin
