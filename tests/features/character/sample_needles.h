/*
 * Makes needle records from the level table and puts them, with the grid cells and one meridian
 * record, straight into the shared XRoleBoostData instance. Filling loads the tables first,
 * because each needle looks up its experience and attributes there while it is being built.
 * Screens that read the store afterwards see the sample as their state, and a second fill replaces
 * the first.
 */
#pragma once

#include <vector>

#include "data/country_tables.h"
#include "data/meridian_tables.h"
#include "features/character/growth/needle_store.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

// Sample needles and a meridian grid for the growth screens: needles of every quality and star, four of them in
// the grid (the heart meridian complete), the rest loose.

namespace needles_sample {

/// A needle `percent` of the way through its level, with the level table's attributes.
inline proto::p_jinzhen_info needle(int id, int type, const char* name, int quality, int star, int level, int percent) {
    // Experience asked for at a level; a level without a table row counts as 0, so a needle can
    // still be built.
    const auto needExp = [&](int lv) {
        const auto* r = data::XJingZhenDataXml::Instance()->GetJingMaiData({type, lv});
        return r ? r->need_exp : 0;
    };
    const int from = needExp(level - 1);
    // The division comes last so that whole numbers keep the fraction: from 200 to 300 at 40
    // percent gives 200 + 100 * 40 / 100 = 240.
    const int exp = from + (needExp(level) - from) * percent / 100;
    const int nextExp = needExp(level);
    proto::p_jinzhen_info n;
    n.m_jinzhen_id = id;
    n.m_type_id = type;
    n.m_name = name;
    n.m_quality = quality;
    n.m_star = star;
    n.m_level = level;
    n.m_exp = exp;
    n.m_next_exp = nextExp;
    n.m_quality_stage = 1;
    const auto* record = data::XJingZhenDataXml::Instance()->GetJingMaiData({type, level});
    // Without a row for this type and level the attributes keep the record's defaults.
    if (record) {
        n.m_attack = record->attack;
        n.m_defense = record->defence;
        n.m_max_hp = record->hp;
        n.m_neigong_attack = record->attack_ex;
        n.m_neigong_defense = record->defence_ex;
    }
    n.m_attack_grow = n.m_defense_grow = n.m_max_hp_grow = n.m_neigong_attack_grow = n.m_neigong_defense_grow = 12500;
    return n;
}

inline void loadGrowthTables() {
    data::XJingMaiXml::Instance()->loadXml();
    data::XJingZhenDataXml::Instance()->loadXml();
    data::XJinzhenQualityupXml::Instance()->loadXml();
}

/// Fills the store: nine cells, needles 1, 2, 3 and 5 in cells 1, 2, 3 and 5.
inline void fillSampleNeedles() {
    loadGrowthTables();
    auto* store = XRoleBoostData::Instance();
    store->_needles = {
        needle(1, 60090001, "Jade Pin", 2, 3, 8, 40), needle(2, 60090002, "Iron Pin", 3, 2, 5, 70),
        needle(3, 60090003, "Moon Pin", 4, 1, 10, 0), needle(5, 60090004, "Gold Pin", 5, 4, 3, 25),
        needle(6, 60090001, "Jade Pin", 2, 0, 1, 10), needle(7, 60090002, "Iron Pin", 3, 0, 2, 30),
        needle(8, 60090003, "Moon Pin", 4, 0, 1, 0),  needle(9, 60090004, "Gold Pin", 5, 5, 12, 80),
        needle(10, 60090001, "Jade Pin", 1, 0, 1, 5),
    };
    // Cells are appended below, so old ones must go first or a second fill would leave eighteen.
    store->_grids.clear();
    for (int pos = 1; pos <= 9; ++pos) {
        proto::p_jinzhen_grid cell;
        cell.m_grid_pos = pos;
        // Cells 1, 2, 3 and 5 hold the needle of their own number; cell 4 and cells 6 to 9 get 0,
        // no needle.
        cell.m_jinzhen_id = (pos <= 3 || pos == 5) ? (pos == 5 ? 5 : pos) : 0;
        store->_grids.push_back(cell);
    }
    proto::p_jingmai_info heart;
    heart.m_jingmai_id = 1;
    heart.m_attack = 10;
    heart.m_max_hp = 50;
    heart.m_rate = 1250;
    store->_jingmaiInfos = {heart};
    store->_targetPos = 0;
}

}  // namespace needles_sample
