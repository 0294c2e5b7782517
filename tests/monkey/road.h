#pragma once

#include <string>

#include "journeys/journey_fixture.h"

// The road from wherever the shell stands into play, one tap at a time: the OK of a box, the story's skip, role
// creation, the login (with the account of the first walk typed over whatever the boxes hold), quick registration
// and the server panel's enter.

namespace mirewood_test {

class RoadIntoPlay {
public:
    explicit RoadIntoPlay(JourneyFixture& journey) : _journey(journey) {}

    /// Taps the next button on the road when one shows and waits a while for its answer; returns its picture, or
    /// null when none shows.
    const char* step();
    /// Walks the road until play: the first time from the login scene's first panel through quick registration,
    /// whose account later logins use; false when play does not come within `maxSteps` frames or steps.
    bool walk(int maxSteps = 400);

private:
    JourneyFixture& _journey;
    std::string _account;
    std::string _password;
};

bool inPlay();

}  // namespace mirewood_test
