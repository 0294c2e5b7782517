/*
 * Builds maid replies by hand and feeds them to the maid cache as if the server had sent them.
 * Small builders fill single records, two sample functions join these into the own reply and
 * another player's, and the last function hands both to the cache after setting up the bag, the
 * role and the tables. The results land in shared singletons, so a later test in the same process
 * can meet them. Times count from the table context's server time, which has to be in place before
 * the own reply is built.
 */
#pragma once

#include <vector>

#include "data/maid_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/items/sample_bag.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/maid_pet/p_nvpu_pos.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/font_manager.h"

// A level 45 role of VIP 4 with five maids of five qualities, a full first formation grid and a second one with
// two places, a wash result waiting on one maid, and a bag of level-up, luck and growth goods; for the gallery and
// the screen tests. The current maid is the orange one.

namespace maids_sample {

inline proto::p_fu_hun_attr washLine(int slot, int type, int value) {
    proto::p_fu_hun_attr line;
    line.m_slot = slot;
    line.m_attr_type = type;
    line.m_attr_value = value;
    return line;
}

// The record's own id is 100 above the table id, so a mix-up of the two shows at once: maid 3 has
// m_id 103 and m_nvpu_id 3. Figures grow with slot and id to tell the rows apart. For maid 1, slot
// 1 holds 6000 + 900 + 37 = 6937 experience and a wash value of 2500 + 1100 + 90 = 3690.
inline proto::p_nvpu_info sampleMaid(int id, int level, int friendly, int lines, int used, long long next) {
    proto::p_nvpu_info maid;
    maid.m_id = 100 + id;
    maid.m_nvpu_id = id;
    maid.m_level = level;
    maid.m_friendly = friendly;
    maid.m_shenjiao_times = used;
    maid.m_next_shenjiao_time = static_cast<int>(next);
    constexpr int kTypes[] = {1, 5, 7, 9, 11};
    for (int slot = 1; slot <= 5; ++slot) {
        proto::p_nvpu_exp exp;
        exp.m_type = slot;
        exp.m_exp = 6000 + 900 * slot + 37 * id;
        maid.m_exps.push_back(exp);
        // Experience fills five slots whatever the maid, while wash lines stop at the given count.
        // A count above five still gives five, so the index into kTypes stays within its five
        // entries.
        if (slot <= lines)
            maid.m_xilian_attrs.push_back(washLine(slot, kTypes[slot - 1], 2500 + 1100 * slot + 90 * id));
    }
    return maid;
}

// Places are pairs of position and maid, the position counted from 0 and the maid named by table
// id, not by the record id 100 higher.
inline proto::p_nvpu_grid sampleGrid(int id, std::vector<std::pair<int, int>> places) {
    proto::p_nvpu_grid grid;
    grid.m_grid_id = id;
    for (const auto& [pos, maidId] : places) {
        proto::p_nvpu_pos place;
        place.m_pos = pos;
        place.m_nvpu_id = maidId;
        grid.m_pos_list.push_back(place);
    }
    return grid;
}

inline void loadMaidTables() {
    data::XMaidXml::Instance()->loadXml();
    data::XMaidSuitXml::Instance()->loadXml();
    data::XMaidFriendlyXml::Instance()->loadXml();
    data::XMaidAttribXml::Instance()->loadXml();
    data::XMaidLevelXml::Instance()->loadXml();
    data::XMaidGridXml::Instance()->loadXml();
}

/// The own maids' reply the sample role gets.
inline proto::m_nvpu_info_toc sampleReply() {
    const long long now = data::tableContext().serverTime();
    proto::m_nvpu_info_toc reply;
    // The waiting result has four lines on slots 1 to 4, matching the four lines the maid already
    // has, so old and new can be compared row by row.
    auto washed = sampleMaid(2, 36, 420, 4, 3, now + 900);
    washed.m_xilian_new_attrs = {washLine(1, 1, 8200), washLine(2, 5, 3100), washLine(3, 7, 9900),
                                 washLine(4, 9, 5600)};
    // The list runs by falling level, 47 down to 5, and not by id: maid 5 stands before maid 4.
    // Times of now - 10 have already passed and the others are still ahead, so both states of the
    // wait appear.
    reply.m_nvpu_list = {sampleMaid(1, 47, 900, 5, 0, now - 10), washed, sampleMaid(3, 25, 650, 3, 1, now + 3725),
                         sampleMaid(5, 14, 120, 2, 1, now + 500), sampleMaid(4, 5, 30, 1, 0, now - 10)};
    // Maids 1 and 3 stand in both grids, so a maid may be placed more than once across formations.
    reply.m_grid_list = {sampleGrid(1, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}), sampleGrid(2, {{0, 1}, {1, 3}})};
    reply.m_friend_shenjiao_times = 4;
    return reply;
}

/// Another player's maids: three of them, one already interacted with today.
inline proto::m_nvpu_query_toc sampleOther() {
    proto::m_nvpu_query_toc reply;
    reply.m_role_id = 2002;
    // Maid 6 is not among the own maids, which gives the other player one that the sample role
    // lacks.
    for (const auto& [id, level, touched] : {std::tuple{3, 40, 0}, std::tuple{2, 20, 1}, std::tuple{6, 8, 0}}) {
        proto::p_friend_nvpu_info maid;
        maid.m_nvpu_id = id;
        maid.m_level = level;
        maid.m_shenjiao_times = touched;
        reply.m_nvpu_list.push_back(maid);
    }
    return reply;
}

/// Fills the bag, the role and the maid cache.
inline void fillSampleMaids(items_sample::SampleHost& host) {
    items_sample::fillSampleBag(host);
    XRenderer::init();
    loadMaidTables();
    proto::m_login_role_toc login;
    using items_sample::sampleGoods;
    login.m_goods = {sampleGoods(40, 40010101, 12), sampleGoods(41, 40010102, 1), sampleGoods(42, 50020001, 3),
                     sampleGoods(43, 50020002, 2),  sampleGoods(44, 50010001, 4), sampleGoods(45, 20010001, 5)};
    login.m_bag_info.m_max_grid = 60;
    // The grid names goods by id. Taking the ids from the goods list keeps the two in step when a
    // good is added.
    for (const auto& g : login.m_goods) login.m_bag_info.m_grid_goods.push_back(g.m_id);
    login.m_role.m_attr.m_silver = 125000;
    items::XBagCache::Instance()->SetBagData(login);
    auto* role = XRoleCache::Instance();
    role->_role.m_attr.m_level = 45;
    role->_vip.m_vip_level = 4;
    auto* cache = XMaidCache::Instance();
    // The cache outlives a single screen, so the choice and the flags are put back by hand before
    // the replies go in. Maid 1 and grid 1 are both part of the reply.
    cache->_currentMaidId = 1;
    cache->_currentGridId = 1;
    cache->_placing = false;
    cache->_levelUpCheck = false;
    cache->recv_nvpu_info(sampleReply());
    cache->recv_other_nvpu_info(sampleOther());
}

}  // namespace maids_sample
