/*
 * Fills protocol records in memory from a few plain arguments, leaving the fields not named at
 * their defaults. The builders return records by value and share no state; the sign-in builder
 * uses the item builder for its groups.
 */
#pragma once

#include <string>
#include <vector>

#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/p_level_gift.h"
#include "protocol/messages/mission_welfare/p_qian_dao_config.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

// Small builders of the welfare and ranking records for the tests and the gallery.
namespace welfare_sample {

inline proto::p_item item(int goodsId, int amount) {
    proto::p_item i;
    i.m_goods_id = goodsId;
    i.m_amount = amount;
    return i;
}

inline proto::p_level_gift gift(int level, int amount, int state) {
    proto::p_level_gift g;
    g.m_level = level;
    g.m_num = amount;
    g.m_state = state;
    return g;
}

inline proto::p_task_info task(int id, int count) {
    proto::p_task_info t;
    t.m_id = id;
    t.m_num = count;
    return t;
}

// The columns may be fewer than a list shows, or none, which lets a test send a short row.
inline proto::p_rank_row rankRow(int place, int roleId, std::vector<std::string> columns) {
    proto::p_rank_row r;
    r.m_place = place;
    r.m_id = roleId;
    r.m_columns = std::move(columns);
    return r;
}

/// The sign-in state of a month: the days signed, the groups taken and five reward groups.
inline proto::m_qian_dao_info_toc signInInfo(std::vector<int> days, std::vector<int> taken, bool signedToday) {
    proto::m_qian_dao_info_toc info;
    info.m_is_qiandao = signedToday;
    info.m_day_list = std::move(days);
    info.m_reward_list = std::move(taken);
    info.m_buqian_cost = 20;
    // Group numbers start at 1, the same numbering that the taken list uses.
    for (int group = 1; group <= 5; ++group) {
        proto::p_qian_dao_config config;
        config.m_id = group;
        config.m_items = {item(20010001, group * 2)};
        config.m_silver = 2000 * group;
        // The amounts grow with the group: group 1 gives 2 items, 2000 silver and 5 here, group 5
        // gives 10, 10000 and 25. All three are above zero, and the sign-in test counts on three
        // entries in the reward popup.
        config.m_field3 = 5 * group;
        info.m_config_list.push_back(config);
    }
    return info;
}

}  // namespace welfare_sample
