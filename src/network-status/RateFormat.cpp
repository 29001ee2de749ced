/*
 * Scales a rate by thousands and prints it with decimals chosen by prefix, size and style.
 */
#include "network-status/RateFormat.h"

#include "core/Strings.h"

namespace pelorin {

namespace {

struct Scaled {
    double value;
    QString prefix;
};

Scaled scaled(double value)
{
    size_t steps = 0;
    // Three steps at most: 2500000 takes two and becomes 2.5 with M, while 5e12 stops at 5000 with
    // G.
    for (; steps < 3 && value >= 1000; ++steps)
        value /= 1000;
    return {value, std::array{"", "K", "M", "G"}[steps]};
}

int rateDecimals(const Scaled& rate, RateStyle style)
{
    if (rate.prefix.isEmpty())
        return 0;
    if (style == RateStyle::compact)
        return rate.prefix != "K" && rate.value < 10 ? 1 : 0;
    return rate.value < 10 ? 2 : rate.value < 100 ? 1 : 0;
}

} // namespace

QString formatRate(double bytesPerSecond, RateStyle style)
{
    const Scaled rate = scaled(bytesPerSecond);
    return fixed(rate.value, rateDecimals(rate, style)) + ' ' + rate.prefix + "B/s";
}

} // namespace pelorin
