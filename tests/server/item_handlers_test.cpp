// The local server's item requests: what they change in the role's goods, what they refuse, and the order of the
// updates and the reply.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "net/message_factory.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_sell_toc.h"
#include "protocol/messages/items/m_bag_sell_tos.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_out_tos.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_depot_store_tos.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_level_up_tos.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_load_tos.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_quality_up_tos.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_unload_tos.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_tos.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/items/m_equip_xilian_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_pieces_compose_toc.h"
#include "protocol/messages/items/m_pieces_compose_tos.h"
#include "protocol/messages/items/m_pieces_decompose_toc.h"
#include "protocol/messages/items/m_pieces_decompose_tos.h"
#include "protocol/messages/items/p_sell_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/shared_records/p_item.h"
#include "server/capture_session.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"

namespace {

// Gives each test a small set of item tables on disk, a fresh world with one role, and all the
// feature handlers. Tests set the role's goods up with `change`, send a message with `request`,
// then look at the replies in `session` and at the saved result through `store`. The session holds
// only the last request's messages, since each call clears the earlier ones.
class ItemHandlersTest : public ::testing::Test {
protected:
    // The order matters: the tables are written and the search path set before they are loaded,
    // and the role exists before a request is made. The process id in the folder name keeps test
    // processes running side by side apart.
    ItemHandlersTest()
        : _root(std::filesystem::temp_directory_path() / ("server_items_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_root / "xmllib");
        // The expected numbers of the tests come from these rows. The sword (100) is a piece of
        // equipment, the ore (900) sells for 5 and feeds level-ups, 300 is the sword's own
        // fragment, and 30010001 is the fragment that can stand in for others.
        write("item.xml", R"(
            <item type_id="100" type="1" name="Sword" quality="1" max_quality="2" sell_price="40" base_attack="30" getup="100,100,100"/>
            <item type_id="900" type="105" name="Ore" quality="1" max_quality="1" sell_price="5"/>
            <item type_id="300" type="102" name="Shard" quality="1"/>
            <item type_id="30010001" type="102" name="Any Shard" quality="1"/>)");
        write("equip_boost_levelup.xml",
              R"(<levelup level="1" exp="100" quility="1"/><levelup level="2" exp="200" quility="1"/>)");
        // The first row caps a quality 1 sword at level 3 and gives it two wash lines. Both the
        // level-up and the quality-up tests depend on that cap.
        write("equip_boost_qualityup.xml", R"(
            <qualityup quality="1" sub_quality="0" max_level="3" wash_entry_count="2" qua_factor="1" need_item="0,1,0,1,0|91000001,1,0,50,0"/>
            <qualityup quality="2" sub_quality="1" max_level="5" wash_entry_count="3"/>)");
        // A sword takes five fragments, at most two of them universal, and 10 silver.
        write("piece_compair.xml",
              R"(<compair type_id="300" compair_equip_id="100" enuse_master_num="2" need_piece_num="5" silver="10"/>)");
        // One ore is worth 100 exp. A wash costs 100 silver and 50 more for each locked line.
        write("game_config.xml", R"(<EquipBoost><item type_id="900" exp="100"/></EquipBoost>
                                     <EquipsWash base_price="100" lock_price="50"/>)");
        write("sell_price.xml", "");
        write("piece_resolve.xml", R"(<resolve type_id="100" quility="1" sub_quility="0" resolve_num="3"/>)");
        write("piece_split.xml", "");
        // The search path belongs to a process-wide object, so each fixture points it at its own
        // folder before the reload.
        engine::FileUtils::Instance()->setSearchPaths({_root.string()});
        server::ItemTables::reload();
        // The handlers find the role through the session, so its id has to be set before the first
        // request.
        session.roleId = world.createRole("ann", "Ann");
        server::FeatureHandlers::installAll(handlers);
    }
    ~ItemHandlersTest() override { std::filesystem::remove_all(_root); }

    void write(const std::string& name, const std::string& rows) {
        // The XML declaration must be the very first thing in the document, so it is put in front
        // here, and the rows may begin with a line break.
        engine::FileUtils::writeFileAtomically((_root / "xmllib" / name).string(),
                                               "<?xml version=\"1.0\"?><root>" + rows + "</root>");
    }
    // Loads a new copy each time. A copy taken before a request doesn't show what the request did,
    // and editing one changes nothing in the world.
    server::ItemStore store() const { return server::ItemStore::load(*world.role(session.roleId)); }
    // Loads, edits and saves within one update of the role, so the edit is in place for the next
    // request.
    void change(const std::function<void(server::ItemStore&)>& edit) {
        world.updateRole(session.roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            edit(s);
            s.save(role);
        });
    }
    void request(const nudol::Message& message) { server_testing::callHandler(handlers, world, session, message); }

    server::World world;
    server_testing::CaptureSession session{1};
    server::HandlerSet handlers;

private:
    std::filesystem::path _root;
};

TEST_F(ItemHandlersTest, GrantStacksGoodsAndKeepsEquipmentApartAndSurvivesASave) {
    // The two ore grants join into one stack of 5, while the two swords stay separate pieces:
    // three goods in three cells.
    change([](auto& s) {
        s.grant(900, 3);
        s.grant(900, 2);
        s.grant(100, 2);
    });
    const auto s = store();
    ASSERT_EQ(s.goods.size(), 3u);
    EXPECT_EQ(s.goods[0].m_amount, 5);
    EXPECT_EQ(s.goods[1].m_base_attrs.size(), 1u);
    EXPECT_EQ(s.goods[1].m_score, 8);  // ceil(30 x 0.25)
    EXPECT_EQ(s.goods[1].m_next_exp, 100) << "the first level's need, which the level-up page shows";
    EXPECT_EQ(s.cells.size(), 3u);
    proto::m_login_role_toc login;
    server::fillLogin(s, login);
    EXPECT_EQ(login.m_goods.size(), 3u);
    EXPECT_EQ(login.m_bag_info.m_max_grid, server::ItemStore::kBagCells);
}

TEST_F(ItemHandlersTest, SellSendsTheUpdatesBeforeTheReplyAndRefusesWhatIsNotHeld) {
    change([](auto& s) { s.grant(900, 4); });
    const int ore = store().goods[0].m_id;
    proto::m_bag_sell_tos sell;
    proto::p_sell_info line;
    line.m_goods_id = ore;
    line.m_amount = 4;
    sell.m_sell = {line};
    // Four ore at 5 each bring 20 silver. The goods, bag and money updates come before the reply,
    // so the client's state is already current when it handles the answer.
    request(sell);
    EXPECT_EQ(session.names(), (std::vector<std::string>{"m_goods_update_toc", "m_bag_update_toc",
                                                         "m_role2_attr_change_toc", "m_bag_sell_toc"}));
    EXPECT_TRUE(session.last<proto::m_bag_sell_toc>().m_succ);
    EXPECT_EQ(store().silver, 20);
    EXPECT_TRUE(store().goods.empty());
    // The same request again names a goods that is gone. Only the reply is sent, with no updates,
    // and the silver stays at 20.
    request(sell);
    EXPECT_EQ(session.names(), std::vector<std::string>{"m_bag_sell_toc"});
    EXPECT_FALSE(session.last<proto::m_bag_sell_toc>().m_succ);
    EXPECT_EQ(store().silver, 20);
}

TEST_F(ItemHandlersTest, StoreAndTakeOutMoveGoodsBetweenBagAndDepot) {
    change([](auto& s) { s.grant(100, 1); });
    const int sword = store().goods[0].m_id;
    proto::p_item item;
    item.m_goods_id = sword;
    item.m_amount = 1;
    proto::m_depot_store_tos put;
    put.m_items = {item};
    request(put);
    EXPECT_EQ(session.names().back(), "m_depot_store_toc");
    EXPECT_EQ(session.last<proto::m_depot_store_toc>().m_goods.size(), 1u);
    EXPECT_TRUE(store().goods.empty());
    EXPECT_EQ(store().depot.size(), 1u);

    // With no cells allowed, the bag has no room for the sword. The refusal must leave the depot
    // record in place, because the same request succeeds once there are cells again.
    change([](auto& s) { s.maxCells = 0; });
    proto::m_depot_out_tos out;
    out.m_items = {item};
    request(out);
    EXPECT_FALSE(session.last<proto::m_depot_out_toc>().m_succ);
    change([](auto& s) { s.maxCells = 10; });
    request(out);
    EXPECT_EQ(session.names(), (std::vector<std::string>{"m_goods_update_toc", "m_bag_update_toc", "m_depot_out_toc"}));
    // The sword comes back under the id it had before it was stored.
    EXPECT_EQ(store().cells, std::vector<int>{sword});
    EXPECT_TRUE(store().depot.empty());
}

TEST_F(ItemHandlersTest, LevelUpFeedsCostsSilverAndStopsAtTheCap) {
    change([](auto& s) {
        s.grant(100, 1);
        s.grant(900, 5);
    });
    const auto s0 = store();
    const int sword = s0.goods[0].m_id, ore = s0.goods[1].m_id;
    proto::m_equip_level_up_tos up;
    up.m_goods_id = sword;
    proto::p_item feed;
    feed.m_goods_id = ore;
    feed.m_amount = 4;
    up.m_materials = {feed};
    request(up);
    EXPECT_FALSE(session.last<proto::m_equip_level_up_toc>().m_succ);  // 40 silver needed, none held
    change([](auto& s) { s.silver = 100; });
    // Four ore give 400 exp for 40 silver, leaving 60 of the 100. The cap needs only 300, yet all
    // four ore are used and paid for, so one of the five is left.
    request(up);
    ASSERT_TRUE(session.last<proto::m_equip_level_up_toc>().m_succ);
    auto s1 = store();
    EXPECT_EQ(s1.silver, 60);
    ASSERT_NE(s1.find(sword), nullptr);
    EXPECT_EQ(s1.find(sword)->m_level, 3);  // 400 exp: 100 + 200, then the cap
    EXPECT_EQ(s1.find(ore)->m_amount, 1);
    // The levels grow the sword's own attributes by what the level-up page previews, and nothing else.
    const auto& raised = *s1.find(sword);
    items::EquipBaseStats base;
    // The order of `base.types` is also the order of the preview's slots, which is how the lines
    // are matched below.
    items::XBagCache::GetEquipBaseAttr(raised, base);
    // The page reads the client's tables, here the same files as the server's.
    data::XItemXml::Instance()->loadXml();
    data::XEquipBoostQualityupXml::Instance()->loadXml();
    std::array<int, 3> previewed{};
    items::XBagCache::GetEquipGetUpAttr(raised, 3, previewed);
    ASSERT_FALSE(raised.m_growth_attrs.empty());
    for (const auto& line : raised.m_growth_attrs) {
        // A type that isn't among the base attributes gives the list's size as its slot; the
        // assertion after it stops the test before the preview is read there.
        const auto slot = static_cast<std::size_t>(std::find(base.types.begin(), base.types.end(), line.m_attr_type) -
                                                   base.types.begin());
        ASSERT_LT(slot, base.types.size()) << line.m_attr_type;
        EXPECT_EQ(line.m_attr_value, previewed[slot]);
        EXPECT_GT(line.m_attr_value, 0);
    }

    // The sword is now at its cap, and the request lists four ore where one is left, so it can't
    // succeed again.
    request(up);
    EXPECT_FALSE(session.last<proto::m_equip_level_up_toc>().m_succ);
}

// A hostile client lists one goods several times in one request. Counted once per entry, a stack would be sold
// five times, a fragment's gain given ten times, an emptied stack or a taken-out depot record read after it went.
// Each is refused whole and changes nothing.
TEST_F(ItemHandlersTest, AGoodsListedTwiceInOneRequestIsRefusedAndChangesNothing) {
    change([](auto& s) {
        s.grant(100, 1);
        s.grant(100, 1);
        s.grant(900, 5);
        // Plenty of silver, so that a refusal below can't come from a lack of money.
        s.silver = 1000;
        auto depotSword = s.make(100, 1);
        // `make` is used here without putting the piece in the bag, so the test gives it an id and
        // advances the counter itself, keeping ids unique across bag and depot.
        depotSword.m_id = s.nextId++;
        s.depot.push_back(depotSword);
    });
    const auto before = store();
    const int sword = before.goods[0].m_id, copy = before.goods[1].m_id, ore = before.goods[2].m_id;
    const int inDepot = before.depot[0].m_id;
    const auto item = [](int id, int amount) {
        proto::p_item i;
        i.m_goods_id = id;
        i.m_amount = amount;
        return i;
    };
    proto::m_bag_sell_tos sell;
    proto::p_sell_info line;
    line.m_goods_id = ore;
    line.m_amount = 5;
    // Each line alone is valid, as the stack holds 5; only together do they ask for 25.
    sell.m_sell = std::vector<proto::p_sell_info>(5, line);
    proto::m_pieces_decompose_tos breakUp;
    breakUp.m_goods_ids = std::vector<int>(10, sword);
    proto::m_equip_level_up_tos levelUp;
    levelUp.m_goods_id = sword;
    levelUp.m_materials = {item(ore, 5), item(ore, 5)};
    proto::m_depot_out_tos out;
    out.m_items = {item(inDepot, 1), item(inDepot, 1)};
    proto::m_depot_store_tos put;
    put.m_items = {item(copy, 1), item(copy, 1)};
    proto::m_equip_quality_up_tos qualityUp;
    qualityUp.m_goods_id = sword;
    qualityUp.m_materials = {copy, copy};

    struct Case {
        const char* what;
        // A reference to one of the messages above, which all outlive the loop. Holding the base
        // class by value would cut off their fields.
        const nudol::Message& request;
        std::string reply;
    };
    for (const Case& c : std::vector<Case>{
             {"one stack sold five times", sell, proto::m_bag_sell_toc::kName},
             {"one piece broken down ten times", breakUp, proto::m_pieces_decompose_toc::kName},
             {"one stack fed twice", levelUp, proto::m_equip_level_up_toc::kName},
             {"one depot record taken out twice", out, proto::m_depot_out_toc::kName},
             {"one piece stored twice", put, proto::m_depot_store_toc::kName},
             {"one copy offered twice", qualityUp, proto::m_equip_quality_up_toc::kName},
         }) {
        SCOPED_TRACE(c.what);
        request(c.request);
        // Just the reply: an update message here would mean that something had been changed before
        // the refusal.
        ASSERT_EQ(session.names(), std::vector<std::string>{c.reply});
        auto after = store();
        EXPECT_EQ(after.silver, before.silver);
        EXPECT_EQ(after.goods.size(), before.goods.size());
        EXPECT_EQ(after.find(ore)->m_amount, 5);
        EXPECT_EQ(after.depot.size(), 1u);
        // No fragments were given, so the breakdown didn't pay out for even the first of the ten
        // entries.
        EXPECT_EQ(after.held(300), 0);
    }
    // In the loop the sword was at level 1, which is reason enough to refuse a quality-up. At the
    // cap of 3 that reason is gone, leaving the copy listed twice.
    change([&](auto& s) { s.find(sword)->m_level = 3; });
    request(qualityUp);
    EXPECT_FALSE(session.last<proto::m_equip_quality_up_toc>().m_succ);
}

TEST_F(ItemHandlersTest, QualityUpTakesTheCopyAndSilver) {
    change([](auto& s) {
        s.grant(100, 2);
        s.silver = 60;
    });
    auto s = store();
    const int sword = s.goods[0].m_id, copy = s.goods[1].m_id;
    proto::m_equip_quality_up_tos up;
    up.m_goods_id = sword;
    up.m_materials = {copy};
    request(up);
    EXPECT_FALSE(session.last<proto::m_equip_quality_up_toc>().m_succ);  // level 1 of cap 3
    // Level 3 is the cap of quality 1, and a sword has to reach it before its quality can rise.
    change([&](auto& st) { st.find(sword)->m_level = 3; });
    request(up);
    ASSERT_TRUE(session.last<proto::m_equip_quality_up_toc>().m_succ);
    s = store();
    // The second sword was used up as material, and 50 of the 60 silver went with it.
    EXPECT_EQ(s.goods.size(), 1u);
    EXPECT_EQ(s.find(sword)->m_quality, 2);
    EXPECT_EQ(s.find(sword)->m_sub_quality, 1);
    EXPECT_EQ(s.silver, 10);
}

TEST_F(ItemHandlersTest, WashKeepsLockedLinesAndKeepMakesThemCurrent) {
    change([](auto& s) {
        s.grant(100, 1);
        s.silver = 1000;
    });
    const int sword = store().goods[0].m_id;
    proto::m_equip_xilian_tos wash;
    wash.m_goods_id = sword;
    wash.m_currency = 1;
    request(wash);
    auto washed = session.last<proto::m_equip_xilian_toc>().m_goods;
    // The new lines, two by the table's count for quality 1, wait in `m_new_wash_attrs` until the
    // save request makes them the current ones.
    ASSERT_EQ(washed.m_new_wash_attrs.size(), 2u);
    proto::m_equip_xilian_save_tos keep;
    keep.m_goods_id = sword;
    request(keep);
    EXPECT_EQ(session.names(), (std::vector<std::string>{"m_goods_update_toc", "m_equip_xilian_save_toc"}));
    const auto kept = store().goods[0].m_wash_attrs;
    ASSERT_EQ(kept.size(), 2u);

    // The same slot twice must not count as two locks.
    wash.m_locked = {kept[0].m_slot, kept[0].m_slot};
    request(wash);
    EXPECT_FALSE(session.last<proto::m_equip_xilian_toc>().m_succ) << "a line locked twice";
    wash.m_locked = {kept[0].m_slot};
    // The locked line has to come out of the wash with its type and value unchanged, while the
    // other may be rolled anew.
    request(wash);
    washed = session.last<proto::m_equip_xilian_toc>().m_goods;
    EXPECT_EQ(washed.m_new_wash_attrs[0].m_attr_value, kept[0].m_attr_value);
    EXPECT_EQ(washed.m_new_wash_attrs[0].m_attr_type, kept[0].m_attr_type);
    // 100 for the first wash and 100 + 50 for the one with a lock. The refused wash between them
    // cost nothing.
    EXPECT_EQ(store().silver, 1000 - 100 - 150);
    wash.m_currency = 2;  // 150 silver is 1 gold, and there is none
    request(wash);
    EXPECT_FALSE(session.last<proto::m_equip_xilian_toc>().m_succ);
}

TEST_F(ItemHandlersTest, ComposeUsesUniversalFragmentsAndDecomposeGivesThemBack) {
    change([](auto& s) {
        s.grant(300, 3);
        s.grant(30010001, 2);
        s.silver = 10;
    });
    proto::m_pieces_compose_tos make;
    make.m_equip_type_id = 100;
    // The amount is the number of universal fragments to use, so one of them leaves 5 - 1 = 4 to
    // come from the sword's own.
    make.m_amount = 1;  // 4 fragments needed, 3 held
    request(make);
    EXPECT_FALSE(session.last<proto::m_pieces_compose_toc>().m_succ);
    // Two universal fragments and all three of the sword's own make up the five, so both stacks
    // disappear and the 10 silver is spent.
    make.m_amount = 2;
    request(make);
    ASSERT_TRUE(session.last<proto::m_pieces_compose_toc>().m_succ);
    auto s = store();
    ASSERT_EQ(s.goods.size(), 1u);
    EXPECT_EQ(s.goods[0].m_type_id, 100);
    EXPECT_EQ(s.silver, 0);

    proto::m_pieces_decompose_tos breakUp;
    breakUp.m_goods_ids = {s.goods[0].m_id};
    request(breakUp);
    ASSERT_TRUE(session.last<proto::m_pieces_decompose_toc>().m_succ);
    s = store();
    ASSERT_EQ(s.goods.size(), 1u);
    EXPECT_EQ(s.goods[0].m_type_id, 300);
    // The table's yield for a quality 1 sword is three, all of its own kind; the two universal
    // fragments don't come back.
    EXPECT_EQ(s.goods[0].m_amount, 3);
}

TEST_F(ItemHandlersTest, WearingSwapsThePieceOfTheSlotAndTakingOffGivesItACell) {
    change([](auto& s) { s.grant(100, 2); });
    auto s = store();
    const int first = s.goods[0].m_id, second = s.goods[1].m_id;
    proto::m_equip_load_tos wear;
    wear.m_group = 1;
    wear.m_type = 1;
    wear.m_goods_id = first;
    request(wear);
    EXPECT_EQ(session.names().back(), "m_equip_load_toc");
    wear.m_goods_id = second;
    // The same group and type as the first sword, so this one replaces it instead of adding a
    // second worn entry, and the first goes back to a cell.
    request(wear);
    s = store();
    ASSERT_EQ(s.worn.size(), 1u);
    EXPECT_EQ(s.worn[0].m_goods_id, second);
    EXPECT_EQ(s.cells, std::vector<int>{first});
    // Two, although `cells` lists one id: the worn sword still counts towards the space in use.
    EXPECT_EQ(s.usedCells(), 2);
    proto::m_equip_unload_tos off;
    off.m_group = 1;
    // The piece to take off is named by its group and goods id; no slot type is set.
    off.m_goods_id = second;
    request(off);
    EXPECT_TRUE(session.last<proto::m_equip_unload_toc>().m_succ);
    EXPECT_TRUE(store().worn.empty());
}

}  // namespace
