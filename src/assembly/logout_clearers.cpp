#include "assembly/logout_clearers.h"

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/family/country/country_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/phone/phone_host.h"
#include "features/social/team/team_cache.h"
#include "hud/widgets/shortcut_cache.h"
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
#include "world/box9/box9_manager.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace assembly {

void addLogoutClearers() {
    static const bool added [[maybe_unused]] = [] {
        XLogin::addCacheClearer([] { XWorld::Instance()->clearMoveWayPoints(); });
        XLogin::addCacheClearer([] { XRoleCache::Instance()->reset(); });
        // The next role's stall is open only when its own server says so.
        XLogin::addCacheClearer([] { XGame::StallFinishTime = 0; });
        XLogin::addCacheClearer([] { XCountryCache::Instance()->clearData(); });
        XLogin::addCacheClearer([] { ObjectManager::Instance()->destroy(); });
        XLogin::addCacheClearer([] { XBox9Manager::Instance()->reset(); });
        XLogin::addCacheClearer([] { XMaidCache::Instance()->clearData(); });
        XLogin::addCacheClearer([] { XChatManager::Instance()->MessageClear(kChatAll); });
        XLogin::addCacheClearer([] {
            XTeamCache::Instance()->clearData();
            XFamilyCache::Instance()->clearData();
            XMailCache::Instance()->reset();
            XFriendCache::Instance()->clear();
            // The next account starts with no bound number, no invited numbers and no inviter seen.
            phone::clearPhoneState();
        });
        XLogin::addCacheClearer([] {
            XRoleCache::Instance()->_shenmiRefreshCount = 0;
            XChatManager::Instance()->_currentChannel = kChatWorld;
            XFBData::Instance()->_chosenChapter = 1;
        });
        // What the next role's login and start-up replies refill, but which its first messages would otherwise meet
        // in the last role's form: mission updates patch the held list, the gift clock reads the held panel, and the
        // bag, the depot and the shortcut bar show the last role's goods until their own lists come.
        XLogin::addCacheClearer([] {
            XMissionCache::Instance()->clear();
            XMissionCache::curMissionNpcID = 0;
            XRoleCache::Instance()->_onlineRewardPanel.reset();
            items::XBagCache::Instance()->clear();
            items::XWareHouseCache::Instance()->clear();
            XShortcutCache::Instance()->clear();
        });
        return true;
    }();
}

}  // namespace assembly
