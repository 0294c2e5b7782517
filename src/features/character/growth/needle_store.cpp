/*
 * Holds the role's needles, grid cells and xinfa records in one store that the screens share. The
 * login message replaces needles and grid as a whole, and later updates are merged in by id or
 * position. Whether a needle is worn isn't stored with it but follows from its id standing in a
 * grid cell. Lookups return copies, so a screen has to ask again after a change.
 */
#include "features/character/growth/needle_store.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/services/game_services.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace {

// The bag panel: newly gained needles fly into it only while it is open.
constexpr int kBagPanelTag = 12001;

// Searches from the back, so the latest of several matches wins, and gives null when there is
// none. The pointer leads into the list itself and is good only until the list changes; the
// callers here copy from it at once.
template <class List, class Pred>
auto lastMatch(const List& list, Pred pred) {
    const auto found = std::find_if(list.rbegin(), list.rend(), pred);
    return found == list.rend() ? nullptr : &*found;
}

}  // namespace

XRoleBoostData* XRoleBoostData::Instance() {
    static XRoleBoostData store;
    return &store;
}

XRoleBoostData::~XRoleBoostData() = default;

// Null is allowed and turns the notifications off; the places that use _events check it first.
void XRoleBoostData::setEvents(XRoleBoostEvents* events) {
    _events = events;
}

void XRoleBoostData::showHelp(int topic) const {
    if (_events) _events->showHelp(topic);
}

// The order of the cells matters: setGridCell takes the entry at index 0 as position 1, and so on.
void XRoleBoostData::SetJzData(const proto::m_login_role_toc& message) {
    _needles = message.m_jinzhen_infos;
    _grids = message.m_jinzhen_grids;
}

// Overwrites needles already held and appends new ones, which are also collected as goods for the
// event. Removals come last, so an id in both lists ends up removed.
void XRoleBoostData::UpdateJzData(const std::vector<proto::p_jinzhen_info>& changed,
                                  std::vector<std::int32_t> removed) {
    std::vector<proto::p_goods> gained;
    for (const auto& needle : changed) {
        // Searches the live list, so a new id that occurs twice in one update is added once and
        // then overwritten.
        const auto known = std::find_if(_needles.begin(), _needles.end(),
                                        [&](const auto& held) { return held.m_jinzhen_id == needle.m_jinzhen_id; });
        if (known != _needles.end()) {
            *known = needle;
            continue;
        }
        _needles.push_back(needle);
        proto::p_goods goods;
        goods.m_id = needle.m_jinzhen_id;
        goods.m_type_id = needle.m_type_id;
        goods.m_display_name = needle.m_name;
        // A needle whose type the item table lacks flies in with quality 0, the plainest frame.
        if (const auto* item = data::XItemXml::Instance()->getData(needle.m_type_id)) {
            goods.m_quality = item->quality;
            goods.m_sub_quality = item->sub_quality;
        } else {
            goods.m_quality = 0;
            goods.m_sub_quality = 0;
        }
        goods.m_level = needle.m_level;
        goods.m_amount = 1;
        gained.push_back(goods);
    }
    for (const auto id : removed) {
        const auto found =
            std::find_if(_needles.begin(), _needles.end(), [&](const auto& held) { return held.m_jinzhen_id == id; });
        // An id that isn't held is passed over.
        if (found != _needles.end()) _needles.erase(found);
    }
    // Sent after the lists are up to date, so a receiver that reads the store sees the new state.
    if (!gained.empty() && _events && features::gameServices().isPanelOpen(kBagPanelTag)) {
        _events->showGainedGoods(gained);
    }
}

// Replaces an existing cell and never extends the grid. With 8 cells, position 3 writes index 2,
// while 0 and 9 return false and change nothing.
bool XRoleBoostData::setGridCell(const proto::p_jinzhen_grid& cell) {
    if (cell.m_grid_pos < 1 || static_cast<std::size_t>(cell.m_grid_pos) > _grids.size()) return false;
    _grids[static_cast<std::size_t>(cell.m_grid_pos) - 1] = cell;
    return true;
}

void XRoleBoostData::updateXinfa(const proto::p_xin_fa_info& info) {
    bool found = false;
    for (auto& held : _xinfaInfos) {
        if (held.m_xin_fa_id == info.m_xin_fa_id) {
            held = info;
            found = true;
        }
    }
    if (!found) _xinfaInfos.push_back(info);
}

// An unknown id gives a blank record instead of an error, so callers check the id of what they
// get.
proto::p_jinzhen_info XRoleBoostData::GetInfoData(std::int32_t id) const {
    const auto* needle = lastMatch(_needles, [&](const auto& held) { return held.m_jinzhen_id == id; });
    return needle ? *needle : proto::p_jinzhen_info{};
}

// Meant for real ids: an empty cell carries id 0, so asking for 0 is true as soon as one cell is
// empty.
bool XRoleBoostData::IsGroups(std::int32_t id) const {
    return std::any_of(_grids.begin(), _grids.end(), [&](const auto& cell) { return cell.m_jinzhen_id == id; });
}

std::vector<proto::p_jinzhen_info> XRoleBoostData::GetGroup() const {
    std::vector<proto::p_jinzhen_info> result;
    for (const auto& needle : _needles) {
        if (IsGroups(needle.m_jinzhen_id)) result.push_back(needle);
    }
    return result;
}

// The complement of GetGroup: together they hold every needle once, each in the store's order.
std::vector<proto::p_jinzhen_info> XRoleBoostData::GetNoGroup() const {
    std::vector<proto::p_jinzhen_info> result;
    for (const auto& needle : _needles) {
        if (!IsGroups(needle.m_jinzhen_id)) result.push_back(needle);
    }
    return result;
}

// Goes by the position written in the cell, not by its index as setGridCell does.
proto::p_jinzhen_grid XRoleBoostData::GetGridDataByPos(std::int32_t pos) const {
    const auto* cell = lastMatch(_grids, [&](const auto& held) { return held.m_grid_pos == pos; });
    return cell ? *cell : proto::p_jinzhen_grid{};
}

proto::p_jinzhen_grid XRoleBoostData::GetGridDataById(std::int32_t id) const {
    const auto* cell = lastMatch(_grids, [&](const auto& held) { return held.m_jinzhen_id == id; });
    return cell ? *cell : proto::p_jinzhen_grid{};
}
