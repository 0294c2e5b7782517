/*
 * Holds the server's latest country record and answers questions about it by scanning its short
 * lists. A full record replaces the old one and gives jobs and followers to the officers who are
 * on the map; a cabinet change then edits one country in place and touches just those who joined
 * or left. Effects on the map go through the installed world, or through a do-nothing one while
 * none is set. The own country and role are looked up in the role cache at each question, so the
 * answers follow it.
 */
#include "features/family/country/country_cache.h"

#include <algorithm>
#include <limits>

#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/family_country/p_faction_info.h"
#include "ui/text_format.h"

namespace {

constexpr int kTextKingBase = 11005309;
constexpr int kTextJobBase = 11005311;
/// The most countries kept: the game has three; a longer list from the server is cut, so that its officers can't
/// set jobs and followers on the map a hundred thousand times.
constexpr std::size_t kMostCountries = 8;

// Uses the base class's empty methods, so the code below can call world() without a null check.
XCountryWorld g_noWorld;

// Compares role ids only; the job an officer holds plays no part.
bool listed(const std::vector<proto::p_cabinet_info>& cabinet, std::int32_t roleId) {
    return std::any_of(cabinet.begin(), cabinet.end(),
                       [&](const auto& officer) { return officer.m_role_id == roleId; });
}

}  // namespace

XCountryCache* XCountryCache::Instance() {
    static XCountryCache cache;
    return &cache;
}

XCountryCache::~XCountryCache() = default;

void XCountryCache::setWorld(XCountryWorld* world) {
    _world = world;
}

XCountryWorld& XCountryCache::world() const {
    return _world ? *_world : g_noWorld;
}

void XCountryCache::recv_faction_info(const boost::intrusive_ptr<proto::m_faction_info_toc>& message) {
    if (!message) return;
    // The pointer is shared, not the contents copied, so the cut on the next line also shortens
    // the list for whoever else holds this message.
    _record = message;
    if (_record->m_factions.size() > kMostCountries) _record->m_factions.resize(kMostCountries);
    auto& map = world();
    const std::int32_t own = map.ownCharacterId();
    const auto others = map.otherCharacterIds();
    for (const auto& country : _record->m_factions) {
        for (const auto& officer : country.m_cabinet) {
            // An own id of 0 means there is no own character yet; without the test, an officer
            // entry with id 0 would match it.
            const bool onMap = (own != 0 && officer.m_role_id == own) ||
                               std::find(others.begin(), others.end(), officer.m_role_id) != others.end();
            if (!onMap) continue;
            map.setOfficerJob(officer.m_role_id, officer.m_job);
            map.createFollowers(officer.m_role_id, officer.m_job);
        }
    }
}

void XCountryCache::recv_faction_cabinet_change(const proto::m_faction_cabinet_change_toc& message) {
    if (!_record) return;
    auto& countries = _record->m_factions;
    const auto country = std::find_if(countries.begin(), countries.end(),
                                      [&](const auto& held) { return held.m_faction_id == message.m_faction_id; });
    if (country == countries.end()) return;

    auto& map = world();
    // This is a reference into the record, so the new cabinet may be stored only after both loops
    // have compared against the old one. With old officers {A, B} and new {B, C}, the first loop
    // clears A, the second sets up C, and B is passed over by both.
    const auto& oldCabinet = country->m_cabinet;
    const auto& newCabinet = message.m_cabinet;
    for (const auto& officer : oldCabinet) {
        if (listed(newCabinet, officer.m_role_id)) continue;
        map.removeFollowers(officer.m_role_id);
        map.setOfficerJob(officer.m_role_id, 0);
    }
    for (const auto& officer : newCabinet) {
        if (listed(oldCabinet, officer.m_role_id)) continue;
        map.createFollowers(officer.m_role_id, officer.m_job);
        map.setOfficerJob(officer.m_role_id, officer.m_job);
    }
    country->m_cabinet = newCabinet;
}

// The pointer leads into the held record: it must not be kept past clearData or the next full
// record.
const proto::p_faction_info* XCountryCache::ownCountry() const {
    if (!_record) return nullptr;
    const int own = XRoleCache::Instance()->_role.m_base.m_faction_id;
    const auto& countries = _record->m_factions;
    const auto found =
        std::find_if(countries.begin(), countries.end(), [&](const auto& held) { return held.m_faction_id == own; });
    return found == countries.end() ? nullptr : &*found;
}

std::string XCountryCache::getJobString(int job) const {
    if (job == kFactionKing) {
        const int own = XRoleCache::Instance()->_role.m_base.m_faction_id;
        return features::gameServices().text(textIdAt(kTextKingBase, own).value);
    }
    // The job comes from the server: a value that would leave the range of text ids names no text.
    const long long id = static_cast<long long>(kTextJobBase) + job;
    if (id < 0 || id > std::numeric_limits<int>::max()) return {};
    return features::gameServices().text(static_cast<int>(id));
}

std::string XCountryCache::getKingName() const {
    const auto* country = ownCountry();
    if (!country) return {};
    for (const auto& officer : country->m_cabinet) {
        if (officer.m_job == kFactionKing) return officer.m_role_name;
    }
    return {};
}

// 0 also comes back while no record is held, so it does not prove that the role has no job.
int XCountryCache::getMyJob() const {
    const auto* country = ownCountry();
    if (!country) return 0;
    const std::int32_t own = XRoleCache::Instance()->_role.m_base.m_role_id;
    for (const auto& officer : country->m_cabinet) {
        if (officer.m_role_id == own) return officer.m_job;
    }
    return 0;
}
