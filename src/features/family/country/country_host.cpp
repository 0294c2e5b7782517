/*
 * Keeps one replaceable host pointer that starts at a do-nothing default and is never null.
 */
#include "features/family/country/country_host.h"

namespace country {

namespace {
CountryHost g_default;
CountryHost* g_host = &g_default;
}  // namespace

CountryHost& countryHost() {
    return *g_host;
}

void setCountryHost(CountryHost* host) {
    g_host = host != nullptr ? host : &g_default;
}

}  // namespace country
