// The local server's character requests with the sample tables: the equipment set, skills and their costs,
// fashions and gold, titles, head photos, and another player's record.

#include <gtest/gtest.h>

#include "protocol/messages/growth/m_shizhuang_load_toc.h"
#include "protocol/messages/growth/m_shizhuang_load_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_tos.h"
#include "protocol/messages/growth/m_shizhuang_unload_toc.h"
#include "protocol/messages/growth/m_shizhuang_unload_tos.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_load_tos.h"
#include "protocol/messages/growth/m_title_lock_toc.h"
#include "protocol/messages/growth/m_title_lock_tos.h"
#include "protocol/messages/growth/m_title_unlock_toc.h"
#include "protocol/messages/growth/m_title_unlock_tos.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"
#include "protocol/messages/role/m_role2_head_submit_toc.h"
#include "protocol/messages/role/m_role2_head_submit_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/character_store.h"
#include "server/handlers/item_store.h"

namespace {

// One role named Ann with the sample tables and all feature handlers. Level 12 lies between the
// limits the tests use: above 6 and 10 for the early skills, below 15 for a later one and below 40
// for the set switch.
class CharacterHandlersTest : public ::testing::Test {
protected:
    CharacterHandlersTest() {
        // The tables come first, so that the role and the handlers work with the sample rows from
        // the start.
        server_testing::useSampleTables();
        session.roleId = world.createRole("ann", "Ann");
        world.updateRole(session.roleId, [](server::Role& role) {
            role.numbers["category"] = 1;
            role.numbers["level"] = 12;
        });
        server::FeatureHandlers::installAll(handlers);
    }
    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }
    // Gold and silver are set to the given amounts, but scrolls are granted on top of those
    // already held. Leaving the last argument out therefore keeps earlier scrolls.
    void money(std::int64_t gold, std::int64_t silver, int scrolls = 0) {
        world.updateRole(session.roleId, [&](server::Role& role) {
            auto store = server::ItemStore::load(role);
            store.gold = gold;
            store.silver = silver;
            if (scrolls > 0) store.grant(70010001, scrolls);
            store.save(role);
        });
    }
    // Loads a fresh copy from the role on each call. A change made to it is lost unless it is
    // saved back through updateRole, as money() does.
    server::ItemStore store() const { return server::ItemStore::load(*world.role(session.roleId)); }
    // Works out the skills from the database and the role's present level, so a raised level shows
    // without any request. The school is fixed at 1, matching the category set in the constructor.
    // A skill that is not learned gives 0.
    int level(int skill) {
        const int roleLevel = static_cast<int>(world.role(session.roleId)->number("level", 1));
        for (const auto& s : server::learnedSkills(world.database(), session.roleId, 1, roleLevel)) {
            if (s.m_skill_id == skill) return s.m_level;
        }
        return 0;
    }

    server::World world;
    server_testing::CaptureSession session{1};
    server::HandlerSet handlers;
};

TEST_F(CharacterHandlersTest, TheSetSwitchWaitsForTheConfiguredLevel) {
    proto::m_equip_akey_replace_tos change;
    change.m_group = 2;
    request(change);
    EXPECT_FALSE(session.last<proto::m_equip_akey_replace_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_equip_akey_replace_toc>().m_reason, "Sets can be switched from level 40.");
    // The refused switch must leave the worn set as it was, not just answer with a failure.
    EXPECT_EQ(store().group, 1);
    // Exactly 40, the lowest level that allows the switch, so a comparison that is off by one
    // would be caught.
    world.updateRole(session.roleId, [](server::Role& role) { role.numbers["level"] = 40; });
    request(change);
    EXPECT_TRUE(session.last<proto::m_equip_akey_replace_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_equip_akey_replace_toc>().m_group, 2);
    EXPECT_EQ(store().group, 2);
    // The level is no obstacle any more; the refusal is about the set number 4 itself.
    change.m_group = 4;
    request(change);
    EXPECT_FALSE(session.last<proto::m_equip_akey_replace_toc>().m_succ);
}

TEST_F(CharacterHandlersTest, ASkillRisesOnlyWithItsLevelSilverAndScrolls) {
    EXPECT_EQ(level(1101), 1);
    EXPECT_EQ(level(1102), 1);
    proto::m_skill_category_learn_tos learn;
    learn.m_skill_id = 2102;  // another school's
    request(learn);
    EXPECT_FALSE(session.last<proto::m_skill_category_learn_toc>().m_succ);

    learn.m_skill_id = 1102;  // level 2 needs level 6, 400 silver and a scroll
    // One silver short with the scroll at hand, so silver is the single thing missing. The scroll
    // must still be there afterwards: a refused step takes nothing.
    money(0, 399, 1);
    request(learn);
    EXPECT_EQ(session.last<proto::m_skill_category_learn_toc>().m_reason, "Not enough silver.");
    EXPECT_EQ(level(1102), 1);
    EXPECT_EQ(store().held(70010001), 1);

    // No scroll is granted here; the one kept from the refused attempt pays for this step. 400 of
    // the 1000 silver go, which leaves 600.
    money(0, 1000);
    request(learn);
    ASSERT_TRUE(session.last<proto::m_skill_category_learn_toc>().m_succ);
    EXPECT_EQ(session.last<proto::m_skill_category_learn_toc>().m_skill.m_level, 2);
    EXPECT_EQ(level(1102), 2);
    EXPECT_EQ(store().silver, 600);
    EXPECT_EQ(store().held(70010001), 0);
    EXPECT_TRUE(session.sent("m_role2_attr_change_toc"));

    // Level 3 needs role level 10, 900 silver and two scrolls: the role has the level and the silver only.
    money(0, 2000);
    request(learn);
    EXPECT_EQ(session.last<proto::m_skill_category_learn_toc>().m_reason, "You lack the items that level needs.");
    // Silver is not taken before the items are known to be there; otherwise the role would lose
    // 900 and stay at level 2.
    EXPECT_EQ(store().silver, 2000);
    EXPECT_EQ(level(1102), 2);
}

TEST_F(CharacterHandlersTest, ASkillWhoseFirstLevelAsksForNoItemIsLearnedOnceTheRoleReachesIt) {
    EXPECT_EQ(level(1103), 1);  // from level 6; the role is 12
    EXPECT_EQ(level(1104), 0);  // from level 15
    world.updateRole(session.roleId, [](server::Role& role) { role.numbers["level"] = 15; });
    // No learn request was sent: reaching level 15 is enough for a first level that asks for no
    // item.
    EXPECT_EQ(level(1104), 1);
}

TEST_F(CharacterHandlersTest, AFashionIsBoughtWithGoldThenWornAndTakenOff) {
    proto::m_shizhuang_shop_buy_tos buy;
    buy.m_type_id = 60010001;  // 300 gold, 30 days
    // One gold below the price of 300, to test the limit itself.
    money(299, 0);
    request(buy);
    EXPECT_EQ(session.last<proto::m_shizhuang_shop_buy_toc>().m_reason, "Not enough gold.");
    money(500, 0);
    request(buy);
    EXPECT_TRUE(session.last<proto::m_shizhuang_shop_buy_toc>().m_succ);
    EXPECT_EQ(store().gold, 200);
    // The 200 gold left would not pay for it again, yet the reason given is ownership, so that is
    // checked before the price.
    request(buy);
    EXPECT_EQ(session.last<proto::m_shizhuang_shop_buy_toc>().m_reason, "You own that fashion already.");
    buy.m_type_id = 60010003;  // not sold
    request(buy);
    EXPECT_FALSE(session.last<proto::m_shizhuang_shop_buy_toc>().m_succ);

    proto::m_shizhuang_load_tos wear;
    wear.m_type_id = 60010001;
    request(wear);
    EXPECT_TRUE(session.last<proto::m_shizhuang_load_toc>().m_succ);
    request(proto::m_shizhuang_shop_info_tos{});
    const auto list = session.last<proto::m_shizhuang_shop_info_toc>().m_fashions;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].m_is_load);
    // The term runs from the purchase in seconds: 30 * 86400 = 2592000.
    EXPECT_EQ(list[0].m_end_time, world.now() + 30 * 86400);

    proto::m_shizhuang_unload_tos off;
    off.m_type_id = 60010001;
    request(off);
    EXPECT_TRUE(session.last<proto::m_shizhuang_unload_toc>().m_succ);
    // The fashion is still owned but no longer worn, so taking it off again fails.
    request(off);
    EXPECT_FALSE(session.last<proto::m_shizhuang_unload_toc>().m_succ);
}

TEST_F(CharacterHandlersTest, TitlesAreWornAndLockedOnlyWhileOwned) {
    request(proto::m_title_info_tos{});
    auto info = session.last<proto::m_title_info_toc>();
    // A new role owns title 1 without having done anything, which gives the test one title to wear
    // and leaves title 2 as one it does not own.
    ASSERT_EQ(info.m_titles.size(), 1u);
    EXPECT_EQ(info.m_titles[0].m_title_id, 1);

    proto::m_title_load_tos load;
    load.m_title_id = 2;
    request(load);
    EXPECT_EQ(session.last<proto::m_title_load_toc>().m_reason, "You do not own that.");
    load.m_title_id = 1;
    request(load);
    EXPECT_TRUE(session.last<proto::m_title_load_toc>().m_succ);
    proto::m_title_lock_tos lock;
    lock.m_title_id = 1;
    request(lock);
    EXPECT_TRUE(session.last<proto::m_title_lock_toc>().m_succ);
    // Asked again because the worn and the locked title are two separate settings; both must have
    // been stored.
    request(proto::m_title_info_tos{});
    info = session.last<proto::m_title_info_toc>();
    EXPECT_EQ(info.m_load_title_id, 1);
    EXPECT_EQ(info.m_lock_title_id, 1);

    proto::m_title_unlock_tos unlock;
    // Title 3 is neither owned nor the one that is locked, so there is nothing to unlock.
    unlock.m_title_id = 3;
    request(unlock);
    EXPECT_FALSE(session.last<proto::m_title_unlock_toc>().m_succ);
}

TEST_F(CharacterHandlersTest, APhotoIsKeptForOthersAndABadOneIsRefused) {
    proto::m_role2_head_submit_tos upload;
    // 70000 bytes of the same letter, which the server must turn down before anything is stored
    // for the role.
    upload.m_data = std::string(70000, 'x');
    request(upload);
    EXPECT_FALSE(session.last<proto::m_role2_head_submit_toc>().m_succ);
    // The length counts four raw bytes and six characters. The space after \xE0 ends the hex
    // escape, which would otherwise run on into following hex digits.
    upload.m_data = std::string("\xFF\xD8\xFF\xE0 photo", 10);
    request(upload);
    EXPECT_TRUE(session.last<proto::m_role2_head_submit_toc>().m_succ);
    const int head = static_cast<int>(world.role(session.roleId)->number("head"));
    // Uploaded photos get ids from 100000 up, and that id becomes the role's head number. The
    // client learns it from the reloaded base record.
    EXPECT_GE(head, 100000);
    EXPECT_EQ(session.last<proto::m_role2_base_reload_toc>().m_base.m_head, head);

    server_testing::CaptureSession other{2};
    other.roleId = world.createRole("bob", "Bob");
    proto::m_role2_head_get_tos get;
    get.m_role_id = session.roleId;
    get.m_head = head;
    // Another role asks for the photo and must get the same bytes back, since that is how players
    // see each other's pictures.
    server_testing::callHandler(handlers, world, other, get);
    EXPECT_EQ(other.last<proto::m_role2_head_get_toc>().m_data, upload.m_data);
    // An id that no photo has must give a failure and not the nearest or latest picture.
    get.m_head = head + 1;
    server_testing::callHandler(handlers, world, other, get);
    EXPECT_FALSE(other.last<proto::m_role2_head_get_toc>().m_succ);

    proto::m_role2_getroleattr_tos look;
    look.m_role_id = session.roleId;
    look.m_type = 1;
    server_testing::callHandler(handlers, world, other, look);
    const auto seen = other.last<proto::m_role2_getroleattr_toc>();
    EXPECT_EQ(seen.m_type, 1);
    EXPECT_EQ(seen.m_role_info.m_role_name, "Ann");
    // The record shown to another player carries the new photo id, so his client knows which
    // picture to ask for.
    EXPECT_EQ(seen.m_role_info.m_skin.m_head, head);
    EXPECT_EQ(seen.m_role_info.m_level, 12);
}

TEST_F(CharacterHandlersTest, ANewPhotoReplacesTheRolesEarlierOne) {
    proto::m_role2_head_submit_tos upload;
    upload.m_data = std::string("\xFF\xD8\xFF\xE0 first", 10);
    request(upload);
    const int first = static_cast<int>(world.role(session.roleId)->number("head"));
    upload.m_data = std::string("\xFF\xD8\xFF\xE0 second", 11);
    // Each upload gets stored anew, even with the same bytes, so repeating it would pile up rows
    // if the earlier ones were not removed.
    for (int i = 0; i < 3; ++i) request(upload);
    const int last = static_cast<int>(world.role(session.roleId)->number("head"));
    EXPECT_NE(last, first);
    {
        server::store::Transaction tx(world.database());
        // Four uploads leave a single row for the role.
        EXPECT_EQ(
            tx.prepare("SELECT COUNT(*) FROM character_photos WHERE role_id = ?").bind(1, session.roleId).oneInteger(),
            1);
        tx.commit();
    }
    proto::m_role2_head_get_tos get;
    // m_role_id stays at its default: the photo is found by its own id. The first id must now lead
    // nowhere, while the last one still brings the picture.
    get.m_head = first;
    request(get);
    EXPECT_FALSE(session.last<proto::m_role2_head_get_toc>().m_succ);
    get.m_head = last;
    request(get);
    EXPECT_EQ(session.last<proto::m_role2_head_get_toc>().m_data, upload.m_data);
}

}  // namespace
