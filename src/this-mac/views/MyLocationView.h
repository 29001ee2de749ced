/*
 * Declares the location page, which shows one of four states, worked out from its model by state()
 * and built by stateView().
 */
#pragma once

#include "kit/Page.h"
#include "this-mac/MacLocationModel.h"

namespace pelorin {

class MyLocationView : public Page {
public:
    explicit MyLocationView(Clock& = Clock::system(), Geocoder& = Geocoder::shared());

private:
    enum class State { located, failed, loading, idle };

    State state() const;
    View stateView(State);
    View located();
    View failure();
    View invitation();

    MacLocationModel model;
};

} // namespace pelorin
