#pragma once

#include <array>

#include "protocol/messages/family_country/p_faction_info.h"

// The rules of the country screens, apart from the screens: the country's treasure bonus, which countries the
// choice dialog lets a role take, the order of the other countries on the treasure page and the pause between
// help calls.

namespace data {
class XCountryXml;
}

namespace country {

inline constexpr int kCountries = 3;

/// The treasure bonus of a country: the "add" of the treasure step that holds its treasure level (0 without one),
/// less "qizisub" while the server time is at most an hour past the country's flag time.
float treasureBonus(const proto::p_faction_info& country, long long serverTime, const data::XCountryXml& table);

/// Whether the choice dialog offers a country: "open_count" 1 opens country 1 alone, 2 also country 3, any other
/// count all three (countries open in the order 1, 3, 2).
bool countryOpen(int openCount, int faction);

/// The two other countries, in the treasure page's order: the one before the own country in the cycle 1, 3, 2,
/// then the one after it.
std::array<int, 2> otherCountries(int own);

/// Seconds of server time between two help calls.
inline constexpr long long kHelpPause = 600;
/// Whether a help call may go out now, after the last one (0: none yet).
bool helpCallAllowed(long long lastCall, long long serverTime);

}  // namespace country
