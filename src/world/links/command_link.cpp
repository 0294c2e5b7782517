/*
 * Runs text commands. parse splits the text into tokens, the first naming the command and the rest
 * being its arguments, and perform walks the character, sends a request or opens a screen, with
 * openUi choosing among screens by name. A result of true means that the command was taken, not
 * that it had an effect: a closed gate, an escort or an existing team shows a toast and still
 * gives true. storyChapters can lead back into parse through a link from the configuration, which
 * runningConfigLink keeps from looping.
 */
#include "world/links/command_link.h"

#include <string_view>
#include <vector>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/links/link_grammar.h"
#include "world/tutorial/tutorial.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace event {

namespace {

// Text ids for toastText; kTextGateClosed also takes the level that the gate asks for.
constexpr int kTextStalling = 11000229;
constexpr int kTextEscorting = 11002070;
constexpr int kTextInFamily = 11005029;
constexpr int kTextInTeam = 11005102;
constexpr int kTextGateClosed = 12000002;
constexpr int kTextNoFamilyShop = 11000743;
constexpr int kTextNoFamily = 11005038;
constexpr int kTextEscortNoDungeon = 11000230;
constexpr int kTextStallMapKind = 11002077;
constexpr int kTextStallEscort = 11002074;
constexpr int kTextStallNoCountry = 11002076;
constexpr int kTextStallNotCapital = 11002075;
constexpr int kStatusEscortBlocked = 8;

using Tokens = std::vector<std::string>;

// Refers to the live record in the role cache, so each call sees the present values, even while no
// own character stands on the map.
const proto::p_role_base& role() {
    return XRoleCache::Instance()->_role.m_base;
}
int roleLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}
bool stalling() {
    return role().m_status == 5 || role().m_status == 9;
}
// Null while there is no own character, so each command that walks tests it before use.
MyCharacter* own() {
    return ObjectManager::Instance()->getMyCharacter();
}
// Does not check the index: callers must test the token count first, because reading past the end
// of the vector is undefined.
int arg(const Tokens& t, std::size_t i) {
    return linkInt(t[i]);
}

/// The gate's level and main mission are reached; otherwise its toast.
bool gateOpen(const data::FeatureGate& gate) {
    // Both conditions must hold. For a gate of level 30 and mission 100, a role of level 40 on
    // mission 99 is refused, and the toast names the level 30. Callers need no message of their
    // own, as the toast is shown here.
    if (roleLevel() >= gate.level && worldHud().mainMissionId() >= gate.taskid) return true;
    features::toastText(kTextGateClosed, gate.level);
    return false;
}

/// Set while the configuration's own link runs, so that a link leading back to itself stops there.
bool runningConfigLink = false;

// Stores the chosen chapter, then either runs the link from the configuration or opens the chapter
// screen when that link is empty.
bool storyChapters(const Tokens& t) {
    if (t.size() < 3) return false;
    // A role on escort is refused with a toast, but the result is true because the link itself was
    // understood.
    if (role().m_is_yabiao) {
        features::toastText(kTextEscortNoDungeon);
        return true;
    }
    XFBData* dungeons = XFBData::Instance();
    const int chapter = arg(t, 2);
    // Stored before anything opens, so that the choice is in place for whatever the link or the
    // screen shows. If chapter 7 is asked for but closed, and the last open one is 4, then 4 is
    // stored.
    dungeons->_chosenChapter = dungeons->isChapterOpen(chapter) ? chapter : dungeons->getLastOpenChapter();
    const std::string& link = data::XGameConfigXml::Instance()->jhll.icon_event;
    if (!link.empty()) {
        // Reached when the configured link leads here again. The inner call gives up with false
        // and leaves the flag for the outer call to clear; the outer call ignores that result and
        // returns true.
        if (runningConfigLink) return false;
        runningConfigLink = true;
        parse(link);
        // Has to be cleared once parse returns, or the next tap on a chapter link would be taken
        // for a loop and refused.
        runningConfigLink = false;
        return true;
    }
    nav::openStoryDungeonChapters();
    return true;
}

// Works through the conditions in order and shows the toast of the first that fails: map kind,
// escort, country, capital, then the feature gate. Only a missing own character gives false. When
// all hold, the stall opens here if the character can set it up, and otherwise the character runs
// to a stall tile.
bool ownStall() {
    XWorld* world = XWorld::Instance();
    MyCharacter* character = own();
    if (!character) return false;
    // The comma runs the toast first and then returns true; the lines below use the same form.
    if (world->_mapType != XM_MAIN_CIYY) return features::toastText(kTextStallMapKind), true;
    if (role().m_is_yabiao) return features::toastText(kTextStallEscort), true;
    const int country = role().m_faction_id;
    const int capital = data::XCountryXml::Instance()->mainCityOf(country);
    // A capital of 0 means that none was found for the country. This must come before the map
    // comparison, or such a role would be told that it is not in the capital.
    if (capital == 0) return features::toastText(kTextStallNoCountry), true;
    if (world->_mapId != capital) return features::toastText(kTextStallNotCapital), true;
    if (!gateOpen(data::XGameConfigXml::Instance()->openUI.Stall)) return true;
    if (character->canStall()) {
        nav::openOwnStall();
        return true;
    }
    const XPoint2D tile = world->getStallTile();
    // A tile with either coordinate 0 counts as no tile: the character stays, and the result is
    // still true.
    if (tile.x != 0 && tile.y != 0) character->runToStall(capital, tile.x, tile.y);
    return true;
}

/// The sub-page argument less one, or 0 without one.
int subIndex(const Tokens& t) {
    // Links count the sub-pages from 1 and the screens from 0, so an argument of 3 asks for page
    // 2.
    return t.size() > 2 ? arg(t, 2) - 1 : 0;
}

// Compares the screen's name with each known one in turn. A closed gate has already shown its
// toast, so those branches still end in true, while an unknown name, a missing argument or a
// family page without a family gives false.
bool openUi(const Tokens& t) {
    if (t.size() < 2) return false;
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    // Only a view into t[1], with no copy; it is valid because the tokens outlive this call.
    const std::string_view sub = t[1];
    const bool family = role().m_family_id > 0;
    if (sub == "fb_feng_yun_zai_qi") {
        if (gateOpen(gates.fyzq)) nav::openDungeonHub(3);
    } else if (sub == "fb_hua_shan_lun_jian") {
        if (gateOpen(gates.hslj)) nav::openDungeonHub(2);
    } else if (sub == "fb_jiang_hu_qi_yu") {
        if (gateOpen(gates.jhqy)) nav::openDungeonHub(1);
    } else if (sub == "fb_jiang_hu") {
        return storyChapters(t);
    } else if (sub == "task_richang") {
        nav::openTasks();
    } else if (sub == "role_pancle") {
        nav::openRoleScreen();
    } else if (sub == "role_group") {
        nav::openRoleEquipGroup();
    } else if (sub == "shop_shenbing") {
        // The second gate is tested only if the first is open, so a role that meets neither sees
        // one toast and not two.
        if (gateOpen(gates.Shop) && gateOpen(gates.SBCQ)) nav::openShop(2);
    } else if (sub == "shop_shop") {
        nav::openShop(1);
    } else if (sub == "shenmi_shop") {
        nav::openMysteryShop();
    } else if (sub == "family_shop") {
        // Unlike a closed gate, a missing family makes the whole command return false after its
        // toast.
        if (!family) return features::toastText(kTextNoFamilyShop), false;
        nav::openFamily(10, 0);
    } else if (sub == "dvkt_shop") {
        nav::openWorldBossShop();
    } else if (sub == "family_active") {
        if (!family) return features::toastText(kTextNoFamily), false;
        nav::openFamily(2, subIndex(t));
    } else if (sub == "family_info") {
        // The gate comes first for everyone; after it, members reach their family's page and
        // others the list of families.
        if (!gateOpen(gates.Group)) return true;
        if (family) {
            nav::openFamily(0, 0);
        } else {
            nav::openFamilyList();
        }
    } else if (sub == "shop_chargereward") {
        nav::openShop(4);
    } else if (sub == "piece") {
        nav::openPiece(1);
    } else if (sub == "signer") {
        nav::openActivity(0);
    } else if (sub == "motel") {
        nav::openActivity(2);
    } else if (sub == "rate") {
        nav::openRate();
    } else if (sub == "yabiao") {
        nav::openEscort();
    } else if (sub == "maid") {
        nav::openMaids();
    } else if (sub == "maidfight") {
        nav::openMaidFormation();
    } else if (sub == "maidgrowup" || sub == "maidlevelup") {
        // Both names open the same screen and need the third token; the name only picks the page,
        // 3 for maidgrowup and 2 for maidlevelup.
        if (t.size() < 3) return false;
        nav::openMaidAttributes(arg(t, 2), sub == "maidgrowup" ? 3 : 2);
    } else if (sub == "friend") {
        nav::openFriends();
    } else if (sub == "boost_neigong") {
        if (gateOpen(gates.xiulian)) nav::openRoleBoost(3);
    } else if (sub == "boost_xinfa") {
        if (gateOpen(gates.xinfa)) nav::openRoleBoost(1);
    } else if (sub == "boost_jingmai") {
        if (gateOpen(gates.jingmai)) nav::openRoleBoost(2);
    } else if (sub == "boost_levelup") {
        if (gateOpen(gates.levelup)) nav::openEquipBoost(1);
    } else if (sub == "boost_qualityup") {
        if (gateOpen(gates.qualityup)) nav::openEquipBoost(2);
    } else if (sub == "boost_wash") {
        if (gateOpen(gates.wash)) nav::openEquipBoost(3);
    } else if (sub == "boost_jingmaibag") {
        nav::openNeedleBag();
    } else if (sub == "bag") {
        nav::openBag();
    } else if (sub == "skill") {
        nav::openSkills();
    } else if (sub == "vip") {
    } else if (sub == "title") {
        if (gateOpen(gates.Title)) nav::openTitles();
    } else if (sub == "stall") {
        return ownStall();
    } else if (sub == "country") {
        nav::openCountry(1, 0);
    } else if (sub == "country_activy") {
        if (!family) return features::toastText(kTextNoFamily), false;
        nav::openCountry(2, subIndex(t));
    } else {
        return false;
    }
    return true;
}

void escortSignal(std::string_view mode) {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.yabiao;
    // Tests the same two conditions as gateOpen but without its toast, so the signal is dropped in
    // silence. This holds for "off" too, which then leaves the flags as they are.
    if (roleLevel() < gate.level || worldHud().mainMissionId() < gate.taskid) return;
    XRoleCache* cache = XRoleCache::Instance();
    // "blink" and "open" each set their own flag and leave the other alone, "off" clears both and
    // stops the blinking, and an unknown mode changes nothing.
    if (mode == "blink") {
        cache->_tipEscortBlink = true;
    } else if (mode == "open") {
        cache->_tipEscortOpen = true;
    } else if (mode == "blink_open") {
        cache->_tipEscortBlink = true;
        cache->_tipEscortOpen = true;
    } else if (mode == "off") {
        cache->_tipEscortBlink = false;
        cache->_tipEscortOpen = false;
        nav::stopCountryBlink();
    }
}

std::vector<int> tagsFrom(const Tokens& t) {
    std::vector<int> tags;
    // Starts at 1 to skip the command word; a command without arguments gives an empty list.
    for (std::size_t i = 1; i < t.size(); ++i) tags.push_back(arg(t, i));
    return tags;
}

/// The commands after the stall check. Each checks its own argument count first.
bool perform(const Tokens& t) {
    // parse has already turned away an empty list, so the first token can be read at once. A
    // matching branch falls through to the final true unless it returns by itself.
    const std::string_view word = t[0];
    const std::size_t n = t.size();
    if (word == "transfer") {
        if (n < 5 || !own()) return false;
        own()->transfer(arg(t, 1), arg(t, 2), arg(t, 3), arg(t, 4));
    } else if (word == "gotomap") {
        if (n < 4 || !own()) return false;
        own()->runToMapTile(arg(t, 1), arg(t, 2), arg(t, 3));
    } else if (word == "gotonpc") {
        if (n < 2 || !own()) return false;
        // The second argument is optional and is passed as -1 when it is left out.
        own()->runToNpc(arg(t, 1), n == 2 ? -1 : arg(t, 2));
    } else if (word == "gotomonster") {
        // Only four or five tokens walk; any other count does nothing.
        if (n != 4 && n != 5) return true;
        // Tested after the token count, so a wrong count gives true even without an own character.
        if (!own()) return false;
        own()->runToMonster(arg(t, 1), arg(t, 2), arg(t, 3), n == 4 ? -1 : arg(t, 4));
    } else if (word == "gotocollect") {
        if (n < 4 || !own()) return false;
        own()->runToCollect(arg(t, 1), arg(t, 2), arg(t, 3));
    } else if (word == "dostory" || word == "showjhlltips") {
        // Links come from other players: only the game's own story scripts run.
        if (n < 2 || !isLinkScript(t[1])) return false;
        nav::playStoryScript(t[1]);
    } else if (word == "showjhllinfolayer") {
        if (n < 2) return false;
        nav::openStoryDungeonInfo(arg(t, 1));
    } else if (word == "enterdungoen") {
        if (n < 2) return false;
        // Refused here without asking the server, when either the escort flag or the status
        // forbids it.
        if (role().m_is_yabiao || role().m_status == kStatusEscortBlocked) {
            features::toastText(kTextEscorting);
        } else {
            proto::m_jh_fb_enter_tos request;
            request.m_dungeon_id = arg(t, 1);
            features::sendMessage(request);
        }
    } else if (word == "jionfamily") {
        if (n < 2) return false;
        // A role that already has a family sends no request and sees only the toast.
        if (role().m_family_id > 0) {
            features::toastText(kTextInFamily);
        } else {
            proto::m_family_apply_add_tos request;
            request.m_family_id = arg(t, 1);
            features::sendMessage(request);
        }
    } else if (word == "jionteam") {
        if (n < 2) return false;
        if (role().m_team_id > 0) {
            features::toastText(kTextInTeam);
        } else {
            proto::m_team_apply_tos request;
            request.m_role_id = arg(t, 1);
            request.m_op = 1;
            // The link supplies only the role applied to; the applicant is taken from the own
            // role, so a link cannot name someone else.
            request.m_applicant_id = role().m_role_id;
            features::sendMessage(request);
        }
    } else if (word == "openui") {
        return openUi(t);
    } else if (word == "biaoche_shink") {
        if (n < 2) return false;
        escortSignal(t[1]);
    } else if (word == "tutorial") {
        if (n < 2) return false;
        Tutorial::Instance()->showTutorial(arg(t, 1));
    } else if (word == "newfunc") {
        if (n < 2) return false;
        nav::showNewFunction(arg(t, 1));
    } else if (word == "close_panel") {
        if (n < 2) return false;
        // Closes the named panels one at a time and needs at least one tag, whereas close_allpanel
        // hands over its whole list, which may be empty.
        for (const int tag : tagsFrom(t)) LayerManager::Instance()->closePanel(tag);
    } else if (word == "close_allpanel") {
        LayerManager::Instance()->closeAllPanel(tagsFrom(t));
    } else if (word == "taskinfo") {
        if (n < 5) return false;
        // The last two arguments stay text and are not turned into numbers.
        nav::showTaskLink(arg(t, 1), arg(t, 2), t[3], t[4]);
    } else if (word == "maidinfo") {
        if (n < 2) return false;
        nav::showMaidLink(arg(t, 1));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The order matters: the empty check guards every later read of the first token, viewitem comes
// next so that it also works while the role keeps a stall, and all other commands must pass the
// stall check.
bool parse(const std::string& text) {
    const Tokens tokens = linkTokens(text);
    if (tokens.empty()) return false;
    if (tokens[0] == "viewitem") {
        if (tokens.size() < 2) return false;
        proto::m_chat_get_goods_tos request;
        // Only asks the server for the item; nothing is shown from here.
        request.m_goods_id = linkInt(tokens[1]);
        features::sendMessage(request);
        return true;
    }
    // A link from the configuration passes through this check again, because it enters by parse as
    // well.
    if (stalling()) {
        features::toastText(kTextStalling);
        return false;
    }
    return perform(tokens);
}

}  // namespace event
