/*
 * Works from its arguments and the country table alone; the caller supplies the server time.
 */
#include "features/family/country/country_rules.h"

#include "data/country_tables.h"
#include "protocol/messages/family_country/p_faction_info.h"

namespace country {

namespace {
constexpr long long kFlagHour = 3600;
}  // namespace

float treasureBonus(const proto::p_faction_info& country, long long serverTime, const data::XCountryXml& table) {
    const auto* step = table.getDataByBaozang(country.m_baozang_level);
    float bonus = step ? step->add : 0.0f;
    // With a flag time of 1000 the deduction applies up to and including 4600; without a treasure
    // step the result is then 0 less the deduction.
    if (serverTime <= static_cast<long long>(country.m_qizi_time) + kFlagHour) bonus -= table.qizisub;
    return bonus;
}

bool countryOpen(int openCount, int faction) {
    if (faction < 1 || faction > kCountries) return false;
    if (openCount == 1) return faction == 1;
    if (openCount == 2) return faction != 2;
    return true;
}

std::array<int, 2> otherCountries(int own) {
    switch (own) {
        case 1:
            return {3, 2};
        case 2:
            return {1, 3};
        case 3:
            return {2, 1};
        default:
            return {0, 0};
    }
}

bool helpCallAllowed(long long lastCall, long long serverTime) {
    // The bound is inclusive: after a call at 1000 the next one passes at 1600.
    return serverTime - lastCall >= kHelpPause;
}

}  // namespace country
