#pragma once

#include <functional>
#include <string>

#include "journeys/journey_fixture.h"
#include "server/core/world.h"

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
    /// Changes the server's record of the first walk's new role while its opening story plays, before it logs in.
    void prepareRole(std::function<void(server::Role&)> change) { _prepare = std::move(change); }

private:
    JourneyFixture& _journey;
    std::string _account;
    std::string _password;
    std::function<void(server::Role&)> _prepare;
};

bool inPlay();

}  // namespace mirewood_test
