#pragma once

#include <string>
#include <vector>

#include "data/fashion_table.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "data/table_context.h"
#include "data/title_cheats_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/sample_bag.h"
#include "features/items/ui_host.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/growth/p_shizhuang_info.h"
#include "protocol/messages/growth/p_title_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"

// A level-45 role of one of the three schools with every equipment slot of group 1 filled, a second group, spare
// equipment in the bag, three learned skills and an unlearned one, owned and unowned titles and fashions, for the
// gallery and the character screen tests.

namespace character_sample {

inline constexpr int kRoleId = 1001;

/// The own role's record of a school (1, 2 or 3); the head is the school's own picture, so no photo is chosen.
inline void fillRole(int school) {
    auto& role = XRoleCache::Instance()->_role;
    role = {};
    auto& base = role.m_base;
    auto& attr = role.m_attr;
    const char* names[] = {"Lin Qingfeng", "Su Xiaoyue", "Shi Lei"};
    base.m_role_id = attr.m_role_id = kRoleId;
    base.m_role_name = attr.m_role_name = names[(school - 1) % 3];
    base.m_head = school;
    base.m_faction_id = 1;
    base.m_family_id = 8;
    base.m_family_name = "Azure Cloud";
    base.m_sex = school == 2 ? 2 : 1;
    base.m_attack = 1250;
    base.m_defense = 860;
    base.m_max_hp = 9800;
    base.m_hp = 9800;
    base.m_neigong_attack = 540;
    base.m_neigong_defense = 470;
    base.m_critical = 210;
    base.m_hit = 330;
    base.m_miss = 180;
    base.m_ren_xing = 150;
    base.m_load_weight = 200;
    base.m_score = 23650;
    attr.m_level = 45;
    attr.m_exp = 36200;
    attr.m_next_level_exp = 58000;
    attr.m_category = school;
    attr.m_skin.m_category = school;
    attr.m_cur_equip_group_id = 1;
    attr.m_silver = 125000;
    attr.m_gold = 320;
}

inline proto::p_equip_info worn(int group, int slot, int goodsId) {
    proto::p_equip_info entry;
    entry.m_group = group;
    entry.m_type = slot;
    entry.m_goods_id = goodsId;
    return entry;
}

/// The own role and its bag: group 1 full, group 2 with the iron sword and armour, spare pieces in the bag.
inline void fillRoleAndBag(items::XItemsUiHost& host, int school = 1) {
    items_sample::loadSampleTables();
    data::XFashionXml::Instance()->loadXml();
    data::XTitleXml::Instance()->loadXml();
    data::XSkillTreeXml::Instance()->loadXml();
    items::loadItemSheets();
    items::setItemsHost(&host);
    fillRole(school);
    const int weapon = 10011301 + (school - 1) * 1000;
    const int body = 10021301 + (school - 1) * 1000;
    std::vector<proto::p_goods> goods = {
        items_sample::sampleGoods(1, weapon, 1, 30),     items_sample::sampleGoods(2, body, 1, 28),
        items_sample::sampleGoods(3, 10030001, 1, 25),   items_sample::sampleGoods(4, 10040001, 1, 20),
        items_sample::sampleGoods(5, 10050001, 1, 22),   items_sample::sampleGoods(6, 10060001, 1, 20),
        items_sample::sampleGoods(7, 10070001, 1, 18),   items_sample::sampleGoods(8, 10010001, 1, 12),
        items_sample::sampleGoods(9, 10020001, 1, 12),   items_sample::sampleGoods(10, weapon + 100, 1, 35),
        items_sample::sampleGoods(11, body - 200, 1, 5), items_sample::sampleGoods(12, 10012201, 1, 15),
        items_sample::sampleGoods(13, 70010001, 4),
    };
    auto& attr = XRoleCache::Instance()->_role.m_attr;
    attr.m_equips.clear();
    for (int slot = 1; slot <= 7; ++slot) attr.m_equips.push_back(worn(1, slot, slot));
    attr.m_equips.push_back(worn(2, 1, 8));
    attr.m_equips.push_back(worn(2, 2, 9));
    attr.m_equips.push_back(worn(2, 3, 3));
    proto::m_login_role_toc login;
    login.m_goods = goods;
    login.m_bag_info.m_max_grid = 60;
    for (const auto& g : goods) {
        if (g.m_id >= 10) login.m_bag_info.m_grid_goods.push_back(g.m_id);
    }
    login.m_role.m_attr = attr;
    items::XBagCache::Instance()->clear();
    items::XBagCache::Instance()->SetBagData(login);
}

/// The school's attack skill, its area skill at level 3 and its guard at level 1; the fourth is not learned.
inline void fillSkills(int school = 1) {
    auto list = boost::intrusive_ptr<proto::m_skill_getskills_toc>(new proto::m_skill_getskills_toc);
    for (const auto& [offset, level] : {std::pair{101, 1}, std::pair{102, 3}, std::pair{103, 1}}) {
        proto::p_role_skill skill;
        skill.m_skill_id = school * 1000 + offset;
        skill.m_level = level;
        list->m_skills.push_back(skill);
    }
    XSkillCache::Instance()->recv_skill_getskills(list);
}

/// Titles 1 (for good, locked), 2 (three days and two hours left, worn) and 5 (five hours left); 3, 4 and 6 not
/// owned.
inline void fillTitles() {
    const long long now = data::tableContext().serverTime();
    auto info = boost::intrusive_ptr<proto::m_title_info_toc>(new proto::m_title_info_toc);
    for (const auto& [id, left] :
         {std::pair{1, 0LL}, std::pair{2, 3 * 86400LL + 7200}, std::pair{5, 5 * 3600LL + 189}}) {
        proto::p_title_info title;
        title.m_title_id = id;
        title.m_end_time = left == 0 ? 0 : static_cast<int>(now + left);
        info->m_titles.push_back(title);
    }
    info->m_lock_title_id = 1;
    info->m_load_title_id = 2;
    XFBData::Instance()->_titleList = info;
}

/// The server's fashion list: the moon robe worn for good, the plum dress owned with hours left and the crown owned
/// (it has no figure, so it is not listed, but its bonus counts).
inline proto::m_shizhuang_shop_info_toc sampleFashions(int plumSecondsLeft = 5 * 3600) {
    const long long now = data::tableContext().serverTime();
    proto::m_shizhuang_shop_info_toc reply;
    for (const auto& [id, worn, end] :
         {std::tuple{60010001, true, 0LL}, std::tuple{60010002, false, now + plumSecondsLeft},
          std::tuple{60010004, false, 0LL}}) {
        proto::p_shizhuang_info fashion;
        fashion.m_type_id = id;
        fashion.m_is_load = worn;
        fashion.m_end_time = static_cast<int>(end);
        reply.m_fashions.push_back(fashion);
    }
    return reply;
}

}  // namespace character_sample
