// The screen functions of the country: each screen is made, given what it shows and opened the way its callers
// expect.

#include "features/family/country/country_panel.h"
#include "features/family/country/country_select.h"
#include "features/family/country/pk_mode.h"
#include "game/navigation.h"

namespace nav {

void openCountry(int page, int subIndex) {
    if (auto* panel = country::XCountry::create()) {
        panel->setPage(page, subIndex);
        panel->push();
    }
}

void openCountrySelect(int type) {
    if (auto* select = country::XCountrySelect::create()) {
        select->setType(type);
        select->push();
    }
}

void openPkMode() {
    if (auto* mode = country::XPkMode::create()) mode->show();
}

}  // namespace nav
