#include "kit/Font.h"

namespace pelorin {

QFont Font::font() const
{
    QFont result(isMonospaced ? "DejaVu Sans Mono" : "Pelorin Sans");
    result.setStyleHint(isMonospaced ? QFont::Monospace : QFont::SansSerif, QFont::NoSubpixelAntialias);
    // The monospaced face looks larger than the text face of the same size.
    result.setPixelSize(std::max(1, qRound(isMonospaced ? size * 0.94 : size)));
    result.setWeight(weight);
    result.setStrikeOut(isStruckOut);
    if (letterSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    result.setHintingPreference(QFont::PreferVerticalHinting);
    return result;
}

} // namespace pelorin
