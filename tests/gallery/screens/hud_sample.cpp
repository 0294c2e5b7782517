/*
 * Prepares the state the HUD screens are drawn from. fill() resets one shared sample world,
 * installs it with the text services, loads the data tables, writes the role, login and config
 * singletons directly and adds a backdrop to the scene. holdMissions() and holdShortcuts() work
 * differently: they build protocol messages and pass them to the caches' own receiving methods.
 * All of it is global state that lasts until something overwrites it, and fill() itself makes no
 * call to the mission, skill or shortcut caches.
 */
#include "gallery/screens/hud_sample.h"

#include <algorithm>

#include "app/core/login_info.h"
#include "app/core/system_config.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/npc_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "data/tutorial_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/ui_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "hud/widgets/shortcut_cache.h"
#include "platform/engine/director.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/layer.h"
#include "ui/text_format.h"

namespace hud_sample {

namespace {

/// The texts and formats of the text table, as the game has them; nothing is sent.
class SampleServices : public features::GameServices {
public:
    std::string text(int id) const override { return textOf(TextId{id}); }
    std::string format(std::string_view format, const std::vector<features::TextArg>& args) const override {
        return formatTextArgs(format, args);
    }
};

}  // namespace

SampleWorld& world() {
    // Created on the first call and kept for the rest of the run, so the pointer given to
    // XHudWorld::install() stays valid.
    static SampleWorld sample;
    return sample;
}

void fill(engine::Scene& scene) {
    // Assigning a fresh object drops the path and target of an earlier screen while the address
    // stays the same.
    world() = SampleWorld();
    XHudWorld::install(&world());
    // Static because its address is handed on and has to outlive this call.
    static SampleServices services;
    features::setGameServices(&services);
    items::loadItemSheets();  // the staged loading has them in the game
    data::XGameConfigXml::Instance()->loadXml();
    data::XNewFuncXml::Instance()->loadXml();
    data::XMapXml::Instance()->loadXml();
    data::XNpcXml::Instance()->LoadNpcData();
    data::XMissionXml::Instance()->loadXml();
    data::XSkillTreeXml::Instance()->loadXml();
    data::XItemXml::Instance()->loadXml();
    data::XOnlineRewardXml::Instance()->loadXml();
    // A reference, so the writes below land in the cache itself. The amounts leave each pair
    // partly full: 3120 of 4200 hp is about 74%, 52000 of 80000 experience is 65%.
    auto& role = XRoleCache::Instance()->_role;
    role.m_base.m_role_id = 10021;
    role.m_base.m_role_name = "Lin Feng";
    role.m_base.m_faction_id = 2;
    role.m_base.m_hp = 3120;
    role.m_base.m_max_hp = 4200;
    role.m_base.m_mp = 860;
    role.m_base.m_max_mp = 1200;
    role.m_base.m_score = 15820;
    role.m_attr.m_level = 32;
    role.m_attr.m_category = 1;
    role.m_attr.m_exp = 52000;
    role.m_attr.m_next_level_exp = 80000;
    role.m_attr.m_cur_energy = 1400;
    role.m_attr.m_max_energy = 2000;
    // Starts next to ownTile(), which is {20, 24}, and moves on one tile at a time. It has to
    // follow the reset above, which empties the path.
    world().path = {{21, 24}, {22, 23}, {23, 22}, {24, 21}, {25, 20}, {26, 19}, {27, 18}};
    XLoginInfo::Instance()->_server.name = "Misty Vale 3";
    SystemConfig::Instance()->sceneScalePct = 100;
    SystemConfig::Instance()->voiceAutoPlayWorld = true;
    auto* backdrop = engine::Sprite::create("loading.jpg");
    if (backdrop) {
        // It stands for the map, which fills the window whatever its size.
        const auto window = engine::Director::getInstance()->getWinSize();
        const auto size = backdrop->getContentSize();
        backdrop->setAnchorPoint({0, 0});
        // The larger ratio covers the window in both directions. A 1000x500 picture in a 1280x720
        // window gives 1.28 and 1.44; at 1.44 it becomes 1440x720, with 160 cut off in width. The
        // smaller ratio would leave 80 of the height bare.
        backdrop->setScale(std::max(window.width / size.width, window.height / size.height));
        // The negative order keeps it behind children added with the default order.
        scene.addChild(backdrop, -10);
    }
}

proto::p_mission_info missionRecord(int id, int status, int step) {
    proto::p_mission_info record;
    record.m_id = id;
    record.m_type = 1;
    record.m_status = status;
    record.m_step = step;
    return record;
}

void holdMissions() {
    boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
    // Status 3 is the mission to hand in, 2 the one under way and 1 the one to take.
    list->m_missions = {missionRecord(1001, 3, 2), missionRecord(1002, 2, 0), missionRecord(1004, 1, 0)};
    XMissionCache::Instance()->setMissionList(list);
}

void holdShortcuts() {
    boost::intrusive_ptr<proto::m_skill_getskills_toc> skills(new proto::m_skill_getskills_toc());
    // These ids have to match the ones in the shortcut list below, so that each slot refers to a
    // skill the role has learned.
    for (int id : {1101, 1102}) {
        proto::p_role_skill skill;
        skill.m_skill_id = id;
        skill.m_level = 1;
        skills->m_skills.push_back(skill);
    }
    XSkillCache::Instance()->recv_skill_getskills(skills);
    boost::intrusive_ptr<proto::m_shortcut_init_toc> layout(new proto::m_shortcut_init_toc());
    // The pairs are spelled out because a range-for cannot deduce a type from nested braces. Slots
    // count from 1 here: skill 1101 goes to slot 1, 1102 to slot 2.
    for (auto [id, slot] : {std::pair{1101, 1}, std::pair{1102, 2}}) {
        proto::p_shortcut entry;
        entry.m_kind = ShortcutSkill;
        entry.m_skill_id = id;
        entry.m_slot = slot;
        layout->m_shortcuts.push_back(entry);
    }
    XShortcutCache::Instance()->recv_shortcut_init(layout);
}

}  // namespace hud_sample
