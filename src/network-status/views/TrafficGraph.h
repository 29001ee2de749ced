#pragma once

#include "kit/View.h"
#include "network-status/NetworkMonitor.h"

namespace pelorin {

inline constexpr Tint uploadTint = Tint::fixed(0xFFFF453B);
inline constexpr Tint downloadTint = Tint::fixed(0xFF3399FF);

// Upload above a centre line and download below it, each to its own scale. It takes the free width: give it a height.
View TrafficGraph(Value<QList<TrafficSample>> samples, int capacity = NetworkMonitor::historyCapacity,
                  Tint upColor = uploadTint, Tint downColor = downloadTint);

enum class TrafficDirection { up, down };

QPolygonF trafficPoints(const QList<TrafficSample>&, TrafficDirection, int capacity, QSizeF);

} // namespace pelorin
