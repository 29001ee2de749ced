/*
 * Mixes colours in a perceptual space and moves them toward black or white until text is legible.
 * Text, fills and badges have their light and dark forms handled apart, through one stepwise
 * search that tests the contrast before each further mix. Tint::color() picks one of the two forms
 * by the current theme.
 */
#include "kit/Tint.h"

#include "kit/Theme.h"

#include <QHash>

#include <cmath>

namespace pelorin {

namespace {

using Triple = std::array<double, 3>;

Triple multiply(const std::array<Triple, 3>& matrix, const Triple& vector)
{
    Triple result;
    std::ranges::transform(matrix, result.begin(), [&](const Triple& row) {
        return row[0] * vector[0] + row[1] * vector[1] + row[2] * vector[2];
    });
    return result;
}

// Oklab is a linear map of these cone responses, so mixing them is mixing in Oklab.
Triple toCones(QRgb color)
{
    Triple linear{qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0};
    for (double& channel : linear)
        channel = std::pow(channel, 2.2);
    Triple cones = multiply({{{0.4122, 0.5363, 0.0515}, {0.2119, 0.6807, 0.1074}, {0.0883, 0.2817, 0.6300}}}, linear);
    for (double& cone : cones)
        cone = std::cbrt(cone);
    return cones;
}

QRgb mix(QRgb from, QRgb to, double fraction)
{
    Triple cones;
    // Cubing undoes the cube root of toCones, so the second matrix gets linear responses again.
    std::ranges::transform(toCones(from), toCones(to), cones.begin(),
                           [=](double start, double end) { return std::pow(std::lerp(start, end, fraction), 3); });
    const Triple linear =
        multiply({{{4.0767, -3.3077, 0.2310}, {-1.2684, 2.6097, -0.3413}, {-0.0042, -0.7034, 1.7076}}}, cones);
    // Mixed values can fall slightly outside 0 to 1, and pow of a negative base would give NaN
    // here, so clamping comes first.
    const auto byte = [](double channel) { return qRound(255 * std::pow(std::clamp(channel, 0.0, 1.0), 1 / 2.2)); };
    return qRgba(byte(linear[0]), byte(linear[1]), byte(linear[2]),
                 qRound(std::lerp(qAlpha(from), qAlpha(to), fraction)));
}

double luminance(QRgb color)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
}

} // namespace

QRgb composed(QRgb color, QRgb ground)
{
    // The result is opaque and the ground's own alpha is ignored. Black at alpha 128 over white
    // gives 255 * 127 / 255 = 127 per channel.
    const double alpha = qAlpha(color) / 255.0;
    const auto channel = [=](int top, int bottom) { return qRound(top * alpha + bottom * (1 - alpha)); };
    return qRgb(channel(qRed(color), qRed(ground)), channel(qGreen(color), qGreen(ground)),
                channel(qBlue(color), qBlue(ground)));
}

double contrast(QRgb color, QRgb ground)
{
    const double one = luminance(composed(color, ground));
    const double other = luminance(ground);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

namespace {

constexpr double leastTextContrast = 4.5;

// The colour moved in small steps toward black or white until it is legible, keeping its transparency.
template <typename Legible>
QRgb movedUntil(QRgb color, QRgb toward, Legible legible)
{
    QRgb result = color;
    // Each step mixes from the original colour, so rounding does not add up. A legible colour
    // comes back unchanged, and the last mix is returned when no step passes.
    for (double fraction = 0.02; !legible(result) && fraction < 1; fraction += 0.02)
        result = mix(color, (toward & RGB_MASK) | (color & ~RGB_MASK), fraction);
    return result;
}

QRgb legibleInk(QRgb ink, QRgb ground, QRgb otherGround, QRgb toward)
{
    // The search runs on the opaque colour and the alpha is put back at the end; otherwise the
    // ground shining through would drive a dimmed ink further.
    const QRgb opaque = ink | ~RGB_MASK;
    // An ink on the far side of the ground is for a fill of its own, as white is on a badge.
    if ((luminance(opaque) > luminance(ground)) == (luminance(toward) < luminance(ground)))
        return ink;
    const QRgb legible = movedUntil(opaque, toward, [=](QRgb color) {
        return contrast(color, ground) >= leastTextContrast && contrast(color, otherGround) >= leastTextContrast;
    });
    return (legible & RGB_MASK) | (ink & ~RGB_MASK);
}

QRgb darkened(QRgb fill, QRgb text)
{
    return movedUntil(fill, 0xFF000000, [=](QRgb color) { return contrast(text, color) >= leastTextContrast; });
}

// One appearance of a badge, whose fill lies on one of two grounds and whose ink moves toward black or white.
std::pair<QRgb, QRgb> badgeColours(QRgb ink, QRgb fill, QRgb ground, QRgb otherGround, QRgb toward)
{
    // A fill with transparency takes the second way even under lighter ink, since its seen colour
    // depends on the ground: it is composed over both grounds and only the ink moves.
    if (qAlpha(fill) == 255 && luminance(ink | ~RGB_MASK) > luminance(fill))
        return {ink, darkened(fill, ink)};
    return {legibleInk(ink, composed(fill, ground), composed(fill, otherGround), toward), fill};
}

} // namespace

Tint legibleFill(Tint fill, Tint text)
{
    return {darkened(fill.light, text.light), darkened(fill.dark, text.dark)};
}

BadgeColours legibleBadge(Tint ink, Tint fill)
{
    // The first ground decides in legibleInk on which side an ink lies. It is the darker one here
    // (0xF4F5F8 against white) and the lighter one in the dark call below (0x23262D against
    // 0x17191E).
    const auto [lightInk, lightFill] =
        badgeColours(ink.light, fill.light, Tint::ground.light, Tint::card.light, 0xFF000000);
    const auto [darkInk, darkFill] = badgeColours(ink.dark, fill.dark, Tint::card.dark, Tint::ground.dark, 0xFFFFFFFF);
    return {{lightInk, darkInk}, {lightFill, darkFill}};
}

Tint legibleText(Tint ink)
{
    static QHash<quint64, Tint> made;
    // The two forms take 32 bits each, so tints share a key only when equal. The cast must come
    // before the shift, as QRgb itself has just 32 bits.
    const quint64 key = quint64(ink.light) << 32 | ink.dark;
    if (const auto known = made.constFind(key); known != made.constEnd())
        return *known;
    return made[key] = {legibleInk(ink.light, Tint::ground.light, Tint::card.light, 0xFF000000),
                        legibleInk(ink.dark, Tint::card.dark, Tint::ground.dark, 0xFFFFFFFF)};
}

QColor Tint::color() const
{
    return QColor::fromRgba(Theme::isDark() ? dark : light);
}

Tint Tint::opacity(double factor) const
{
    // The factor scales the present alpha and must lie in 0 to 1 to fit the byte: 0.16 of 255
    // gives round(40.8) = 41.
    const auto faded = [=](QRgb color) { return (color & RGB_MASK) | QRgb(qRound(qAlpha(color) * factor)) << 24; };
    return {faded(light), faded(dark)};
}

Tint Tint::mixed(Tint other, double fraction) const
{
    return {mix(light, other.light, fraction), mix(dark, other.dark, fraction)};
}

} // namespace pelorin
