// The mission module: the mission list, the welcome of a new role (the first mission comes as an update, which is
// what starts the client's guidance; the list alone does not), accepting and handing in at the mission's NPCs, the
// counters of kills, gathering and travel, and the rewards: experience with its levels, and goods.

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/mission_tables.h"
#include "protocol/messages/login_system/m_broadcast_general_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_tos.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/mission_welfare/p_mission_listener.h"
#include "protocol/messages/mission_welfare/p_mission_prop.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_progress.h"
#include "server/handlers/mission_rows.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"

namespace server::missions {

namespace {

constexpr int kInProgress = 2;
constexpr int kToHandIn = 3;
constexpr int kDoneAccepted = 1;  // what m_mission_do_toc reports
constexpr int kDoneHandedIn = 3;
constexpr int kCodeLevelTooLow = 24;
constexpr int kToastKind = 2930;
constexpr int kKindGold = 35;
constexpr int kKindSilver = 37;
// Set on a role when its line begins at creation, and erased when the welcome update is prepared,
// so that the welcome goes out once.
constexpr const char* kWelcomeDueKey = "missions_welcome_due";
constexpr const char* kNoSuchMission = "You don't have that mission.";
constexpr const char* kWrongNpc = "Someone else is waiting for you.";
constexpr const char* kNotDoneYet = "Finish the mission first.";
constexpr const char* kBagFull = "Your bag is full. Make room for the reward.";

struct Tables {
    data::XMissionXml missions;
    data::XGameConfigXml config;
};

std::mutex g_tablesMutex;
std::unique_ptr<Tables> g_tables;

// Loads both tables on the first call and again after reloadTables(). The lock covers loading and
// not the caller's later reading.
const Tables& tables() {
    std::lock_guard lock(g_tablesMutex);
    if (!g_tables) {
        g_tables = std::make_unique<Tables>();
        g_tables->missions.loadXml();
        g_tables->config.loadXml();
    }
    return *g_tables;
}

// Points into the loaded table, so the result must not be kept across reloadTables(). An id that
// the table lacks gives null.
const data::XMissionData* missionData(int id) {
    const auto& all = tables().missions.all();
    const auto it = all.find(id);
    return it == all.end() ? nullptr : &it->second;
}

/// The step index of a status, held to the mission's steps.
int stepOf(const data::XMissionData& mission, int status) {
    // With three steps, statuses 1, 2 and 3 give indexes 0, 1 and 2; with two steps, status 3 is
    // held to index 1. A mission without steps gives 0, which is no valid index, so npcOfStep()
    // checks for that case itself.
    const int last = std::max(0, static_cast<int>(mission.statuses.size()) - 1);
    return std::clamp(status - 1, 0, last);
}

int npcOfStep(const data::XMissionData& mission, int step) {
    // Zero means that no particular NPC is needed: accept() and handIn() compare NPCs only when
    // this is above zero.
    if (mission.statuses.empty()) return 0;
    return mission
        .statuses[static_cast<std::size_t>(std::clamp(step, 0, static_cast<int>(mission.statuses.size()) - 1))]
        .npc_id;
}

/// Where the client walks for a counter: the first spawn of the target on the sample maps.
world_sim::Tile targetTile(int counterType, int target) {
    // Built once, on first use, as a set of spawns separate from the living world. Looking up a
    // target therefore doesn't need the living world's lock, which callers of progress() may be
    // holding.
    static const world_sim::MapWorld spawns(0);
    if (counterType == kKillCounter) {
        for (const auto& [id, m] : spawns.monsters)
            if (m.type == target) return m.home;
    } else if (counterType == kGatherCounter) {
        for (const auto& [id, g] : spawns.gathers)
            if (g.type == target) return g.tile;
    }
    // Travel counters end here, as do targets without a spawn, and get a default tile.
    return {};
}

// Joins the mission's fixed data with the role's own state into the record that the client
// receives.
proto::p_mission_info infoOf(const data::XMissionData& mission, const Held& h) {
    proto::p_mission_info info;
    info.m_id = mission.id;
    info.m_type = mission.type;
    info.m_big_group = mission.big_group;
    info.m_status = h.status;
    info.m_step = h.step;
    info.m_prev_step = h.previous;
    info.m_min_level = mission.min_level;
    // Makes one listener for each table entry, in table order; progress() relies on this when it
    // picks a listener by index.
    for (std::size_t i = 0; i < mission.listeners.size(); ++i) {
        const auto& l = mission.listeners[i];
        proto::p_mission_listener counter;
        counter.m_type = l.type;
        counter.m_value = l.value;
        const world_sim::Tile tile = targetTile(l.type, l.value);
        counter.m_params = {0, tile.x, tile.y, 0};
        counter.m_need_num = l.need_num;
        // Saved counters may be fewer than the table's listeners, and a missing one counts as 0.
        counter.m_current_num = i < h.counts.size() ? h.counts[i] : 0;
        info.m_listeners.push_back(counter);
    }
    return info;
}

// The state of a mission offered but not yet accepted, with a zero counter for each listener. The
// previous step keeps its default of 0.
Held fresh(const data::XMissionData& mission) {
    Held h;
    h.id = mission.id;
    h.status = kCanAccept;
    h.step = stepOf(mission, kCanAccept);
    h.counts.assign(mission.listeners.size(), 0);
    return h;
}

/// The mission that follows a handed-in one: the first in the table that names it as its previous mission.
const data::XMissionData* nextAfter(int id) {
    // Null when no mission names this one, which ends the line.
    for (const auto& [nextId, mission] : tables().missions.all())
        if (mission.pre_mission_id == id) return &mission;
    return nullptr;
}

// A mission without listeners is done at once, so accept() makes it ready to hand in without any
// work step.
bool allDone(const data::XMissionData& mission, const Held& h) {
    for (std::size_t i = 0; i < mission.listeners.size(); ++i)
        if ((i < h.counts.size() ? h.counts[i] : 0) < mission.listeners[i].need_num) return false;
    return true;
}

// The event may concern a role on another link than the one being served. Such a message goes
// through the server, and is dropped if the request has none.
void sendToSession(Request& r, int session, const nudol::Message& message) {
    if (session == r.session.id()) {
        r.session.push(message);
    } else if (r.server) {
        r.server->push(message, session);
    }
}

void toast(Request& r, const std::string& text) {
    proto::m_broadcast_general_toc notice;
    notice.m_kind = kToastKind;
    notice.m_params = {text};
    r.session.push(notice);
}

proto::m_mission_update_toc updateOf(std::vector<int> removed, const std::vector<proto::p_mission_info>& changed) {
    proto::m_mission_update_toc update;
    update.m_del_list = std::move(removed);
    update.m_missions = changed;
    return update;
}

/// Moves a counter of every mission in progress whose target matches; a mission whose counters are all reached is
/// ready to hand in.
void progress(Request& r, int roleId, int session, int counterType, int target, int amount) {
    // Messages are gathered during the update and sent after it, so the client hears of progress
    // once the role's new state has been handed to saveHeld().
    std::vector<proto::m_mission_listener_toc> counters;
    std::vector<proto::p_mission_info> ready;
    r.world.updateRole(roleId, [&](Role& role) {
        auto held = loadHeld(role);
        bool changed = false;
        for (Held& h : held) {
            const auto* mission = missionData(h.id);
            if (!mission || h.status != kInProgress) continue;
            // Fits the saved counters to the table, so that the indexes below are valid even if
            // the table's listeners have changed in number since the mission was saved.
            h.counts.resize(mission->listeners.size(), 0);
            for (std::size_t i = 0; i < mission->listeners.size(); ++i) {
                const auto& l = mission->listeners[i];
                // A counter that is already full is passed over, so further kills don't send the
                // client the same number again.
                if (l.type != counterType || l.value != target || h.counts[i] >= l.need_num) continue;
                // Held to the needed number: with 4 of 5 counted, an amount of 3 gives 5.
                h.counts[i] = std::min(l.need_num, h.counts[i] + amount);
                changed = true;
                proto::m_mission_listener_toc counter;
                counter.m_mission_id = h.id;
                // Built after the counter was raised, so the listener carries the new number.
                counter.m_listener = infoOf(*mission, h).m_listeners[i];
                counters.push_back(counter);
            }
            if (allDone(*mission, h)) {
                // Must be set before the step is overwritten two lines down, or the client would
                // lose the step the mission came from.
                h.previous = h.step;
                h.status = kToHandIn;
                h.step = stepOf(*mission, kToHandIn);
                ready.push_back(infoOf(*mission, h));
            }
        }
        // Most events match no counter, and this spares them a write.
        if (changed) saveHeld(role, held);
    });
    // The counters go out first, then the update that makes the mission ready, so the client sees
    // the last count before the change of status.
    for (const auto& counter : counters) sendToSession(r, session, counter);
    if (!ready.empty()) sendToSession(r, session, updateOf({}, ready));
}

/// Adds experience with the levels it reaches; through the living world when the role stands on a map, so that
/// the world keeps the same level.
void grantExperience(Request& r, int roleId, int amount) {
    if (amount <= 0) return;
    world_sim::MapWorld& w = world_sim::mapWorld(r.world);
    // Held until the end, so the player can't leave the map or change between the lookup and the
    // save. Unlike progress(), this takes the living world's lock.
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    // Stands in for a role that is on no map, so that the same gainExperience() call serves both
    // cases. It is filled from the saved role.
    world_sim::Player standIn;
    const bool onMap = it != w.players.end();
    world_sim::Player& p = onMap ? it->second : standIn;
    if (!onMap) {
        const auto role = r.world.role(roleId);
        if (!role) return;
        p.roleId = roleId;
        p.session = r.session.id();
        p.level = static_cast<int>(role->number("level", 1));
        p.exp = static_cast<double>(role->number("exp", 0));
    }
    world_sim::gainExperience(r, p, amount);
    if (onMap) {
        world_sim::persist(r, p);
    } else {
        r.world.updateRole(roleId, [&](Role& role) {
            role.numbers["level"] = p.level;
            role.numbers["exp"] = static_cast<std::int64_t>(p.exp);
        });
    }
}

/// The reward goods a role receives: those the item table knows and the role may have, as the client shows them.
std::vector<data::XMissionProp> goodsFor(const data::XMissionReward& reward, const Role& role) {
    // A role with no saved sex or category is treated as having 1 for either.
    const int sex = static_cast<int>(role.number("sex", 1));
    const int category = static_cast<int>(role.number("category", 1));
    std::vector<data::XMissionProp> goods;
    for (const auto& prop : reward.props) {
        const auto* item = ItemTables::get().items.getData(prop.prop_id);
        // Drops entries with an amount of zero or less, goods the item table lacks, and goods that
        // don't suit the role. handIn() and paymentFor() share this choice, so the preview and the
        // real reward agree on the goods.
        if (prop.prop_num > 0 && item && item->suitsRole(sex, category)) goods.push_back(prop);
    }
    return goods;
}

/// Puts the reward goods and the reward money into the bag and tells the client.
void grantGoods(Request& r, const data::XMissionReward& reward, const std::vector<data::XMissionProp>& goods) {
    std::vector<proto::p_goods> changed;
    std::vector<int> newCells;
    std::int64_t silver = 0, gold = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        // Negative amounts in the table count as zero, so a reward can't take money away.
        store.silver += std::max(0, reward.silver);
        store.gold += std::max(0, reward.gold);
        silver = store.silver;
        gold = store.gold;
        for (const auto& prop : goods) {
            // Taken anew for every reward entry, to tell goods that landed in a new cell from
            // those added to an existing one. If a grant tops up one cell and opens another, both
            // are reported as changed but just the second as new.
            const auto before = store.cells;
            for (const auto& g : store.grant(prop.prop_id, prop.prop_num)) {
                changed.push_back(g);
                if (std::find(before.begin(), before.end(), g.m_id) == before.end()) newCells.push_back(g.m_id);
            }
        }
        store.save(role);
    });
    BagChange{.changed = changed, .cellsIn = newCells}.push(r.session);
    // Carries the two fields set here, the role and its session, to address the money messages; it
    // is not a player in the living world.
    world_sim::Player owner;
    owner.roleId = r.session.roleId;
    owner.session = r.session.id();
    // Sends the new total, not the amount gained, and sends nothing when the reward has no silver.
    if (reward.silver > 0) world_sim::sendAttribute(r, owner, kKindSilver, static_cast<double>(silver));
    if (reward.gold > 0) world_sim::sendAttribute(r, owner, kKindGold, static_cast<double>(gold));
}

void accept(Request& r, const data::XMissionData& mission, int npc) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    // The NPC and level checks use a copy of the role and change nothing, so a refusal leaves the
    // mission open to accept.
    const int stepNpc = npcOfStep(mission, stepOf(mission, kCanAccept));
    if (stepNpc > 0 && npc != stepNpc) return toast(r, kWrongNpc);
    if (role->number("level", 1) < mission.min_level) {
        // A low level is answered with a code in the regular reply, where the other refusals are
        // shown as a toast.
        proto::m_mission_do_toc refused;
        refused.m_mission_id = mission.id;
        refused.m_code = kCodeLevelTooLow;
        r.session.push(refused);
        return;
    }
    // A journey that ends where the role stands already is done on accepting.
    const int here = static_cast<int>(role->number("map", world_sim::kBirthMap));
    std::optional<proto::p_mission_info> info;
    r.world.updateRole(role->id, [&](Role& saved) {
        auto held = loadHeld(saved);
        // Searches again inside the update, since the caller's look was at an earlier copy. If the
        // mission is no longer waiting to be accepted, info stays empty and the role gets a toast
        // instead of a reply.
        const auto it = std::find_if(held.begin(), held.end(),
                                     [&](const Held& h) { return h.id == mission.id && h.status == kCanAccept; });
        if (it == held.end()) return;
        it->previous = it->step;
        it->counts.assign(mission.listeners.size(), 0);
        for (std::size_t i = 0; i < mission.listeners.size(); ++i) {
            const auto& l = mission.listeners[i];
            // Fills the whole needed number. Without this, a role already on the target map would
            // have to leave and come back.
            if (l.type == kTravelCounter && l.value == here) it->counts[i] = l.need_num;
        }
        // With a journey to the current map as its one counter, the mission goes from status 1
        // straight to 3; with a kill still to do, it goes to 2.
        it->status = allDone(mission, *it) ? kToHandIn : kInProgress;
        it->step = stepOf(mission, it->status);
        info = infoOf(mission, *it);
        saveHeld(saved, held);
    });
    if (!info) return toast(r, kNoSuchMission);
    proto::m_mission_do_toc done;
    done.m_mission_id = mission.id;
    done.m_status = kDoneAccepted;
    r.session.push(done);
    r.session.push(updateOf({}, {*info}));
}

void handIn(Request& r, const data::XMissionData& mission, int npc) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    const int stepNpc = npcOfStep(mission, stepOf(mission, kToHandIn));
    if (stepNpc > 0 && npc != stepNpc) return toast(r, kWrongNpc);
    // Chosen once, before the update, so that the room check, the grant and the reply all speak of
    // the same goods.
    const auto goods = goodsFor(mission.reward, *role);
    // Checked before the mission is removed, so a full bag leaves it ready to hand in later. The
    // check counts reward entries, not their amounts.
    if (!ItemStore::load(*role).hasRoom(static_cast<int>(goods.size()))) return toast(r, kBagFull);

    std::vector<proto::p_mission_info> next;
    bool handedIn = false;
    r.world.updateRole(role->id, [&](Role& saved) {
        auto held = loadHeld(saved);
        // Finding and removing the mission in one update makes the reward single: a repeated
        // request finds nothing here, handedIn stays false and nothing is paid.
        const auto it = std::find_if(held.begin(), held.end(),
                                     [&](const Held& h) { return h.id == mission.id && h.status == kToHandIn; });
        if (it == held.end()) return;
        held.erase(it);
        handedIn = true;
        if (const auto* following = nextAfter(mission.id)) {
            // Guards against holding the following mission twice, for instance when it was given
            // earlier. In that case the update below doesn't list it again.
            const bool holdsIt =
                std::any_of(held.begin(), held.end(), [&](const Held& h) { return h.id == following->id; });
            if (!holdsIt) {
                held.push_back(fresh(*following));
                next.push_back(infoOf(*following, held.back()));
            }
        }
        // Saves an empty list too when the line has ended. The role still counts as begun, so
        // beginLine() won't hand it the first mission again.
        saveHeld(saved, held);
    });
    if (!handedIn) return toast(r, kNotDoneYet);

    grantGoods(r, mission.reward, goods);
    // Reached only after a successful removal, so refused attempts don't count as finished
    // missions.
    welfare::activityDone(r, role->id, welfare::kCountsMissions);
    proto::m_mission_do_toc done;
    done.m_mission_id = mission.id;
    done.m_status = kDoneHandedIn;
    // The bonus field carries the experience, while the loop below lists the goods actually
    // granted and not the whole reward.
    done.m_reward.m_bonus = mission.reward.exp;
    for (const auto& prop : goods) {
        proto::p_mission_prop p;
        p.m_prop_id = prop.prop_id;
        p.m_prop_num = prop.prop_num;
        p.m_prop_level = prop.prop_level;
        p.m_prop_quality = prop.prop_quality;
        p.m_prop_sub_quality = prop.prop_sub_quality;
        p.m_category = prop.category;
        done.m_reward.m_props.push_back(p);
    }
    // The experience first: the next mission's status in the update is judged at the level it brings.
    grantExperience(r, role->id, mission.reward.exp);
    r.session.push(done);
    // One update both removes the finished mission and brings its follower, if there is one.
    r.session.push(updateOf({mission.id}, next));
}

/// A role that holds no missions yet begins the line; false when it holds some already.
bool beginLine(Role& role) {
    // Asks whether the line was begun, not whether missions are held, so a role that has finished
    // everything isn't started over.
    if (lineBegun(role)) return false;
    std::vector<Held> held;
    // If the table lacks the configured first mission, the role begins with an empty list, and it
    // is still saved as begun.
    if (const auto* first = missionData(tables().config.openUI.birth_missionID)) held.push_back(fresh(*first));
    saveHeld(role, held);
    return true;
}

void install(HandlerSet& set) {
    // A role made on this link is welcomed once its client holds the list.
    set.after(proto::m_login_create_role_tos::kName, [](Request& r) {
        if (r.session.account.empty()) return;
        // The request doesn't say which role was made, so all roles of the account are tried.
        // beginLine() returns false for those already begun, which leaves just the others marked
        // for a welcome.
        for (const Role& role : r.world.rolesOf(r.session.account)) {
            r.world.updateRole(role.id, [](Role& made) {
                if (beginLine(made)) made.numbers[kWelcomeDueKey] = 1;
            });
        }
    });

    set.on(proto::m_mission_list_tos::kName, [](Request& r) {
        // Covers roles whose line wasn't begun at creation. They get their first mission in the
        // list itself, and no welcome is marked for them.
        if (r.session.roleId != 0) r.world.updateRole(r.session.roleId, [](Role& role) { beginLine(role); });
        r.session.push(missionList(r.world, r.session.roleId));
    });

    // The welcome follows the list, whichever feature answers the list: the client applies an update only to a
    // list it holds, and only an update of the first mission starts its guidance.
    set.after(proto::m_mission_list_tos::kName, [](Request& r) {
        if (r.session.roleId == 0) return;
        std::vector<proto::p_mission_info> welcome;
        r.world.updateRole(r.session.roleId, [&](Role& role) {
            // Without the mark there is nothing to send, as for every later list request. Erasing
            // it in the same update that reads the missions keeps the welcome from being sent
            // twice.
            if (role.number(kWelcomeDueKey) == 0) return;
            role.numbers.erase(kWelcomeDueKey);
            for (const Held& h : loadHeld(role))
                if (const auto* mission = missionData(h.id)) welcome.push_back(infoOf(*mission, h));
        });
        if (!welcome.empty()) r.session.push(updateOf({}, welcome));
    });

    set.on(proto::m_mission_do_tos::kName, [](Request& r) {
        const auto request = requestAs<proto::m_mission_do_tos>(r);
        const auto role = r.world.role(r.session.roleId);
        if (!role) return;
        // Decides the action from a copy of the role; accept() and handIn() check the status again
        // inside their own updates.
        const auto held = loadHeld(*role);
        const auto it =
            std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.id == request.m_mission_id; });
        const auto* mission = missionData(request.m_mission_id);
        // A mission counts as unknown both when the role doesn't hold it and when the table has no
        // data for it.
        if (it == held.end() || !mission) return toast(r, kNoSuchMission);
        if (it->status == kCanAccept) return accept(r, *mission, request.m_npc_id);
        if (it->status == kToHandIn) return handIn(r, *mission, request.m_npc_id);
        // The work step has no NPC: the client reports it with NPC 0 whenever it refreshes its list, and the
        // counters, not the report, finish it.
        if (request.m_npc_id == 0) return;
        toast(r, kNotDoneYet);
    });

    // Entering a map (the first one, or the other side of a jump) counts for the journeys that end there.
    set.after(proto::m_map_enter_tos::kName, [](Request& r) {
        const auto role = r.world.role(r.session.roleId);
        if (!role) return;
        // Runs after the enter request was handled and takes the map from the saved role.
        mapReached(r, role->id, r.session.id(), static_cast<int>(role->number("map", world_sim::kBirthMap)));
    });
}

const FeatureHandlers registered(install);

}  // namespace

void monsterKilled(Request& r, int roleId, int session, int monsterType) {
    progress(r, roleId, session, kKillCounter, monsterType, 1);
}

void gathered(Request& r, int roleId, int session, int gatherType) {
    progress(r, roleId, session, kGatherCounter, gatherType, 1);
}

void mapReached(Request& r, int roleId, int session, int mapId) {
    progress(r, roleId, session, kTravelCounter, mapId, 1);
}

// Gives an empty list when the world has no such role, and leaves out held missions that the table
// lacks.
proto::m_mission_list_toc missionList(World& world, int roleId) {
    proto::m_mission_list_toc list;
    const auto role = world.role(roleId);
    if (!role) return list;
    for (const Held& h : loadHeld(*role))
        if (const auto* mission = missionData(h.id)) list.m_missions.push_back(infoOf(*mission, h));
    return list;
}

// Works out the reward without changing the role; amounts below zero are shown as zero, as
// grantGoods() and grantExperience() pay nothing for them.
Payment paymentFor(int missionId, const Role& role) {
    Payment payment;
    const auto* mission = missionData(missionId);
    if (!mission) return payment;
    payment.silver = std::max(0, mission->reward.silver);
    payment.exp = std::max(0, mission->reward.exp);
    for (const auto& prop : goodsFor(mission->reward, role)) payment.goods.emplace_back(prop.prop_id, prop.prop_num);
    return payment;
}

void reloadTables() {
    // Drops both tables, and the next tables() call loads them again. References and mission
    // pointers taken earlier end here, so none may be in use during this call.
    std::lock_guard lock(g_tablesMutex);
    g_tables.reset();
}

}  // namespace server::missions
