#pragma once

#include "core/MapProjection.h"
#include "platform/Run.h"
#include "platform/Task.h"

namespace pelorin {

// The tile's PNG picture: from the disk for a week after it was fetched, and for longer while the server does not
// answer. Empty when there is none.
Task<QByteArray> loadMapTile(MapTile, RunToken = {});

} // namespace pelorin
