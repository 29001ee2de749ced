/*
 * Declares the painters that draw a map's place, as a dot or as a marker.
 */
#pragma once

#include "kit/MapView.h"

namespace pelorin {

void paintMapDot(QPainter&, QPointF place, double diameter);
void paintMapMarker(QPainter&, QPointF place, const MapMarker&);

} // namespace pelorin
