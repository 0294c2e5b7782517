/*
 * Holds the mission list sent by the server and derives from it the signs over npcs, automatic
 * walks, toasts, feature gates and mission texts. A full list replaces the stored one and rebuilds
 * each npc's mission table, an update message edits the stored list and places the changed records
 * again, and a listener message changes only counters. Both list paths meet in placeRecord(),
 * which decides where a record shows. Until the first list arrives _list is null, and the code
 * that reads it checks for that. The game world is reached through world(), which is usable even
 * when none has been set.
 */
#include "features/missions/mission_cache.h"

#include <algorithm>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/dungeon_tables.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/mission_welfare/p_mission_listener.h"
#include "protocol/messages/shared_records/p_role.h"

namespace {

constexpr int kTextGateLevel = 12000002;
constexpr int kTextGateRunning = 12000003;
constexpr int kTextGateHandIn = 12000004;
constexpr int kTextMainLine = 12000011;
constexpr int kTextBranch = 12000012;
constexpr int kTextGroupFirst = 12000013;
constexpr int kTextGroupFamily = 12000025;
constexpr int kTextGroupCounted = 12000026;
constexpr int kTextGroupCountry = 12000027;
constexpr int kTextStatusLowLevel = 12000017;
constexpr int kTextStatusAccept = 12000014;
constexpr int kTextStatusRunning = 12000015;
constexpr int kTextStatusHandIn = 12000016;
constexpr int kTextBonus = 11000732;
constexpr int kTextCollectDone = 17000050;
constexpr int kTextCounter = 17000051;
constexpr int kTextNpcLink = 17000052;
constexpr int kTextMonsterLink = 17000053;
constexpr int kTextCollectLink = 17000054;
constexpr int kTextMonsterPropLink = 17000055;
constexpr int kTextEnemyNpcLink = 17000056;

constexpr int kListenerKill = 1;
constexpr int kListenerMonsterProp = 2;
constexpr int kListenerGather = 4;

// Returned by the text builders when a table row or map is missing, so a caller gets a visible
// placeholder instead of an empty string.
const std::string kNoText = "~";
// The texts are command-link markup: a line break inside it is written as the two characters '\' and 'n'.
const std::string kMarkupBreak = "\\n";

const proto::p_role& role() {
    return XRoleCache::Instance()->_role;
}
int roleLevel() {
    return role().m_attr.m_level;
}
int roleCountry() {
    return role().m_base.m_faction_id;
}

data::XMissionData* missionData(int id) {
    return data::XMissionXml::Instance()->getData(id);
}

// Map 0 and an unknown map both give an empty name, which the link builders below treat as "no
// place to link to".
std::string mapName(int mapId) {
    if (mapId == 0) return {};
    const auto* map = data::XMapXml::Instance()->getMapData(mapId);
    return map ? map->name : std::string();
}

/// The n-th element of the listener's integer list (1-based), 0 when the list is shorter.
int param(const proto::p_mission_listener& listener, std::size_t n) {
    // The test for n >= 1 comes first because n is unsigned and n - 1 would wrap round for 0. With
    // the list {7, 40, 60}, n = 2 gives 40 and n = 5 gives 0.
    return n >= 1 && n <= listener.m_params.size() ? listener.m_params[n - 1] : 0;
}

// Overrides nothing, so the defaults of XMissionWorld answer for it. A pure virtual function added
// to that class would stop this one from compiling.
class NoWorld : public XMissionWorld {};

}  // namespace

int XMissionCache::curMissionNpcID = 0;

XMissionCache* XMissionCache::Instance() {
    static XMissionCache cache;
    return &cache;
}

// Passing null brings back the default world of world().
void XMissionCache::setWorld(XMissionWorld* world) {
    _world = world;
}

XMissionWorld& XMissionCache::world() const {
    static NoWorld none;
    return _world ? *_world : none;
}

// The message is shared, not copied: later updates erase, append and correct records inside it,
// and any other holder of the pointer sees those changes.
void XMissionCache::setMissionList(const boost::intrusive_ptr<proto::m_mission_list_toc>& list) {
    _list = list;
    updateMission();
}

// Gives a valid index into mission.statuses, or -1 when there are none. With three statuses a step
// of 5 is corrected to 2 in the record itself, while a step of -1 returns 0 and leaves the record
// as it is.
int XMissionCache::clampedStep(proto::p_mission_info& record, const data::XMissionData& mission) {
    if (mission.statuses.empty()) return -1;
    const int last = static_cast<int>(mission.statuses.size()) - 1;
    if (record.m_step > last) record.m_step = last;
    return std::max(record.m_step, 0);
}

// Decides whether a step may show on the current map. A role without a country, and any map whose
// kind is not 0, lets every step through; otherwise own-capital steps need the role's capital and
// enemy-country steps need any other map.
bool XMissionCache::countryAllows(int recvType) const {
    const int country = roleCountry();
    if (country == 0 || world().mapKind() != 0) return true;
    // An unknown country (or one beyond the table) has no capital: 0 never matches a map.
    const int capital = data::XCountryXml::Instance()->mainCityOf(country);
    const bool inCapital = capital != 0 && world().currentMapId() == capital;
    if (recvType == XMR_OwnCapital) return inCapital;
    if (recvType == XMR_EnemyCountry) return !inCapital;
    return true;
}

// One npc can hold several missions but shows one sign: the highest status wins, then the lowest
// type, and on a full tie the entry met first.
void XMissionCache::setNpcSign(XMissionNpc& npc) {
    const auto& table = npc.missionTable();
    if (table.empty()) return;
    const proto::p_mission_info* best = nullptr;
    for (const auto& [id, record] : table) {
        if (!best || record.m_status > best->m_status ||
            (record.m_status == best->m_status && record.m_type < best->m_type)) {
            best = &record;
        }
    }
    npc.showSign(best->m_status, best->m_type, best->m_min_level);
}

// The npc id of the current step chooses one of three ways. A positive id files the record with
// that npc, a negative one only marks the npc of the last step as running, and 0 means that no npc
// is involved, so the server is asked directly to move the mission on. A mission without steps
// also counts as 0. With update set, the tutorial and automatic walks may follow.
void XMissionCache::placeRecord(proto::p_mission_info& record, const data::XMissionData& mission, bool update) {
    const int step = clampedStep(record, mission);
    const int npcId = step < 0 ? 0 : mission.statuses[step].npc_id;
    if (step >= 0 && !countryAllows(mission.statuses[step].recv_type)) return;

    if (npcId > 0) {
        auto* npc = world().npc(npcId);
        if (!npc) return;
        if (!update) npc->showSign(XMS_None, 0, 0);
        // The table gets its own copy of the record. try_emplace keeps an entry already stored
        // under this id, so a changed record gets in only after the old one has been erased.
        npc->missionTable().try_emplace(record.m_id, record);
        setNpcSign(*npc);
        if (update) mainLineFollowUp(record, mission, npcId);
    } else if (npcId < 0) {
        auto* last = world().npc(mission.statuses.back().npc_id);
        // A running mark is the weakest of the three, so it must not cover an offer or a hand-in
        // that the npc already shows.
        if (last && last->signState() != XMS_Accept && last->signState() != XMS_HandIn) {
            last->showSign(XMS_Running, record.m_type, 0);
        }
    } else {
        proto::m_mission_do_tos request;
        request.m_mission_id = record.m_id;
        request.m_npc_id = 0;
        features::sendMessage(request);
    }
}

void XMissionCache::updateMission() {
    if (!_list) return;
    // All npcs are cleared before any record is placed. Clearing and placing in one pass would
    // wipe records that had already been filed with an npc visited later.
    for (int id : world().npcIds()) {
        if (auto* npc = world().npc(id)) {
            npc->missionTable().clear();
            npc->showSign(XMS_None, 0, 0);
        }
    }
    // Taken by reference, because placeRecord() may correct the step stored in the list.
    for (auto& record : _list->m_missions) {
        if (const auto* mission = missionData(record.m_id)) placeRecord(record, *mission, false);
    }
}

void XMissionCache::updateMission(const proto::m_mission_update_toc& update) {
    for (int id : update.m_del_list) {
        const auto* mission = missionData(id);
        if (!mission) continue;
        if (!mission->statuses.empty()) {
            if (auto* npc = world().npc(mission->statuses.back().npc_id)) {
                // The sign is cleared first because setNpcSign() returns without drawing when the
                // table is empty. If other missions remain, it then shows the best of them.
                npc->showSign(XMS_None, 0, 0);
                npc->missionTable().erase(id);
                setNpcSign(*npc);
            }
        }
        if (!_list) return;
        auto& list = _list->m_missions;
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& r) { return r.m_id == id; });
        if (it != list.end()) list.erase(it);
    }
    if (!_list) return;

    for (const auto& changed : update.m_missions) {
        const auto* mission = missionData(changed.m_id);
        if (!mission) continue;
        const int steps = static_cast<int>(mission->statuses.size());
        auto& list = _list->m_missions;
        auto old = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.m_id == changed.m_id; });
        if (old != list.end()) {
            // The old status, counted from 1, is used as an index: status 2 picks statuses[1]. The
            // subtraction is done in 64 bits so that the lowest int cannot overflow, and indexes
            // outside the table are skipped.
            const std::int64_t index = std::int64_t{old->m_status} - 1;
            if (index >= 0 && index < steps) {
                if (auto* npc = world().npc(mission->statuses[index].npc_id)) {
                    npc->showSign(XMS_None, 0, 0);
                    auto entry = npc->missionTable().find(changed.m_id);
                    // A mission that falls back from hand-in to accept starts over. Its finished
                    // entry has to leave the npc's table, or try_emplace in placeRecord() would
                    // keep it in place of the new one.
                    if (entry != npc->missionTable().end() && entry->second.m_status == XMS_HandIn &&
                        changed.m_status == XMS_Accept) {
                        npc->missionTable().erase(entry);
                    }
                }
            }
            // Erasing invalidates the iterator, so this has to follow the last use of the old
            // record.
            list.erase(old);
        }
        // The step the mission has just left comes from the server and is checked against the
        // table before it is used as an index. That npc loses the record and gets a sign for what
        // remains.
        const int previous = changed.m_prev_step;
        if (previous >= 0 && previous < steps && mission->statuses[previous].npc_id != 0) {
            if (auto* npc = world().npc(mission->statuses[previous].npc_id)) {
                npc->showSign(XMS_None, 0, 0);
                npc->missionTable().erase(changed.m_id);
                setNpcSign(*npc);
            }
        }
        list.push_back(changed);
        // The stored element is passed, not the one from the message, so that a corrected step
        // stays in the list. The record now stands last, which matters to mainMissionID(), where
        // the last main record wins.
        placeRecord(list.back(), *mission, true);
    }
}

// Runs for main missions, and for others only when the step's npc is the one in curMissionNpcID.
// Tutorial state 3 turns into 1 when the birth mission is on offer and otherwise stays 3.
// Automatic accepting ends above tutorial_level, so with a limit of 30 a role of level 30 still
// walks and one of 31 does not; automatic hand-in has no such limit.
void XMissionCache::mainLineFollowUp(const proto::p_mission_info& record, const data::XMissionData& mission,
                                     int npcId) {
    if (mission.type != XMT_Main && npcId != curMissionNpcID) return;
    const auto* config = data::XGameConfigXml::Instance();
    if (world().tutorialState() == 3) {
        const bool birth = record.m_id == config->openUI.birth_missionID && record.m_status == XMS_Accept;
        world().setTutorialState(birth ? 1 : 3);
    }
    const bool autoAccept =
        record.m_status == XMS_Accept && mission.auto_receive == 1 && roleLevel() <= config->openUI.tutorial_level;
    const bool autoHandIn = record.m_status == XMS_HandIn && mission.auto_finish == 1;
    if (autoAccept || autoHandIn) world().queueWalkToNpc(npcId);
}

void XMissionCache::UpdateMissionData(const proto::m_mission_listener_toc& progress) {
    if (progress.m_kind != 0 || !_list) return;
    const auto& update = progress.m_listener;
    for (auto& record : _list->m_missions) {
        if (record.m_id != progress.m_mission_id) continue;
        for (auto& listener : record.m_listeners) {
            // Both type and value must match, since one mission can have several listeners. The
            // loop stops after the first record with this id.
            if (listener.m_type == update.m_type && listener.m_value == update.m_value) {
                listener.m_current_num = update.m_current_num;
            }
        }
        break;
    }
    if (update.m_need_num <= 0) return;
    const auto* mission = missionData(progress.m_mission_id);
    if (!mission) return;
    // The follow-up is chosen by the type in the mission table, found by value alone, not by the
    // type in the message.
    auto table = std::find_if(mission->listeners.begin(), mission->listeners.end(),
                              [&](const auto& l) { return l.value == update.m_value; });
    if (table == mission->listeners.end()) return;
    if (table->type == kListenerKill) {
        if (const auto* monster = data::XMonsterXml::Instance()->getData(update.m_value)) {
            // With 3 of 10 killed the toast reads the monster's name followed by ":3/10".
            features::gameServices().toast(features::gameServices().format(
                "%s:%d/%d", {monster->name, std::int64_t{update.m_current_num}, std::int64_t{update.m_need_num}}));
        }
    } else if (table->type == kListenerGather) {
        // The role is sent to the next gathering only while the count is short: 9 of 10 goes on,
        // 10 of 10 stops. Parameters 2 and 3 are the x and y of the spot.
        if (data::XCollectXml::Instance()->GetCollect(update.m_value) && update.m_current_num < update.m_need_num) {
            world().runToCollect(update.m_value, param(update, 2), param(update, 3));
        }
    }
}

void XMissionCache::recv_mission_do(const proto::m_mission_do_toc& done) {
    auto* mission = missionData(done.m_mission_id);
    if (!mission) return;
    if (done.m_status == 1) {
        if (!mission->begin_event.empty()) {
            // The event is copied and cleared in the loaded table before it runs, so it runs once,
            // and a handler that leads back here finds nothing left to start.
            const std::string link = mission->begin_event;
            mission->begin_event.clear();
            world().runEvent(link);
        }
        return;
    }
    if (done.m_status != 3) return;
    auto& strongholds = data::XDungeonStrongholdXml::Instance()->all();
    if (!strongholds.empty() && mainMissionID() == strongholds.begin()->second.pre_taskid) {
        world().showStrongholdNotice();
    }
    if (!mission->end_event.empty()) {
        // The event runs from a copy, and the mission is looked up again afterwards, so nothing
        // here depends on the earlier pointer once the handler has returned.
        const std::string link = mission->end_event;
        world().runEvent(link);
        // The hand-in empties the begin event: it must not run again if the mission is offered once more.
        if (auto* again = missionData(done.m_mission_id)) again->begin_event.clear();
    }
    if (done.m_reward.m_bonus > 0) features::toastText(kTextBonus, done.m_reward.m_bonus);
    const auto& effect = data::XGameConfigXml::Instance()->uiEffect.Missioncomplete;
    // An effect without a picture plays its particles and animation alone.
    world().playEffect(effect, effect.png.empty() ? std::string() : "data/uiframe/lihuaevent/" + effect.png + ".png");
}

// Gives 0 without a list or a main mission. A main mission above the role's level counts as the
// one before it: mission 120 with minimum level 40 gives 119 at level 38, so features gated on 120
// stay closed.
int XMissionCache::mainMissionID() const {
    if (!_list) return 0;
    int id = 0;
    for (const auto& record : _list->m_missions) {
        if (record.m_type != XMT_Main) continue;
        // The id before the lowest int would leave the int range: it stays as it is.
        id = roleLevel() < record.m_min_level ? sat::sub(record.m_id, 1) : record.m_id;
    }
    return id;
}

bool XMissionCache::showJoinFaction() const {
    if (!_list) return false;
    const int joinMission = data::XCountryXml::Instance()->open_taskid;
    return std::any_of(_list->m_missions.begin(), _list->m_missions.end(), [&](const auto& r) {
        return r.m_type == XMT_Main && r.m_id == joinMission && r.m_status != XMS_Accept;
    });
}

// The level is tested first and its toast is the only one shown when it fails. Then a taskid of 0
// or less means no mission gate, and a later main mission means the gate is passed. With taskid
// 50, main mission 51 opens the feature, while 50 itself opens it once its status in the list has
// reached gate.state.
bool XMissionCache::getFunIsOpenByMission(int mainMissionId, const data::FeatureGate& gate, bool tips) const {
    if (roleLevel() < gate.level) {
        if (tips) features::toastText(kTextGateLevel, gate.level);
        return false;
    }
    if (gate.taskid <= 0 || mainMissionId > gate.taskid) return true;
    if (mainMissionId == gate.taskid && _list) {
        for (const auto& record : _list->m_missions) {
            if (record.m_id == gate.taskid) {
                if (record.m_status >= gate.state) return true;
                break;
            }
        }
    }
    if (tips) {
        const auto* mission = missionData(gate.taskid);
        if (mission && gate.state == XMS_Running) features::toastText(kTextGateRunning, mission->name);
        if (mission && gate.state == XMS_HandIn) features::toastText(kTextGateHandIn, mission->name);
    }
    return false;
}

std::string XMissionCache::missionKeyWord(int kind, int bigGroup, int number) {
    auto text = [](int id) { return features::gameServices().text(id); };
    if (kind == XMT_Main) return text(kTextMainLine);
    if (kind == XMT_Branch) return text(kTextBranch);
    if (kind != XMT_Group) return {};
    if (bigGroup == 1) return text(kTextGroupFirst);
    if (bigGroup >= 2 && bigGroup <= 5) return text(kTextGroupFamily);
    // The number is counted from 0, so 0 is shown as 1. Widening before the addition keeps the
    // highest int from overflowing.
    if (bigGroup == 6) return features::formatTextId(kTextGroupCounted, std::int64_t{number} + 1);
    if (bigGroup >= 7 && bigGroup <= 30) return text(kTextGroupCountry);
    return {};
}

std::string XMissionCache::missionStatus(int status, int level) {
    auto text = [](int id) { return features::gameServices().text(id); };
    switch (status) {
        case XMS_Accept:
            return text(roleLevel() < level ? kTextStatusLowLevel : kTextStatusAccept);
        case XMS_Running:
            return text(kTextStatusRunning);
        case XMS_HandIn:
            return text(kTextStatusHandIn);
        default:
            return {};
    }
}

int XMissionCache::missionColor(int kind) {
    switch (kind) {
        case XMT_Main:
            return 0xFCFF01;
        case XMT_Branch:
            return 0xFFFFFF;
        case XMT_Group:
            return 0x2DFE11;
        default:
            return 0;
    }
}

// The npc's map depends on the role's country, so the same npc can link to different places. An
// enemy-country step returns before the map lookup because its text carries no map name.
std::string XMissionCache::htmlFNPC(int npcId, int recvType) {
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(npcId);
    if (!npc) return kNoText;
    const int mapId = npc->mapFor(roleCountry());
    if (mapId == 0) return kNoText;
    if (recvType == XMR_EnemyCountry) return features::formatTextId(kTextEnemyNpcLink, npcId, npc->npc_name);
    const auto* map = data::XMapXml::Instance()->getMapData(mapId);
    if (!map) return kNoText;
    return features::formatTextId(kTextNpcLink, map->name, npcId, npc->npc_name);
}

std::string XMissionCache::htmlFMonster(int monsterId, int x, int y) {
    const auto* monster = data::XMonsterXml::Instance()->getData(monsterId);
    if (!monster) return kNoText;
    const std::string map = mapName(monster->mapFor(roleCountry()));
    if (map.empty()) return kNoText;
    return features::formatTextId(kTextMonsterLink, map, monsterId, x, y, monster->name);
}

std::string XMissionCache::htmlFMonsterProp(int monsterId, int x, int y, int itemTypeId) {
    const auto* item = data::XItemXml::Instance()->getData(itemTypeId);
    const auto* monster = data::XMonsterXml::Instance()->getData(monsterId);
    if (!item || !monster) return kNoText;
    const std::string map = mapName(monster->mapFor(roleCountry()));
    if (map.empty()) return kNoText;
    return features::formatTextId(kTextMonsterPropLink, map, monsterId, x, y, item->name);
}

std::string XMissionCache::htmlFCollect(int collectId, int x, int y, int itemTypeId) {
    const auto* item = data::XItemXml::Instance()->getData(itemTypeId);
    const auto* collect = data::XCollectXml::Instance()->GetCollect(collectId);
    if (!item || !collect) return kNoText;
    const std::string map = mapName(collect->mapFor(roleCountry()));
    if (map.empty()) return kNoText;
    return features::formatTextId(kTextCollectLink, map, collectId, x, y, item->name);
}

// Tries three sources in turn: the npc to visit at the first or last step, the mission's own
// description with the counters filled in, and finally lines put together from the listeners.
std::string XMissionCache::makeMissonVo(const proto::p_mission_info& record, bool longText) {
    const auto* mission = missionData(record.m_id);
    if (!mission) return kNoText;
    const int steps = static_cast<int>(mission->statuses.size());
    // A mission without steps is handled apart, because std::clamp with an upper bound of -1 is
    // undefined.
    const int step = steps == 0 ? 0 : std::clamp(record.m_step, 0, steps - 1);
    auto stepNpc = [&]() -> const data::XMissionModelStatus* { return steps ? &mission->statuses[step] : nullptr; };

    // With three steps, a stored step of 0, 2 or 5 gives the npc link, as 5 is clamped to 2; step
    // 1 goes on to the progress text.
    if (steps && (record.m_step == 0 || step == steps - 1)) {
        const auto* s = stepNpc();
        return s->npc_id == 0 ? kNoText : htmlFNPC(s->npc_id, s->recv_type);
    }
    const std::string& format = longText ? mission->desc_ext : mission->desc;
    const auto& listeners = record.m_listeners;
    if (!format.empty()) {
        // One to three listeners give two to six arguments, a current and a needed count for each
        // in list order. With none or more than three the description is returned with its
        // placeholders untouched.
        if (listeners.empty() || listeners.size() > 3) return format;
        std::vector<features::TextArg> args;
        for (const auto& l : listeners) {
            args.emplace_back(std::int64_t{l.m_current_num});
            args.emplace_back(std::int64_t{l.m_need_num});
        }
        std::string text = features::gameServices().format(format, args);
        if (text.size() > 1023) text.resize(1023);
        return text;
    }
    auto counter = [](const proto::p_mission_listener& l) {
        return features::formatTextId(kTextCounter, l.m_current_num, l.m_need_num);
    };
    std::string text;
    if (listeners.empty()) {
        if (const auto* s = stepNpc(); s && s->npc_id > 0) text += htmlFNPC(s->npc_id, s->recv_type);
        return text + kMarkupBreak;
    }
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        const auto& l = listeners[i];
        // Two breaks leave an empty line between listeners.
        if (i > 0) text += kMarkupBreak + kMarkupBreak;
        const int x = param(l, 2);
        const int y = param(l, 3);
        if (l.m_type == kListenerKill) {
            // Kill progress belongs to step 1. At another middle step a kill listener gives the
            // link to that step's npc, and a monster drop listener adds nothing.
            if (record.m_step == 1) {
                text += htmlFMonster(l.m_value, x, y) + counter(l);
            } else if (const auto* s = stepNpc(); s && s->npc_id > 0) {
                text += htmlFNPC(s->npc_id, s->recv_type);
            }
        } else if (l.m_type == kListenerMonsterProp) {
            if (record.m_step == 1) text += htmlFMonsterProp(l.m_value, x, y, param(l, 4)) + counter(l);
        } else if (l.m_type == kListenerGather) {
            text += htmlFCollect(l.m_value, x, y, param(l, 4));
            // A count at or above the need shows the done text instead of the counter, so 12 of 10
            // counts as done.
            text += l.m_current_num >= l.m_need_num ? features::gameServices().text(kTextCollectDone) : counter(l);
        }
    }
    return text;
}

std::vector<data::XMissionProp> XMissionCache::getRewardChoose(const data::XMissionData& mission) {
    std::vector<data::XMissionProp> chosen;
    const int sex = role().m_base.m_sex;
    const int category = role().m_attr.m_category;
    for (const auto& prop : mission.reward.props) {
        const auto* item = data::XItemXml::Instance()->getData(prop.prop_id);
        // Only items known to be unfit for the role's sex or category are dropped. A reward
        // missing from the item table is kept.
        if (item && !item->suitsRole(sex, category)) continue;
        chosen.push_back(prop);
    }
    return chosen;
}

void XMissionCache::getRewardChooseID(const data::XMissionData& /*mission*/, std::vector<int>& /*ids*/) {}

namespace {
bool isFamilyMission(const proto::p_mission_info& r) {
    return r.m_big_group >= 3 && r.m_big_group <= 5;
}
bool isCountryMission(const proto::p_mission_info& r) {
    return r.m_big_group >= 7 && r.m_big_group <= 30;
}

// Higher status first, then lower type. Equal records compare false both ways, as std::sort
// requires of an ordering.
bool byStatusThenKind(const proto::p_mission_info& a, const proto::p_mission_info& b) {
    if (a.m_status != b.m_status) return a.m_status > b.m_status;
    return a.m_type < b.m_type;
}
}  // namespace

bool missionSort(const proto::p_mission_info& a, const proto::p_mission_info& b) {
    if (a.m_status != b.m_status || a.m_type != b.m_type) return byStatusThenKind(a, b);
    // Reached only when status and type are equal: big groups 0 and 1 come before higher ones, so
    // 1 stands before 6, while 6 and 8 tie.
    return a.m_big_group <= 1 && b.m_big_group > 1;
}

bool missionSortForFamily(const proto::p_mission_info& a, const proto::p_mission_info& b) {
    // Membership outranks status: a family mission of group 4 that is merely on offer comes before
    // a group 8 mission ready to hand in. Within each half the usual order applies.
    if (isFamilyMission(a) != isFamilyMission(b)) return isFamilyMission(a);
    return byStatusThenKind(a, b);
}

bool missionSortForFaction(const proto::p_mission_info& a, const proto::p_mission_info& b) {
    // Works like the family order, with big groups 7 to 30 moved to the front.
    if (isCountryMission(a) != isCountryMission(b)) return isCountryMission(a);
    return byStatusThenKind(a, b);
}
