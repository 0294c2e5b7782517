#pragma once

#include <string>
#include <vector>

#include "monkey/monkey.h"
#include "support/driver.h"

// The monkey's way deeper into the game: in play it opens a screen as a player does (a button of the HUD, an entry
// of the main menu behind the role head, a button of the role head, a command link over the bare HUD), waits a
// little for its answer and taps about inside what is in front.

namespace mirewood_test {

class ScreenActs {
public:
    ScreenActs(Driver& driver, Monkey& monkey);

    /// One way in and a few taps inside; returns what it did.
    std::string act();

private:
    std::string wayIn();
    std::string mainMenuEntry();
    std::string roleHeadButton();
    std::string commandLink();
    void tapInside(int taps);

    Driver& _driver;
    Monkey& _monkey;
    std::vector<std::string> _links;
};

}  // namespace mirewood_test
