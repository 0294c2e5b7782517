/*
 * Keeps the player's own maids and grids and one other player's maids as the server last sent
 * them, and derives sorted lists, notices, texts and bonuses from them. Messages replace or patch
 * the lists, after which the notice flag in the role cache and the screens behind XMaidEvents are
 * told of changes. The suit and bonus queries combine the stored lists with the static tables, and
 * those for a single grid depend on _currentGridId being set first. Missing table records are
 * mostly handled by skipping the entry.
 */
#include "features/companions/maid_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/maid_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods_attr.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

namespace {

constexpr float kNoticePeriod = 60.0f;
/// The most maids a list holds: a player has one of each kind, and there are tens of kinds. The lists are sorted
/// by exchanges, whose time grows with the square of their length, so a longer one from the server is cut first.
constexpr std::size_t kMostMaids = 100;
constexpr int kGridCount = 6;
constexpr int kTextNoSuit = 11000525;
constexpr int kTextNoBandCrossed = 11002200;
// The attribute lines of a grid's bonus, in order.
constexpr int kBonusTypes[] = {1, 5, 7, 9, 11};

XMaidEvents g_noEvents;

// Whether every member of the suit stands on the grid, counted as the pairs of places and members that match.
bool suitComplete(const data::XMaidSuitData& suit, const proto::p_nvpu_grid& grid) {
    // Members 3, 4 and 5 with places holding 5, 3 and 4 give three matches, so the suit is
    // complete; with only 3 and 4 placed it isn't. A suit without members counts as complete. The
    // test relies on a maid standing on one place only.
    std::size_t matches = 0;
    for (const auto& place : grid.m_pos_list) {
        matches += static_cast<std::size_t>(std::count(suit.type_id.begin(), suit.type_id.end(), place.m_nvpu_id));
    }
    return matches == suit.type_id.size();
}

// A type without a line is ignored, so the lines passed in decide which bonuses are kept. The sum
// is cut to a whole number at each call: adding 2.7 twice to 10 gives 12 and then 14.
void addToLines(std::vector<proto::p_goods_attr>& lines, int type, float amount) {
    for (auto& line : lines) {
        if (line.m_attr_type == type)
            line.m_attr_value = static_cast<int>(static_cast<float>(line.m_attr_value) + amount);
    }
}

std::vector<proto::p_goods_attr> emptyBonus() {
    std::vector<proto::p_goods_attr> lines;
    for (const int type : kBonusTypes) {
        proto::p_goods_attr line;
        line.m_attr_type = type;
        lines.push_back(line);
    }
    return lines;
}

// The exchange sort of the maid lists: descending star, then descending level; a pair the table can't place
// stays as it is.
template <class Maid, class LevelOf>
void exchangeSort(std::vector<Maid>& maids, int Maid::*id, LevelOf levelOf) {
    const auto* table = data::XMaidXml::Instance();
    // Each round leaves the best remaining maid at i. As star/level pairs, 3/10, 5/1, 5/8 end up
    // as 5/8, 5/1, 3/10. Writing the test as i + 1 < size keeps an empty list from wrapping the
    // unsigned size.
    for (std::size_t i = 0; i + 1 < maids.size(); ++i) {
        for (std::size_t j = i + 1; j < maids.size(); ++j) {
            // Both records are looked up in the inner loop because a swap may have put a different
            // maid at i.
            const auto* first = table->getData(maids[i].*id);
            const auto* second = table->getData(maids[j].*id);
            if (!first || !second) continue;
            if (first->star < second->star || (first->star == second->star && levelOf(maids[i]) < levelOf(maids[j]))) {
                std::swap(maids[i], maids[j]);
            }
        }
    }
}

}  // namespace

bool sortMaidExp(const proto::p_nvpu_exp& a, const proto::p_nvpu_exp& b) {
    return a.m_type < b.m_type;
}

bool sortMaidXilian(const proto::p_fu_hun_attr& a, const proto::p_fu_hun_attr& b) {
    return a.m_slot < b.m_slot;
}

XMaidCache* XMaidCache::Instance() {
    static XMaidCache cache;
    return &cache;
}

// Only the pointer is kept, so the object must outlive its use here or be replaced. Passing null
// returns to the default g_noEvents.
void XMaidCache::setEvents(XMaidEvents* events) {
    _events = events;
}

XMaidEvents& XMaidCache::events() {
    return _events ? *_events : g_noEvents;
}

// A maid is due when the table knows it, its interactions are below the maximum and its waiting
// time is over; the exact moment already counts.
bool XMaidCache::interactionDue(const proto::p_nvpu_info& maid) const {
    const auto* record = data::XMaidXml::Instance()->getData(maid.m_nvpu_id);
    return record && maid.m_shenjiao_times < record->maxtimes &&
           data::tableContext().serverTime() >= static_cast<long long>(maid.m_next_shenjiao_time);
}

void XMaidCache::recv_nvpu_info(const proto::m_nvpu_info_toc& message) {
    _own = message;
    // The cut comes before the sort, so the entries that stay are the first ones in the server's
    // order, not the highest ranked.
    if (_own.m_nvpu_list.size() > kMostMaids) _own.m_nvpu_list.resize(kMostMaids);
    sortNvpuByLevelAndAttr();
    auto& role = *XRoleCache::Instance();
    role._tipMaid = false;
    _orderedMaidIds.clear();
    for (const auto& maid : _own.m_nvpu_list) {
        if (interactionDue(maid)) role._tipMaid = true;
        _orderedMaidIds.push_back(maid.m_nvpu_id);
    }
    (_events ? *_events : g_noEvents).refreshRoleHeadTips();
    // Owned maids already stand first in sorted order, and the rest of the table follows in its
    // own order. Owning 7 and 2 out of 1, 2, 3, 7 gives 7, 2, 1, 3.
    for (const auto& record : data::XMaidXml::Instance()->getAllList()) {
        const bool owned = std::any_of(_own.m_nvpu_list.begin(), _own.m_nvpu_list.end(),
                                       [&](const auto& maid) { return maid.m_nvpu_id == record.id; });
        if (!owned) _orderedMaidIds.push_back(record.id);
    }
}

void XMaidCache::recv_other_nvpu_info(const proto::m_nvpu_query_toc& message) {
    _other = message;
    if (_other.m_nvpu_list.size() > kMostMaids) _other.m_nvpu_list.resize(kMostMaids);
    sortOtherNvpuByLevelAndAttr();
}

// One reply can touch several maids. Their friendliness, next time and count are patched in place,
// and the list needs no new sort because it is ordered by star and level only. The notice flag
// isn't recomputed here; updateInfo does that in its next round.
void XMaidCache::recv_m_nvpu_akey_shenjiao_toc(const proto::m_nvpu_akey_shenjiao_toc& message) {
    const auto* table = data::XMaidFriendlyXml::Instance();
    const auto& mins = table->mins();
    const auto& maxes = table->maxes();
    // The shortest of the three tables sets the limit, so index i + 1 is valid in each of them.
    const std::size_t bands = std::min({table->all().size(), mins.size(), maxes.size()});
    std::vector<MaidFriendlyDesc> crossed;
    for (auto& maid : _own.m_nvpu_list) {
        for (const auto& touched : message.m_nvpu_list) {
            if (touched.m_nvpu_id != maid.m_nvpu_id) continue;
            for (std::size_t i = 0; i + 1 < bands; ++i) {
                // A border is crossed when the old value lies at or below one band's top and the
                // new value reaches the next band's bottom. With bands 0-10, 11-30 and 31-60,
                // going from 8 to 12 adds one entry, and going from 8 to 35 adds two.
                if (maid.m_friendly <= maxes[i] && touched.m_friendly >= mins[i + 1]) {
                    crossed.push_back({maid.m_nvpu_id, maid.m_friendly, touched.m_friendly});
                }
            }
            // The new value may be stored only after the loop above, which compares against the
            // old one.
            maid.m_friendly = touched.m_friendly;
            maid.m_next_shenjiao_time = touched.m_next_shenjiao_time;
            maid.m_shenjiao_times = sat::add(maid.m_shenjiao_times, 1);
        }
    }
    if (crossed.empty()) return features::toastText(kTextNoBandCrossed);
    (_events ? *_events : g_noEvents).showOnekeyResult(crossed);
}

void XMaidCache::send_m_nvpu_akey_shenjiao_tos() {
    features::sendMessage(proto::m_nvpu_akey_shenjiao_tos{});
}

// An interaction becomes due simply because time passes, without any message, so the flag is
// recomputed whenever the summed dt exceeds kNoticePeriod. The timer restarts from zero, dropping
// any overshoot.
void XMaidCache::updateInfo(float dt) {
    _timer += dt;
    if (_timer <= kNoticePeriod) return;
    _timer = 0.0f;
    auto& role = *XRoleCache::Instance();
    role._tipMaid = std::any_of(_own.m_nvpu_list.begin(), _own.m_nvpu_list.end(),
                                [&](const auto& maid) { return interactionDue(maid); });
    (_events ? *_events : g_noEvents).refreshRoleHeadTips();
}

// The other player's list and _orderedMaidIds are left alone; each is rebuilt when its own message
// arrives.
void XMaidCache::clearData() {
    _own.m_nvpu_list.clear();
    _own.m_grid_list.clear();
}

// The pointer leads into the cached list, so changes through it alter the cache. Don't keep it
// across a new info message or clearData, which replace, reorder or empty that list. An unknown id
// gives null.
proto::p_nvpu_info* XMaidCache::getMaidInfo(int maidId) {
    auto& list = _own.m_nvpu_list;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& maid) { return maid.m_nvpu_id == maidId; });
    return found == list.end() ? nullptr : &*found;
}

proto::p_friend_nvpu_info* XMaidCache::getOtherMaidInfo(int maidId) {
    auto& list = _other.m_nvpu_list;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& maid) { return maid.m_nvpu_id == maidId; });
    return found == list.end() ? nullptr : &*found;
}

int XMaidCache::getMyAllGridNum() const {
    const auto& role = *XRoleCache::Instance();
    int open = 0;
    for (int id = 1; id <= kGridCount; ++id) {
        const auto* grid = data::XMaidGridXml::Instance()->getData(id);
        // A grid counts as open only when both the role level and the VIP level reach its
        // requirements. The grids the server sent play no part.
        if (grid && grid->level <= role._role.m_attr.m_level && grid->vip <= role._vip.m_vip_level) ++open;
    }
    return open;
}

int XMaidCache::getMyAllGridMaidNum() const {
    int places = 0;
    for (const auto& grid : _own.m_grid_list) places += static_cast<int>(grid.m_pos_list.size());
    return places;
}

std::string XMaidCache::getFriendText(int friendliness) {
    // The table's name wins, and the built-in bands serve only when no table band fits. There, 45
    // falls to the band ending at 60, anything above 300 gets the last text, and a negative value
    // gives an empty string.
    if (const auto* band = data::XMaidFriendlyXml::Instance()->getDataByFriendly(friendliness)) return band->name;
    struct Band {
        int max;
        int text;
    };
    static constexpr Band kBands[] = {{0, 11000328},   {10, 11000329},  {30, 11000330},  {60, 11000331},
                                      {100, 11000332}, {150, 11000333}, {210, 11000334}, {300, 11000335}};
    if (friendliness < 0) return {};
    for (const auto& band : kBands) {
        if (friendliness <= band.max) return features::gameServices().text(band.text);
    }
    return features::gameServices().text(11000336);
}

std::string XMaidCache::getAttrType(int type) {
    switch (type) {
        case 1:
            return features::gameServices().text(11000101);
        case 5:
            return features::gameServices().text(11000099);
        case 7:
            return features::gameServices().text(11000100);
        case 9:
            return features::gameServices().text(11000102);
        case 11:
            return features::gameServices().text(11000103);
        case 13:
            return features::gameServices().text(11000104);
        case 15:
            return features::gameServices().text(11000105);
        case 17:
            return features::gameServices().text(11000106);
        case 19:
            return features::gameServices().text(11000107);
        default:
            return {};
    }
}

std::vector<std::string> XMaidCache::getSuitDescByID(int maidId) {
    std::vector<std::string> lines;
    const auto* maid = data::XMaidXml::Instance()->getData(maidId);
    if (!maid) return lines;
    for (const int suitId : maid->suit) {
        // Suits without a record are left out, so line positions may not match those in
        // maid->suit. getMySuitDescByID instead adds an empty line for them.
        if (const auto* suit = data::XMaidSuitXml::Instance()->GetMaidSuitData(suitId)) lines.push_back(suit->desc);
    }
    return lines;
}

const proto::p_nvpu_grid* XMaidCache::currentGrid() const {
    const auto& grids = _own.m_grid_list;
    const auto found =
        std::find_if(grids.begin(), grids.end(), [&](const auto& grid) { return grid.m_grid_id == _currentGridId; });
    return found == grids.end() ? nullptr : &*found;
}

std::vector<MaidAttrDesc> XMaidCache::getMySuitDescByID(int maidId) {
    std::vector<MaidAttrDesc> lines;
    const auto* maid = data::XMaidXml::Instance()->getData(maidId);
    if (!maid) return lines;
    const auto* grid = currentGrid();
    const auto* owned = getMaidInfo(maidId);
    // The level is missing when the player doesn't own the maid or its level has no record. The
    // line's text then stays empty, though its active mark is still worked out.
    const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr;
    for (const int suitId : maid->suit) {
        MaidAttrDesc line;
        if (const auto* suit = data::XMaidSuitXml::Instance()->GetMaidSuitData(suitId)) {
            line.active = grid && suitComplete(*suit, *grid);
            // The level's factor counts in ten-thousandths: an attr1 of 200 with an add of 15000
            // shows 300.
            if (level) line.text = suit->desc + std::to_string(static_cast<int>(suit->attr1 * level->add / 10000.0f));
        }
        lines.push_back(line);
    }
    return lines;
}

// The "no suit" line stays when there is no current grid or nobody stands at the position. Once a
// place matches, it is cleared, so a maid without suits or without a table record gives an empty
// list.
std::vector<MaidAttrDesc> XMaidCache::getMySuitDesc(int position) {
    std::vector<MaidAttrDesc> lines{{false, features::gameServices().text(kTextNoSuit), {}}};
    const auto* grid = currentGrid();
    if (!grid) return lines;
    for (const auto& place : grid->m_pos_list) {
        if (place.m_pos != position) continue;
        lines.clear();
        const auto* maid = data::XMaidXml::Instance()->getData(place.m_nvpu_id);
        if (!maid) continue;
        for (const int suitId : maid->suit) {
            MaidAttrDesc line;
            if (const auto* suit = data::XMaidSuitXml::Instance()->GetMaidSuitData(suitId)) {
                line = {suitComplete(*suit, *grid), suit->suitName, suit->desc};
            }
            lines.push_back(line);
        }
    }
    return lines;
}

void XMaidCache::addGridBonus(const proto::p_nvpu_grid& grid, std::vector<proto::p_goods_attr>& lines,
                              bool countSuits) {
    for (const auto& place : grid.m_pos_list) {
        const auto* maid = getMaidInfo(place.m_nvpu_id);
        if (!maid) continue;
        const auto* record = data::XMaidXml::Instance()->getData(maid->m_nvpu_id);
        const auto* band = data::XMaidFriendlyXml::Instance()->getDataByFriendly(maid->m_friendly);
        // Without a friendliness band the maid adds nothing at all, not even to its suits'
        // bonuses.
        if (!record || !band) continue;
        const auto* element = data::XMaidAttribXml::Instance()->getData(record->attrib);
        for (const auto& wash : maid->m_xilian_attrs) {
            const int type = wash.m_attr_type;
            // Each part is rounded up separately. A wash value of 5000 on a base of 333 gives
            // 166.5, so 167, and a fixed 10 makes x 177. A band add of 0.1 brings 18 and a
            // matching element add of 0.2 brings 36, for a total of 231. Both extras are taken
            // from x and don't build on each other.
            float x = std::ceil(static_cast<float>(wash.m_attr_value) *
                                static_cast<float>(record->getAttrByType(type)) / 10000.0f);
            if (const auto add = record->attr_add.find(type); add != record->attr_add.end()) {
                x += static_cast<float>(add->second);
            }
            const float p = std::ceil(x * band->add);
            const float q = element && element->addtype == type ? std::ceil(x * element->add) : 0.0f;
            addToLines(lines, type, (x + p) + q);
        }
        for (const int suitId : record->suit) {
            const auto* suit = data::XMaidSuitXml::Instance()->GetMaidSuitData(suitId);
            if (!suit || !suitComplete(*suit, grid)) continue;
            // A complete suit is met once for each placed maid that lists it, so it is counted,
            // and its bonus added at that maid's level, each time. The count comes before the
            // level lookup and doesn't depend on it.
            if (countSuits) ++_activeSuitCount;
            const auto* level = data::XMaidLevelXml::Instance()->getData(maid->m_level);
            if (!level) continue;
            addToLines(lines, suit->attr_type1, suit->attr1 * level->add / 10000.0f);
            addToLines(lines, suit->attr_type2, suit->attr2 * level->add / 10000.0f);
        }
    }
}

std::vector<proto::p_goods_attr> XMaidCache::getGridMaidAttrAdd() {
    auto lines = emptyBonus();
    // Passing false leaves _activeSuitCount as the last call over all grids set it.
    if (const auto* grid = currentGrid()) addGridBonus(*grid, lines, false);
    return lines;
}

std::vector<proto::p_goods_attr> XMaidCache::getAllGridMaidAttrAdd() {
    auto lines = emptyBonus();
    // addGridBonus only ever adds to the count, so without this reset repeated calls would pile
    // up.
    _activeSuitCount = 0;
    for (const auto& grid : _own.m_grid_list) addGridBonus(grid, lines, true);
    return lines;
}

void XMaidCache::sortNvpuAttr(proto::p_nvpu_info* maid) {
    // Accepting null lets a result of getMaidInfo be passed in untested.
    if (!maid) return;
    std::sort(maid->m_exps.begin(), maid->m_exps.end(), sortMaidExp);
    std::sort(maid->m_xilian_attrs.begin(), maid->m_xilian_attrs.end(), sortMaidXilian);
    std::sort(maid->m_xilian_new_attrs.begin(), maid->m_xilian_new_attrs.end(), sortMaidXilian);
}

void XMaidCache::sortNvpuByLevelAndAttr() {
    exchangeSort(_own.m_nvpu_list, &proto::p_nvpu_info::m_nvpu_id, [](const auto& maid) { return maid.m_level; });
    for (auto& maid : _own.m_nvpu_list) sortNvpuAttr(&maid);
}

void XMaidCache::sortOtherNvpuByLevelAndAttr() {
    // Only the order of the maids changes; unlike the own list, the entries' inner lists aren't
    // sorted.
    exchangeSort(_other.m_nvpu_list, &proto::p_friend_nvpu_info::m_nvpu_id,
                 [](const auto& maid) { return maid.m_level; });
}
