#pragma once

#include "kit/Canvas.h"
#include "kit/Stacks.h"
#include "kit/Text.h"

namespace pelorin {

// What a page shows until its first results have come.
inline View PageProgress(const QString& label)
{
    const View indicator =
        Column{Spinner(28), Text{label, Font::body, Tint::secondary}}.spacing(12).align(Align::center);
    return Overlay{indicator}.fillWidth().minHeight(300);
}

} // namespace pelorin
