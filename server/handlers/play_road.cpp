// The road into play: the role login with the player's settings pushed ahead of it, the pushes that follow the
// first map entry of a link (skills, shortcut bar, VIP and the letters, which start the client's request chain),
// the chain's country reply (the mission list that ends the chain is the missions' own), and the answers to the
// batch of requests the client sends when its loading screen ends. The own role's record here and the map's record of
// it come from the same saved values.

#include "server/handlers/play_road.h"

#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_vip_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/character_store.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mail_store.h"
#include "server/handlers/needles.h"
#include "server/handlers/role_settings.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/world_state.h"

namespace server {

namespace {

constexpr const char* kNotLoggedIn = "Please log in first.";
constexpr const char* kNoSuchRole = "That role is not on this account.";
constexpr const char* kWelcomeSender = "Mirewood";
constexpr const char* kWelcomeTitle = "Welcome";
constexpr const char* kWelcomeText = "Welcome to Mirewood. The village head is waiting for you.";
/// Set once the welcome letter is in the role's mailbox.
constexpr const char* kWelcomeSentKey = "welcome_letter_sent";

constexpr int kSkillShortcut = 1;

/// The bar a role starts with: its school's second skill in the first slot.
proto::m_shortcut_init_toc startShortcuts(int category) {
    proto::m_shortcut_init_toc shortcuts;
    proto::p_shortcut bar;
    bar.m_kind = kSkillShortcut;
    bar.m_skill_id = schoolSkills(category)[1];
    bar.m_slot = 1;
    shortcuts.m_shortcuts.push_back(bar);
    return shortcuts;
}

void pushStartupRecords(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    const int category = static_cast<int>(role->number("category", 1));

    proto::m_skill_getskills_toc skills;
    skills.m_skills = learnedSkills(r.db(), role->id, category, static_cast<int>(role->number("level", 1)));
    r.session.push(skills);

    // The bar as the player last arranged it.
    r.session.push(storedShortcuts(r.world, role->id).value_or(startShortcuts(category)));

    proto::m_vip_info_toc vip;
    vip.m_vip = commerce_money::vipRecord(*role);
    r.session.push(vip);

    // The welcome letter is put in the mailbox once, at the role's first start.
    if (role->number(kWelcomeSentKey) == 0) {
        r.world.updateRole(role->id, [](Role& started) { started.numbers[kWelcomeSentKey] = 1; });
        proto::p_letter_info welcome;
        welcome.m_sender_name = kWelcomeSender;
        welcome.m_title = kWelcomeTitle;
        welcome.m_content = kWelcomeText;
        welcome.m_kind = mail::kKindSystem;
        welcome.m_send_time = static_cast<int>(role->number("created", r.world.now()));
        mail::post(r.world, nullptr, role->id, welcome);
    }
    // The mailbox, once a link. Nothing asks for it: its arrival starts the client's chain of depot, dummy roles,
    // country and missions, without which no feature gate ever opens; an empty one is told too.
    proto::m_letter_get_toc letters;
    letters.m_letters = mail::lettersOf(r.world, role->id);
    r.session.push(letters);
}

/// Answers a request that the client sends once its loading ends with the reply's defaults.
template <class Request_, class Reply>
void answerWithDefaults(HandlerSet& set) {
    set.on(Request_::kName, [](Request& r) {
        if (r.session.roleId != 0) r.session.push(Reply{});
    });
}

void install(HandlerSet& set) {
    set.on(proto::m_login_role_tos::kName, [](Request& r) {
        const auto login = requestAs<proto::m_login_role_tos>(r);
        proto::m_login_role_toc reply;
        const auto role = r.world.role(login.m_role_id);
        if (r.session.account.empty()) {
            reply.m_succ = false;
            reply.m_reason = kNotLoggedIn;
        } else if (!role || role->account != r.session.account) {
            reply.m_succ = false;
            reply.m_reason = kNoSuchRole;
        } else {
            r.session.roleId = role->id;
            // The settings come first: the map entry scales the world by them, and a zoom of 0 hides it.
            proto::m_system_config_toc settings;
            settings.m_config = storedSettings(r.world, role->id);
            r.session.push(settings);

            reply.m_role = ownRoleRecord(*role, world_sim::mapWorld(r.world));
            const auto family = family_store::membershipOf(r.world, role->id);
            reply.m_role.m_base.m_family_id = family.familyId;
            reply.m_role.m_base.m_family_name = family.familyName;
            reply.m_role.m_is_huoyue = welfare::dailyBoxWaiting(r, role->id);
            fillLogin(ItemStore::load(*role), reply);
            fillNeedleLogin(r, reply);
            reply.m_server_time = static_cast<int>(r.world.now());
            reply.m_open_time = static_cast<int>(role->number("created", r.world.now()));
        }
        r.session.push(reply);
    });

    set.after(proto::m_map_enter_tos::kName, [](Request& r) {
        if (r.session.roleId == 0 || r.session.startedRole == r.session.roleId) return;
        r.session.startedRole = r.session.roleId;
        pushStartupRecords(r);
    });
}

const FeatureHandlers registered(install);

}  // namespace

proto::p_role ownRoleRecord(const Role& role, world_sim::MapWorld& live) {
    // The role as the map will show it: the living player when it is in the world already (a second login in the
    // same run), else what its first map entry makes of the saved values.
    world_sim::Player p;
    {
        std::lock_guard lock(live.mutex);
        const auto found = live.players.find(role.id);
        if (found != live.players.end() && found->second.roleId != 0) p = found->second;
    }
    if (p.roleId == 0) {
        p.roleId = role.id;
        p.name = role.name;
        p.country = static_cast<int>(role.number("country", 0));
        p.category = static_cast<int>(role.number("category", 1));
        p.head = static_cast<int>(role.number("head", 0));
        p.level = static_cast<int>(role.number("level", 1));
        p.exp = static_cast<double>(role.number("exp", 0));
        const RoleSpot spot = roleSpot(role);
        p.map = spot.map;
        p.tile = {spot.x, spot.y};
        p.maxHp = world_sim::maxHpOfLevel(p.level);
        p.hp = world_sim::savedHp(role, p.maxHp);
    }
    const auto shown = world_sim::roleRecord(p);

    proto::p_role record;
    auto& base = record.m_base;
    base.m_role_id = p.roleId;
    base.m_role_name = p.name;
    base.m_account_name = role.account;
    base.m_sex = static_cast<int>(role.number("sex", 1));
    base.m_create_time = static_cast<int>(role.number("created", 0));
    base.m_head = shown.m_skin.m_head;
    base.m_faction_id = shown.m_faction_id;
    base.m_status = shown.m_status;
    base.m_hp = shown.m_hp;
    base.m_max_hp = shown.m_max_hp;
    base.m_mp = shown.m_mp;
    base.m_max_mp = shown.m_max_mp;
    base.m_move_speed = shown.m_move_speed;
    base.m_load_weight = world_sim::loadWeightOfLevel(p.level);
    base.m_pk_mode = static_cast<int>(role.number("pk_mode", 0));
    base.m_country_change_count = static_cast<int>(role.number("country_changes", 0));
    base.m_score = world_sim::powerOfLevel(p.level);

    auto& attr = record.m_attr;
    attr.m_role_id = p.roleId;
    attr.m_role_name = p.name;
    attr.m_level = shown.m_level;
    attr.m_exp = p.exp;
    attr.m_next_level_exp = world_sim::nextLevelExp(p.level);
    attr.m_category = p.category;
    attr.m_skin = shown.m_skin;
    attr.m_map_id = p.map;
    attr.m_gold_relive_count = static_cast<int>(role.number(world_sim::kGoldRelivesKey));
    attr.m_pos = shown.m_pos;
    return record;
}

std::array<int, 2> schoolSkills(int category) {
    return {category * 1000 + 101, category * 1000 + 102};
}

RoleSpot roleSpot(const Role& role) {
    RoleSpot spot{static_cast<int>(role.number("map", world_sim::kBirthMap)),
                  static_cast<int>(role.number("tx", kBirthX)), static_cast<int>(role.number("ty", kBirthY))};
    if (spot.map != 10101 && spot.map != 10102 && spot.map != 10201 && spot.map != world_sim::kUnderPalace)
        spot = {world_sim::kBirthMap, kBirthX, kBirthY};
    return spot;
}

}  // namespace server
