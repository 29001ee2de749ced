#pragma once

#include "platform/Clock.h"
#include "platform/Completion.h"

#include <deque>

namespace pelorin {

// Lets a crowd of checks begin a few at a time, so that they neither flood a server nor measure each other. A check
// gives up its place when it ends or after a moment, so those that hang hold nobody up.
class Pacer {
public:
    // How many checks may begin together.
    static constexpr int places = 6;

    static Pacer& shared();

    // The token goes stale when the check has ended.
    Task<> waitForTurn(RunToken);

private:
    Task<> holdPlace(RunToken);

    int m_freePlaces = places;
    std::deque<Completion<bool>> m_waiting;
};

} // namespace pelorin
