#pragma once

#include "core/NetProbe.h"
#include "platform/WorkerPool.h"

namespace pelorin {

// NetProbe::resolve() off the main thread. Throws NetProbe::ProbeError.
inline Task<NetProbe::Target> resolveTarget(const QString& host)
{
    return WorkerPool::network().run([host] { return NetProbe::resolve(host); });
}

} // namespace pelorin
