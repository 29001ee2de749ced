#pragma once

#include "kit/View.h"

class QSvgRenderer;

namespace pelorin {

// The flag of a flag emoji, or the globe symbol.
struct FlagBadge : View {
    FlagBadge(Value<QString> flag, int width);

    // The lower-case letters of the emoji's regional indicators.
    static QString isoCode(const QString& flag);
    // What the flag says, such as "Germany": the name of the country in English, else its code.
    static QString countryName(const QString& flag);
    static QSvgRenderer* image(const QString& flag);
    // The flag filling that many pixels, in colours that stay vivid when it is small. Null when there is no image.
    static QImage boostedImage(const QString& flag, double pixelWidth, double pixelHeight);
    static void draw(QPainter&, const QString& flag, const QRectF&, double cornerRadius);
};

} // namespace pelorin
