#pragma once

#include <string>

#include "journeys/journey_fixture.h"

// The road from wherever the shell stands into play, one tap at a time: the OK of a box, the story's skip, role
// creation, the login (with the account that played last typed over whatever the boxes hold), quick registration
// and the server panel's enter.

namespace mirewood_test {

class RoadIntoPlay {
public:
    explicit RoadIntoPlay(JourneyFixture& journey) : _journey(journey) {}

    /// Taps the next button on the road when one shows; returns its picture, or null when none shows.
    const char* step();
    /// Walks the road from the login scene's first panel (quick registration) until play; false when play does
    /// not come within `maxSteps` frames or steps.
    bool walk(int maxSteps = 400);
    /// Notes the account that is playing now, for the next login.
    void remember();

private:
    JourneyFixture& _journey;
    std::string _account;
    std::string _password;
};

bool inPlay();

}  // namespace mirewood_test
