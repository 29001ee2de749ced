#pragma once

#include "core/MapProjection.h"
#include "kit/View.h"

namespace pelorin {

// A balloon with a symbol, above its title.
struct MapMarker {
    QString title;
    QString symbol;
    Tint tint = Tint::accent;
};

struct MapLook {
    enum class Interaction { none, panAndZoom, panAndZoomWithStepper };

    // The metres that the map shows at first, across its shorter side.
    double span = 60'000;
    double cornerRadius = 14;
    Interaction interaction = Interaction::panAndZoom;
    // Without a marker the place is a dot of this size.
    std::optional<MapMarker> marker;
    double pinDiameter = 14;
    // On a capsule in the top leading corner.
    QString chip;
};

// A map around one place; it returns to the place whenever that changes. It takes the free width: give it a height.
// Dragging and the arrow keys pan; the wheel, a double click, + and - zoom.
View MapView(Value<MapCoordinate>, const MapLook&);

// What a map says in place of tiles that could not be loaded.
QString mapFailureText(bool isOnline);

// A still picture, whose clicks go to whatever holds it.
View StaticMap(Value<MapCoordinate>, double span, double cornerRadius);

} // namespace pelorin
