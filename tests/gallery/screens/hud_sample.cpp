#include "gallery/screens/hud_sample.h"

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
#include "protocol/messages/shared_records.h"
#include "ui/layer.h"

namespace hud_sample {

SampleWorld& world() {
    static SampleWorld sample;
    return sample;
}

void fill(engine::Scene& scene) {
    world() = SampleWorld();
    XHudWorld::install(&world());
    data::XGameConfigXml::Instance()->loadXml();
    data::XNewFuncXml::Instance()->loadXml();
    data::XMapXml::Instance()->loadXml();
    data::XNpcXml::Instance()->LoadNpcData();
    data::XMissionXml::Instance()->loadXml();
    data::XSkillTreeXml::Instance()->loadXml();
    data::XItemXml::Instance()->loadXml();
    data::XOnlineRewardXml::Instance()->loadXml();
    auto& role = XRoleCache::Instance()->_role;
    role.m_base.m_role_id = 10021;
    role.m_base.m_role_name = "林风";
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
    world().path = {{21, 24}, {22, 23}, {23, 22}, {24, 21}, {25, 20}, {26, 19}, {27, 18}};
    XLoginInfo::Instance()->_server.name = "Misty Vale 3";
    SystemConfig::Instance()->sceneZoom = 100;
    SystemConfig::Instance()->voiceWorld = true;
    auto* backdrop = engine::Sprite::create("loading.jpg");
    if (backdrop) {
        backdrop->setAnchorPoint({0, 0});
        scene.addChild(backdrop, -10);
    }
}

}  // namespace hud_sample
