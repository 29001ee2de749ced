#pragma once

#include "core/SharedSuite.h"

namespace pelorin {

// Where a sampler gets its values.
struct SampleSource {
    static SampleSource standard() { return {.isDemo = isDemoMode()}; }

    // The folder that holds "proc" and "sys"; empty for this machine's own.
    QString root;
    bool isDemo = false;
};

} // namespace pelorin
