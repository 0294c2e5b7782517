/*
 * Builds fixed family data in the shape of server replies, for screens that run without a server.
 * The record, family list, applicants, shop and rankings each have a builder that returns its
 * result by value. fillSampleFamily and the loadTables it calls change shared state: they load
 * tables, write the own role into the role cache and hand the record to the family cache. The same
 * ids, names and funds recur across the builders, so a change to one must be carried to the
 * others. Member and event times count back from the server time.
 */
#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "data/pk_family_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_apply_info.h"
#include "protocol/messages/family_country/p_family_build_info.h"
#include "protocol/messages/family_country/p_family_event.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

// A family of eleven for the gallery and the screen tests: a head, members in every post and two apprentices, the
// own role among the elders, some offline; its hall at level 2, a notice and a recruiting text, learned skills, an
// event record, the applicants waiting, the goods of its shop and its rankings.

namespace family_sample {

// Must stay the id of a row in sampleRecord, because fillSampleFamily finds the own member by it.
// The people ranking uses it for its third row.
inline constexpr int kOwnRoleId = 1002;
// Ties together the record, the own role, the first entry of sampleFamilies and the Cloud Hall row
// of the family ranking.
inline constexpr int kFamilyId = 7;

// One total fills both the standing and the funds history, so the two figures agree for every
// member built here.
inline proto::p_role_member_list member(int id, const std::string& name, int level, int post, int career, bool online,
                                        int week, int total) {
    const auto now = static_cast<int>(data::tableContext().serverTime());
    proto::p_role_member_list m;
    m.m_role_id = id;
    m.m_role_name = name;
    m.m_level = level;
    m.m_member_level = post;
    m.m_standing = total;
    // Online members get the current server time, offline ones a time three to seven days back,
    // spread by id: 1004 % 5 is 4, so that member was last seen 3 + 4 = 7 days ago.
    m.m_field6 = online ? now : now - 3 * 86400 - id % 5 * 86400;
    m.m_week_funds = week;
    m.m_history_funds = total;
    m.m_is_online = online;
    m.m_faction_id = 1;
    m.m_category = career;
    // Lies 34 to 40 days back: 1001 % 7 is 0 and gives 40 days, 1007 % 7 is 6 and gives 34.
    m.m_field12 = now - 40 * 86400 + id % 7 * 86400;
    return m;
}

inline proto::p_notice_info notice(int kind, const std::string& text) {
    proto::p_notice_info n;
    n.m_type = kind;
    n.m_content = text;
    return n;
}

// The summary repeats facts held elsewhere in the record: the member count is the length of the
// member list, the leader is its first row, and the level equals that of build 0. Keep these in
// step when editing.
inline proto::m_family_info_toc sampleRecord() {
    proto::m_family_info_toc record;
    auto& s = record.m_summary;
    s.m_family_id = kFamilyId;
    s.m_family_name = "Cloud Hall";
    s.m_level = 2;
    s.m_member_num = 11;
    s.m_max_member_num = 30;
    s.m_leader_name = "Li Mubai";
    s.m_funds = 1840;
    // Kind 2 stands before kind 1, so a reader has to pick a text by its type and not by its
    // position.
    s.m_notices = {notice(2, "Strong hands wanted for the hall contest."),
                   notice(1, "Hall contest on Friday at 20:00. Bring potions and be on time.")};
    s.m_faction_id = 1;
    s.m_leader_id = 1001;
    record.m_self_info.m_devote = 460;
    record.m_self_info.m_benefit = 1000;
    record.m_self_info.m_is_get_benefit = false;
    proto::p_family_skill_info blades;
    blades.m_skill_id = 1;
    blades.m_level = 1;
    proto::p_family_skill_info rewards;
    rewards.m_skill_id = 3;
    rewards.m_level = 1;
    record.m_self_info.m_skills = {blades, rewards};
    record.m_self_info.m_field9 = 320;
    // Arguments after the name are level, post, career, online, week's funds and total funds. The
    // rows run by post from 1 to 6 with falling totals, and four of the eleven are offline. The
    // first three totals come back in sampleRanking.
    record.m_members = {
        member(1001, "Li Mubai", 45, 1, 1, true, 300, 2400),
        member(kOwnRoleId, "Yu Xiulian", 41, 2, 2, true, 180, 1460),
        member(1003, "Tiger Wen", 39, 3, 3, true, 90, 760),
        member(1004, "Yu Jiaolong", 38, 4, 2, false, 60, 540),
        member(1005, "Old Cheng", 36, 4, 1, true, 40, 380),
        member(1006, "Tiger Luo", 35, 5, 3, true, 25, 300),
        member(1007, "Lin Hua", 33, 5, 2, false, 0, 120),
        member(1008, "Prince Bei", 31, 5, 1, false, 10, 90),
        member(1009, "Ma Yun", 30, 5, 3, true, 5, 40),
        member(1010, "Little Lotus", 24, 6, 2, true, 0, 0),
        member(1011, "Ah Fu", 22, 6, 1, false, 0, 0),
    };
    proto::p_family_build_info hall;
    hall.m_build_id = 0;
    hall.m_level = 2;
    proto::p_family_build_info skills;
    skills.m_build_id = 1;
    skills.m_level = 1;
    record.m_builds = {hall, skills};
    record.m_no_apply = false;
    return record;
}

inline void loadTables() {
    data::XFamilyBulidFamilyXml::Instance()->loadXml();
    data::XFamilyBulidSkillXml::Instance()->loadXml();
    // Loaded only while the skill list is empty, so skills already in the table stay as they are.
    // The two tables above are loaded on every call.
    if (data::XFamilySkillXml::Instance()->getSkillList().empty()) data::XFamilySkillXml::Instance()->loadXml();
}

/// The own role as the elder of the sample family, the record held by the family cache.
inline void fillSampleFamily(int ownPost = 2) {
    // Comes first so that the tables are filled before the family cache receives a record that
    // refers to builds and skills.
    loadTables();
    auto* role = XRoleCache::Instance();
    // Only these fields are written; the rest of the role keeps what it held, and nothing here
    // puts the old values back afterwards.
    role->_role.m_base.m_role_id = kOwnRoleId;
    role->_role.m_base.m_role_name = "Yu Xiulian";
    role->_role.m_base.m_family_id = kFamilyId;
    role->_role.m_base.m_faction_id = 1;
    role->_role.m_attr.m_role_id = kOwnRoleId;
    auto record = sampleRecord();
    // Changes the post in the own row alone. The summary still names 1001 as leader, whatever
    // ownPost is.
    for (auto& m : record.m_members) {
        if (m.m_role_id == kOwnRoleId) m.m_member_level = ownPost;
    }
    // The cache gets a heap copy held by a counted pointer, which deletes the message when the
    // last reference goes.
    XFamilyCache::Instance()->recv_family_info(boost::intrusive_ptr(new proto::m_family_info_toc(record)));
    auto& events = XFamilyCache::Instance()->_events;
    // Without clearing, a second call would append five more events to the first five.
    events.clear();
    const auto now = static_cast<int>(data::tableContext().serverTime());
    const char* texts[] = {"Li Mubai founded the family.", "Yu Xiulian joined the family.", "Tiger Wen gave 300 funds.",
                           "The family hall rose to level 2.", "Little Lotus joined the family."};
    for (int i = 0; i < 5; ++i) {
        proto::p_family_event e;
        // Oldest first, one day apart: i = 0 lies five days back, i = 4 one day.
        e.m_time = now - (5 - i) * 86400;
        e.m_content = texts[i];
        events.push_back(e);
    }
}

inline std::vector<proto::p_family_summary> sampleFamilies() {
    std::vector<proto::p_family_summary> families;
    // The five arrays are read by the same index. Entry 0 repeats the name, head, level and member
    // counts of sampleRecord, and entry 1 is full at 40 of 40.
    const char* names[] = {"Cloud Hall", "Iron Lotus", "White Horse", "Jade Gate", "Red Cliff", "Heavenpeak"};
    const char* heads[] = {"Li Mubai", "Wu Song", "Huineng", "Lady Qin", "Zhou Yu", "Granny Tian"};
    const int levels[] = {2, 3, 2, 1, 1, 1};
    const int members[] = {11, 40, 18, 7, 12, 20};
    const int limits[] = {30, 40, 30, 20, 20, 20};
    for (int i = 0; i < 6; ++i) {
        proto::p_family_summary f;
        // The other families get 21 to 25, ids that sampleRanking repeats for the names it shares
        // with this list.
        f.m_family_id = i == 0 ? kFamilyId : 20 + i;
        f.m_family_name = names[i];
        f.m_level = levels[i];
        f.m_member_num = members[i];
        f.m_max_member_num = limits[i];
        f.m_leader_name = heads[i];
        // Only Red Cliff belongs to another faction than the own role.
        f.m_faction_id = i == 4 ? 2 : 1;
        f.m_leader_id = 1001 + i * 100;
        // The std::string is needed to start the concatenation, since two plain character pointers
        // can't be added.
        f.m_notices = {notice(1, std::string("Welcome to ") + names[i] + ". We hunt every evening.")};
        families.push_back(f);
    }
    return families;
}

inline proto::m_family_apply_info_toc sampleApplicants() {
    proto::m_family_apply_info_toc reply;
    const char* names[] = {"Zhang Sanfeng", "Swift Li", "Autumn Moon", "Stone Bao"};
    for (int i = 0; i < 4; ++i) {
        proto::p_family_apply_info a;
        // Ids 2001 to 2004 stay clear of the member and leader ids, so no applicant is already in
        // a family.
        a.m_role_id = 2001 + i;
        a.m_role_name = names[i];
        // Gives levels 28, 31, 34 and 37; the category below runs 1, 2, 3 and back to 1.
        a.m_level = 28 + i * 3;
        a.m_category = 1 + i % 3;
        a.m_faction_id = 1;
        reply.m_applies.push_back(a);
    }
    return reply;
}

inline proto::p_shop_currency price(int kind, int base, int mode, int step) {
    proto::p_shop_currency line;
    line.m_currency = kind;
    line.m_base = base;
    line.m_price_mode = mode;
    line.m_step = step;
    return line;
}

inline proto::m_shop_all_goods_toc sampleShop() {
    proto::m_shop_all_goods_toc reply;
    reply.m_shop_id = 10002;
    const int types[] = {20010001, 40010002, 30010001, 80010001};
    // Covers price modes 1, 2 and 0, the last with no step, and a second currency in the fourth
    // entry.
    const proto::p_shop_currency prices[] = {price(7, 10, 1, 10), price(7, 50, 2, 5), price(7, 30, 0, 0),
                                             price(1, 2000, 0, 0)};
    // A limit of 0 marks goods sold without a limit. For limited goods the stock is what is left:
    // entry 2 has 5 - 1 = 4, entry 3 has 3 - 0 = 3.
    const int limits[] = {0, 5, 3, 0};
    const int bought[] = {2, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        proto::p_shop_goods_info g;
        g.m_shop_id = 10002;
        g.m_entry_id = i + 1;
        g.m_type_id = types[i];
        g.m_price = {prices[i]};
        g.m_limited = limits[i] > 0;
        g.m_stock = limits[i] - bought[i];
        g.m_bought = bought[i];
        reply.m_goods.push_back(g);
    }
    return reply;
}

// Rank id 1010 yields rows of families, any other id rows of people. Both have five rows of three
// text columns, numbers included.
inline proto::m_ranking_get_rank_toc sampleRanking(int id) {
    proto::m_ranking_get_rank_toc reply;
    reply.m_rank_id = id;
    const char* families[][3] = {{"Iron Lotus", "Wu Song", "5200"},
                                 {"Cloud Hall", "Li Mubai", "1840"},
                                 {"White Horse", "Huineng", "1500"},
                                 {"Red Cliff", "Zhou Yu", "960"},
                                 {"Jade Gate", "Lady Qin", "410"}};
    const char* people[][3] = {{"Li Mubai", "Cloud Hall", "2400"},
                               {"Wu Song", "Iron Lotus", "2100"},
                               {"Yu Xiulian", "Cloud Hall", "1460"},
                               {"Huineng", "White Horse", "900"},
                               {"Tiger Wen", "Cloud Hall", "760"}};
    // Both id lists follow the row order of the tables above, so moving a row means moving its id.
    // White Horse is 22 here as in sampleFamilies.
    const int familyIds[] = {21, kFamilyId, 22, 24, 23};
    const int roleIds[] = {1001, 1101, kOwnRoleId, 1201, 1003};
    for (int i = 0; i < 5; ++i) {
        proto::p_rank_row row;
        row.m_place = i + 1;
        row.m_id = id == 1010 ? familyIds[i] : roleIds[i];
        // Binds to the chosen row without copying it, which works because both tables have rows of
        // the same array type.
        const auto& texts = id == 1010 ? families[i] : people[i];
        row.m_columns = {texts[0], texts[1], texts[2]};
        reply.m_rows.push_back(row);
    }
    return reply;
}

}  // namespace family_sample
