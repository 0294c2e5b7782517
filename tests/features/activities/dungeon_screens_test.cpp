// The dungeon screens on the sample tables: the fight drop bag's slots, queue and timers and its drag and tap, the
// story strip's clock, the stronghold dialog's gates before a fight, the sweep result with an unknown drop, and
// the failure pop-up's shortcuts by the role's gates, and the story map's party and maid without a route or lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/table_context.h"
#include "features/activities/dungeons/adventure_list.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/drop_bag.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/activities/dungeons/result_popups.h"
#include "features/activities/dungeons/story_map.h"
#include "features/activities/dungeons/story_sweep.h"
#include "features/activities/dungeons/stronghold_detail.h"
#include "features/character/role_cache.h"
#include "features/items/item_cells.h"
#include "features/items/sample_bag.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/handlers/handler_table.h"
#include "net/receive_queue.h"
#include "platform/engine/caches.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_toc.h"
#include "protocol/messages/items/m_equip_fb_panel_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_tos.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_tos.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "support/driver.h"
#include "support/problems.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_format.h"

namespace {

using namespace activities;

// The one type that addDrops marks as bound, so a test can follow the flag by the type.
constexpr int kBoundStone = 40010002;

/// Keeps the names of the messages sent and the drop ids of picks and sales.
class Services : public features::GameServices {
public:
    // Every message leaves its name, while drop ids are kept only for picks and sales. Both lists
    // are in the order sent.
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* pick = dynamic_cast<proto::m_map_temp_bag_pick_goods_tos*>(&message))
            picks.push_back(pick->m_drop_id);
        if (auto* sale = dynamic_cast<proto::m_map_temp_bag_sell_goods_tos*>(&message))
            sales.push_back(sale->m_drop_id);
    }
    void toast(const std::string& text) override { toasts.push_back(text); }
    // Texts come back as their own number, so a toast can be checked by its id without the text
    // table.
    std::string text(int id) const override { return std::to_string(id); }
    int count(const std::string& name) const { return static_cast<int>(std::count(sent.begin(), sent.end(), name)); }

    std::vector<std::string> sent;
    std::vector<int> picks;
    std::vector<int> sales;
    std::vector<std::string> toasts;
};

/// The strips and the bag go onto the test's scene; the exit is counted.
class Host : public DungeonHost {
public:
    // Refuses the layer while no scene is set. A test therefore has to store the scene before it
    // calls an EnterFB.
    bool addToHud(engine::Node* layer) override {
        if (scene == nullptr) return false;
        scene->addChild(layer, 5);
        return true;
    }
    // Counts the press and leaves nothing, so the screen under test stays up for further checks.
    void pressExit() override { ++exits; }
    // Not owned. It is set anew inside each show that puts up a strip or the bag, because it must
    // point at the scene now running.
    engine::Scene* scene = nullptr;
    int exits = 0;
};

/// A server clock the test moves.
class Clock : public data::TableContext {
public:
    // Stands still until a test moves it, so remaining times and cooldowns come out exact however
    // many frames are stepped.
    long long serverTime() const override { return now; }
    int mainMissionId() const override { return 1010; }
    long long now = 1'800'000'000;
};

// The globals point at this fixture's members for the length of one test: services, dungeon host
// and clock are set in the constructor and cleared in the destructor. Tables, role and fight state
// are singletons that outlive a test, so what a test changes there has to be put back.
class DungeonScreensTest : public ::testing::Test {
protected:
    DungeonScreensTest() {
        items_sample::fillSampleBag(items);
        features::setGameServices(&services);
        setDungeonHost(&host);
        data::setTableContext(&clock);
        data::XDungeonXml::Instance()->loadXml();
        data::XDungeonStrongholdXml::Instance()->loadXml();
        // A role that passes the gates before a fight: no status, not busy, with energy. Level 40
        // lies between the gate levels 10 and 50 used for the failure pop-up.
        auto& role = XRoleCache::Instance()->_role;
        role.m_base.m_status = 0;
        role.m_attr.m_busy_state = 0;
        role.m_attr.m_cur_energy = 100;
        role.m_attr.m_level = 40;
    }
    // Panels and the fight bag go first, while the host, services and clock they may use are still
    // set. Only then are the pointers to this fixture's members cleared.
    ~DungeonScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        XFightDropDownLayer::LeaveFB();
        data::setTableContext(nullptr);
        setDungeonHost(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
        // A reload of the configuration keeps the maps of the one before: the next tests start from none.
        *data::XGameConfigXml::Instance() = data::XGameConfigXml{};
        XRoleCache::Instance()->_role = {};
    }

    /// The bag on the driver's scene, with the first dungeon entered.
    XFightDropDownLayer* openBag() {
        // The scene is stored before EnterFB, as the host takes no layer without one, and the
        // dungeon is entered before the bag opens.
        driver.show([this](engine::Scene& scene) {
            host.scene = &scene;
            XFBData::Instance()->enterDungoen(1001, 4, 1, false, 3, "Reed Ferry");
            XFightDropDownLayer::EnterFB();
        });
        driver.step(1);
        // The layer registers itself here. It is null if the bag did not open, so the tests assert
        // it first.
        return XFightDropDownLayer::instance;
    }

    /// The story map on chapter 1 before any progress; `filled` hands it the empty progress reply too.
    XJHLL* openStoryMap(bool filled) {
        XJHLL* map = nullptr;
        driver.show([&](engine::Scene&) {
            // The model takes the reply as a counted pointer, so it is made on the heap and not as
            // a local object.
            boost::intrusive_ptr<proto::m_jh_fb_panel_toc> none(new proto::m_jh_fb_panel_toc());
            XFBData::Instance()->_chosenChapter = 1;
            XFBData::Instance()->recv_jh_fb_panel(none);
            map = XJHLL::create();
            map->push();
            // The model has had the reply in either case. Without this call only the map itself
            // has not received it, which is the state between opening and the server's answer.
            if (filled) map->recv_jh_fb_panel(*none);
        });
        return map;
    }

    // Sends one reply with a drop for each type, in the given order, through the dispatcher as the
    // game would get it.
    static void addDrops(const std::vector<int>& types) {
        proto::m_map_temp_bag_add_goods_toc add;
        int id = 100;
        for (int type : types) {
            proto::p_map_dropthing drop;
            // Ids run from 101 in the order of the list: the first type is drop 101, the second
            // 102. A type missing from the item table uses up an id too.
            drop.m_drop_id = ++id;
            drop.m_type_id = type;
            drop.m_bind = type == kBoundStone;
            add.m_dropthings.push_back(drop);
        }
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_map_temp_bag_add_goods_toc::kName, &add);
    }

    /// A slot's centre in design coordinates.
    static engine::Vec2 slotAt(XFightDropDownLayer& bag, int slot) {
        // Slots are 75 apart, from a margin of 7, and 37 is about half a slot. Slot 0 gives (44,
        // 44) and slot 2 gives (194, 44) in the bag's own space, which is then turned into world
        // space for the touch.
        return bag.convertToWorldSpace({7 + 75 * static_cast<float>(slot) + 37, 7 + 37});
    }

    items_sample::SampleHost items;
    Services services;
    Host host;
    Clock clock;
    mirewood_test::Driver driver;
};

TEST_F(DungeonScreensTest, SevenDropsFillSixSlotsAndQueueOneThatKeepsItsBoundFlag) {
    auto* bag = openBag();
    ASSERT_NE(bag, nullptr);
    // The unknown type neither takes a slot nor waits.
    addDrops({10011301, 10020001, 30020001, 40010001, 20010001, 10030001, 99999999, kBoundStone});
    // Of the eight types sent, one is unknown. The first six known ones fill the slots, and the
    // seventh, the bound stone, has to queue.
    for (int slot = 0; slot < XFightDropDownLayer::kSlots; ++slot) {
        EXPECT_EQ(bag->item(slot)->status(), kDropArriving) << slot;
    }
    ASSERT_EQ(bag->queue().size(), 1u);
    EXPECT_EQ(bag->queue().front().m_type_id, kBoundStone);
    // The flag has to survive the wait, because the lock mark is drawn from it when the stone gets
    // its slot.
    EXPECT_TRUE(bag->queue().front().m_bind);
    EXPECT_TRUE(bag->moreShown());
    // -1 means that no slot is free.
    EXPECT_EQ(bag->getNullIdx(), -1);

    // Shown after 1.1 s; untouched for 10 s it fades, and 3 s later the slot is empty and the queued stone moves in.
    driver.step(24 * 2);
    EXPECT_EQ(bag->item(0)->status(), kDropShown);
    // At 24 frames a second this brings the clock to 12 seconds: past 1.1 + 10 = 11.1, when fading
    // starts, and before 14.1, when the slot empties.
    driver.step(24 * 10);
    EXPECT_EQ(bag->item(0)->status(), kDropFading);
    // Now at 16 seconds, past 14.1, so the slots have emptied and the queue has moved up.
    driver.step(24 * 4);
    EXPECT_TRUE(bag->queue().empty());
    EXPECT_FALSE(bag->moreShown());
    // All six drops came and faded together, so the test looks through every slot and does not fix
    // which one the stone takes.
    bool stoneIn = false;
    for (int slot = 0; slot < XFightDropDownLayer::kSlots; ++slot) {
        const auto* item = bag->item(slot);
        if (item->goods().m_type_id == kBoundStone) stoneIn = item->lockShown();
    }
    EXPECT_TRUE(stoneIn) << "the stone moved in with its lock mark";
}

TEST_F(DungeonScreensTest, ABagWithoutItsQualityFrameStillOpensAndTakesDrops) {
    driver.show([](engine::Scene&) {});
    auto* frames = engine::SpriteFrameCache::getInstance();
    const std::string name = items::qualityFrameName(1);
    // Holds its own reference, so the frame outlives its removal from the cache and can be put
    // back at the end.
    const engine::Ptr<engine::SpriteFrame> kept(frames->getSpriteFrameByName(name));
    frames->removeSpriteFrameByName(name);
    auto* bag = openBag();
    ASSERT_NE(bag, nullptr);
    addDrops({10011301});
    driver.step(24 * 2);
    EXPECT_EQ(bag->item(0)->status(), kDropShown);
    // The missing frame is reported, as it should be; the next tests have it again.
    mirewood_test::takeProblems();
    // The pointer is null if the cache never had the frame, and then there is nothing to put back.
    if (kept) frames->addSpriteFrame(kept, name);
}

TEST_F(DungeonScreensTest, ATapPicksADragUpSellsAndAShortLiftSlidesBack) {
    auto* bag = openBag();
    ASSERT_NE(bag, nullptr);
    addDrops({40010001, 20010001, 30020001});
    // Two seconds take the drops past their 1.1 seconds of arrival, so the slots are in the shown
    // state before they are touched.
    driver.step(24 * 2);
    ASSERT_EQ(bag->item(0)->status(), kDropShown);

    driver.tap(slotAt(*bag, 0));
    EXPECT_EQ(services.picks, std::vector<int>{101});
    // The slot is not emptied by the tap. It waits, with its drop, for the server's answer.
    EXPECT_EQ(bag->item(0)->status(), kDropWaiting);

    const engine::Vec2 second = slotAt(*bag, 1);
    // A lift of 130 sells and the lift of 60 further down does not, so the limit lies between the
    // two.
    driver.drag(second, second + engine::Vec2{0, 130});
    EXPECT_EQ(services.sales, std::vector<int>{102});

    const engine::Vec2 third = slotAt(*bag, 2);
    driver.drag(third, third + engine::Vec2{0, 60});
    EXPECT_EQ(bag->item(2)->status(), kDropSlidingBack);
    // One pick and one sale in all: the short lift counts neither as a sale nor as a tap.
    EXPECT_EQ(services.picks.size() + services.sales.size(), 2u) << "nothing more was sent";

    // The server's answers empty the slots; with nothing queued nothing moves left.
    proto::m_map_temp_bag_sell_goods_toc sold;
    sold.m_drop_id = 102;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_map_temp_bag_sell_goods_toc::kName, &sold);
    // The slot empties as soon as the answer is dispatched, before any frame runs.
    EXPECT_EQ(bag->item(1)->status(), kDropEmpty);
    driver.step(24);
    // Drop 103 is still in slot 2 although slot 1 before it is empty. Drops do not close up when
    // the queue has nothing to bring in.
    EXPECT_EQ(bag->item(2)->goods().m_id, 103);
}

TEST_F(DungeonScreensTest, TheStoryStripCountsDownAndAPastEndLeavesNothing) {
    driver.show([this](engine::Scene& scene) {
        host.scene = &scene;
        XFBData::Instance()->enterDungoen(1001, 4, 1, false, 3, "Reed Ferry");
        // Two of the three goals given to enterDungoen, which the goal text shows as (2/3).
        XFBData::Instance()->_eventCount = 2;
        XJHLLFightLayer::EnterFB(static_cast<std::uint64_t>(clock.now + 63));
    });
    auto* strip = XJHLLFightLayer::instance;
    ASSERT_NE(strip, nullptr);
    // Called by hand, so the check does not depend on frames. The end is 63 seconds ahead and the
    // update leaves the 62 used below.
    strip->UpdateTime();
    // 62 seconds: one minute, and two seconds shown as none.
    EXPECT_EQ(strip->timeText(), formatText(TextId{11001081}, 1, 0));
    EXPECT_EQ(strip->goalText(), "Defeat the marsh bandits(2/3)");

    // An end already past leaves no time instead of wrapping round.
    XJHLLFightLayer::EnterFB(static_cast<std::uint64_t>(clock.now - 5));
    // The end is an unsigned 64-bit value. Subtracting the clock from it without a check would
    // turn -5 into 18446744073709551611 seconds.
    EXPECT_EQ(XJHLLFightLayer::instance->remaining(), 0u);
    // The adventure strip keeps an end time of its own and has to obey the same rule.
    XJHQYFightLayer::EnterFB(static_cast<std::uint64_t>(clock.now - 5), 101);
    EXPECT_EQ(XJHQYFightLayer::instance->remaining(), 0u);
}

TEST_F(DungeonScreensTest, ARefusedFightCanBePressedAgainAndALinkBeforeAnyProgressSeesFullAttempts) {
    XJHLLInfo* info = nullptr;
    driver.show([&](engine::Scene&) {
        // No progress reply has come: the dialog counts every dungeon as never tried.
        data::XDungeonXml::Instance()->getDungoenData(1001)->opened = true;
        info = XJHLLInfo::create();
        // The stronghold and the place in its list are set before the push. Stronghold 1 at place
        // 0 gives dungeon 1001, as checked below.
        info->setGoodsInfo(1, 0);
        info->push();
    });
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->current(), 1001);
    // With no progress to subtract, the attempts are the table's full number.
    EXPECT_EQ(info->attempts(), 5);
    // Opened without the story map, the dialog holds the story sheets itself; a map that closes keeps them for it.
    constexpr const char* kSheet = "plist/uiframe/dungeon_0.plist";
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(kSheet));
    // A second user of the same sheets opens and closes on top of the dialog. If the map dropped
    // the sheets on closing without regard to others, the dialog would lose its pictures.
    auto* map = XJHLL::create();
    map->push();
    driver.step(1);
    map->close();
    driver.step(1);
    // Makes sure that the map has really gone; otherwise the sheet check after it would prove
    // nothing.
    ASSERT_EQ(LayerManager::Instance()->getDialogByTag(XJHLL::kTag), nullptr);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(kSheet));

    auto& role = XRoleCache::Instance()->_role;
    role.m_base.m_status = 5;  // keeping a stall
    info->onButtonFight();
    EXPECT_EQ(services.toasts.back(), "11000229");
    // A press stopped by a gate must not set the pending mark, as no answer would ever come to
    // clear it.
    EXPECT_FALSE(info->fightPending());
    role.m_base.m_status = 0;
    info->onButtonFight();
    EXPECT_EQ(services.count("m_jh_fb_enter_tos"), 1);
    EXPECT_TRUE(info->fightPending());
    // The pending mark, and not a greyed button, is what stops the second request: the handler is
    // called directly here.
    info->onButtonFight();
    EXPECT_EQ(services.count("m_jh_fb_enter_tos"), 1) << "a sent request waits for its answer";

    // The server's refusal reaches the open dialog through the receive handler: Fight works again.
    game::registerHandlers();
    boost::intrusive_ptr<proto::m_jh_fb_enter_toc> refusal(new proto::m_jh_fb_enter_toc);
    // Only a refusal leaves the dialog in need of a working button, so it has to clear the pending
    // mark.
    refusal->m_succ = false;
    refusal->m_reason = "Not enough stamina";
    proto::g_dispatch_msg(refusal.get());
    // The handlers are global, so they are taken out right after the one dispatch and do not act
    // on messages of later tests.
    proto::clearRecvHandlers();
    EXPECT_FALSE(info->fightPending());
    // The same dialog is still open, so the player can press again without finding the dungeon
    // anew.
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XJHLLInfo::kTag), info);
    info->onButtonFight();
    EXPECT_EQ(services.count("m_jh_fb_enter_tos"), 2);
}

TEST_F(DungeonScreensTest, TheStagePanelsStarsRowShowsTheStarsWon) {
    auto* dungeon = data::XDungeonXml::Instance()->getDungoenData(1001);
    ASSERT_NE(dungeon, nullptr);
    dungeon->opened = true;
    XJHLLInfo* info = nullptr;
    for (int stars : {0, 2, 3}) {
        // Set before the dialog is created, which takes the stars from the table's record when it
        // is filled.
        dungeon->stars = stars;
        driver.show([&](engine::Scene&) {
            info = XJHLLInfo::create();
            info->setGoodsInfo(1, 0);
            info->push();
        });
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->starsShown(), stars);
        // Each round needs a dialog of its own. The step lets the closing finish, and the old
        // pointer must not be used after it.
        LayerManager::Instance()->closeAllPanel();
        driver.step();
    }
}

TEST_F(DungeonScreensTest, ASweepWithAnUnknownDropShowsTheRestAndSweepAgainNeedsAnAnswer) {
    XJHLLShaoDangLayer* result = nullptr;
    driver.show([&](engine::Scene&) {
        result = XJHLLShaoDangLayer::create();
        result->push();
    });
    ASSERT_NE(result, nullptr);
    // Before the first answer the panel has no dungeon to sweep again, so the press sends nothing.
    result->OnButtonClickSd();
    EXPECT_EQ(services.count("m_jh_fb_sao_dang_tos"), 0);

    proto::m_jh_fb_sao_dang_toc reply;
    reply.m_dungeon_id = 1001;
    // The reply carries a point in server time, not a length. The panel takes the clock off it:
    // 1800007200 - 1800000000 = 7200.
    reply.m_sao_dang_time = static_cast<int>(clock.now + 7200);
    // The unknown type comes first on purpose: it has to be skipped without leaving a gap, so the
    // known drop moves up to place 0.
    for (int type : {99999999, 40010001}) {
        proto::p_map_dropthing drop;
        drop.m_type_id = type;
        drop.m_num = 2;
        reply.m_drops.push_back(drop);
    }
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_jh_fb_sao_dang_toc::kName, &reply);
    // The grid keeps its six cells, although only one drop could be shown.
    ASSERT_EQ(result->drops()->size(), 6);
    auto* first = dynamic_cast<items::XBagItem*>(result->drops()->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->goods().m_type_id, 40010001);
    EXPECT_EQ(result->cooldown(), 7200);
    EXPECT_EQ(result->dungeon()->dungeon, 1001);

    // The silver in the game's money format ends before the experience icon, and the title picture crosses neither.
    struct MoneyHost : items_sample::SampleHost {
        // A long fixed text, to test the width and to be found by its words on the screen.
        std::string formatSilver(long long) const override { return "12 silver 40 copper"; }
    } money;
    items::setItemsHost(&money);
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_jh_fb_sao_dang_toc::kName, &reply);
    driver.step(1);
    // Put back before the checks, since money is a local object and a failed ASSERT would return
    // with the global still pointing at it.
    items::setItemsHost(&items);
    // The node's rectangle in world space, so nodes with different parents can be compared.
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto* silver = driver.findText("12 silver 40 copper");
    const auto* exp = driver.findPicture("data/dungeon/exp.png");
    const auto* title = driver.findPicture("data/dungeon/shaodang.png");
    ASSERT_TRUE(silver && exp && title);
    EXPECT_LE(box(silver).getMaxX(), box(exp).getMinX());
    EXPECT_FALSE(box(title).intersectsRect(box(silver)));
    EXPECT_FALSE(box(title).intersectsRect(box(exp)));
}

TEST_F(DungeonScreensTest, TheFailurePopUpShowsTheShortcutsItsGatesAllow) {
    auto& gates = data::XGameConfigXml::Instance()->openUI;
    // A copy, because gates is a reference into the shared configuration that the loop below
    // writes to.
    const auto saved = gates;
    struct Case {
        int roleBoost, skill;
        bool cultivation;
        float skillX;  // 0: no skill button
    };
    // At level 40 a gate of 50 is shut and one of 10 is open. The three cases show neither button,
    // the skill button alone at 435, and both, with the skill button moved on to 615 to make room
    // for cultivation.
    for (const Case c : {Case{50, 50, false, 0}, Case{50, 10, false, 435}, Case{10, 10, true, 615}}) {
        gates.roleboost = {.level = c.roleBoost};
        gates.Skill = {.level = c.skill};
        XDungeonFailLayer* popup = nullptr;
        driver.show([&](engine::Scene&) {
            popup = XDungeonFailLayer::create();
            popup->show();
        });
        ASSERT_NE(popup, nullptr);
        // The forge shortcut depends on neither gate, so it is there in all three cases.
        EXPECT_NE(popup->forgeButton(), nullptr);
        EXPECT_EQ(popup->cultivationButton() != nullptr, c.cultivation);
        if (c.skillX == 0) {
            EXPECT_EQ(popup->skillButton(), nullptr);
        } else {
            ASSERT_NE(popup->skillButton(), nullptr);
            EXPECT_EQ(popup->skillButton()->getPositionX(), c.skillX);
        }
        LayerManager::Instance()->closeAllPanel();
    }
    // The press below is tested with the configured gates and not with those of the last case.
    gates = saved;

    // A shortcut names the screen to open after leaving and presses the exit.
    XDungeonFailLayer* popup = nullptr;
    driver.show([&](engine::Scene&) {
        popup = XDungeonFailLayer::create();
        popup->show();
    });
    // The target must be clear before the press, or the next check could pass on an old value.
    EXPECT_EQ(XFBData::Instance()->_returnTarget, kReturnNone);
    popup->onButtonDaZao();
    EXPECT_EQ(XFBData::Instance()->_returnTarget, kReturnBag);
    // The shortcut does not open the bag itself. It leaves the target behind, and whoever finishes
    // the exit takes it.
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(XFBData::Instance()->takeReturnTarget(), kReturnBag);
    EXPECT_EQ(XFBData::Instance()->_returnTarget, kReturnNone) << "a target serves one quit";
}

TEST_F(DungeonScreensTest, EveryAdventureDungeonOfTheGameHasAWindowSoItsCardNeverWaitsOnNoughts) {
    data::XJHQYXml::Instance()->loadXml();
    data::XGameConfigXml::Instance()->loadXml();
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_FALSE(data::XJHQYXml::Instance()->all().empty());
    for (const auto& [id, dungeon] : data::XJHQYXml::Instance()->all()) {
        // An entry passes if it is of open type 1, whatever its seconds, or if its window has some
        // time in it. The id is printed to show which dungeon failed.
        const auto window = data::XGameConfigXml::Instance()->GetJHQYEffectTime_week(id);
        EXPECT_TRUE(window.opentype == 1 || window.seconds > 0) << id;
    }
}

TEST_F(DungeonScreensTest, ARefusedPanelReplyOfTheAdventureDetailKeepsTheEntriesShown) {
    data::XJHQYXml::Instance()->loadXml();
    const auto* dungeon = data::XJHQYXml::Instance()->getJHQYData(201);
    ASSERT_NE(dungeon, nullptr);
    auto* info = activities::XJHQYInfoLayer::create();
    ASSERT_NE(info, nullptr);
    info->setup(*dungeon);
    info->show();
    proto::m_nan_gua_fb_panel_toc treasure;
    // An accepted reply comes first, so that there is a count which a refusal could wrongly
    // replace.
    treasure.m_enter_num = 1;
    info->recv_nan_gua_fb_panel(treasure);
    const auto shown = info->entriesLine();
    ASSERT_EQ(info->entriesUsed(), 1);

    // The refusals leave the entry count unset. A handler that read it before looking at m_succ
    // would overwrite the 1.
    proto::m_nan_gua_fb_panel_toc refusedTreasure;
    refusedTreasure.m_succ = false;
    info->recv_nan_gua_fb_panel(refusedTreasure);
    // Each kind of dungeon has its own receive method for the same entries line, so each one is
    // given a refusal.
    proto::m_equip_fb_panel_toc refusedEquipment;
    refusedEquipment.m_succ = false;
    info->recv_equip_fb_panel(refusedEquipment);
    proto::m_jin_zhen_fb_panel_toc refusedNeedles;
    refusedNeedles.m_succ = false;
    info->recv_jin_zhen_fb_panel(refusedNeedles);
    EXPECT_EQ(info->entriesUsed(), 1);
    EXPECT_EQ(info->entriesLine(), shown);
}

TEST_F(DungeonScreensTest, WithoutARouteThePartyStandsAtItsStrongholdAndWithoutLinesTheMaidKeepsQuiet) {
    data::XDungeonChapterXml::Instance()->loadXml();
    data::XDungeonPosXml::Instance()->loadXml();
    // The first stronghold, where the party of a new role stands, has no route; the configuration has no lines.
    auto& place = const_cast<data::XDungeonPosData&>(*data::XDungeonPosXml::Instance()->getDungenPosData(1));
    // This changes the shared table in place, which is why the test reloads it at its end.
    place.route.clear();
    data::XGameConfigXml::Instance()->jhll.maid_talks.clear();
    XJHLL* map = openStoryMap(true);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->partyIcon(), nullptr);
    // With no route to walk, the icon is placed exactly on the stronghold's own position.
    EXPECT_EQ(map->partyIcon()->getPosition(),
              (engine::Vec2{static_cast<float>(place.posX), static_cast<float>(place.posY)}));
    ASSERT_NE(map->maidTalk(), nullptr);
    // The head rolls for a second and a half before the maid would speak; she stays quiet through a whole round.
    for (int frame = 0; frame < 24 * 8; ++frame) {
        // One frame at a time for eight seconds, or 192 frames, so even a brief flash of the
        // speech bubble is caught.
        driver.step(1);
        ASSERT_EQ(map->maidTalk()->getOpacity(), 0) << "frame " << frame;
    }
    // Brings back the route cleared above for the tests that follow.
    data::XDungeonPosXml::Instance()->loadXml();
}

TEST_F(DungeonScreensTest, TheStoryMapsArrowsAndPrizeCoinStandClearOfTheirNeighbours) {
    data::XDungeonChapterXml::Instance()->loadXml();
    data::XDungeonPosXml::Instance()->loadXml();
    XJHLL* map = openStoryMap(true);
    ASSERT_NE(map, nullptr);
    // One frame, so that the layout is in place before positions are measured.
    driver.step(1);
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto arrows = driver.findAll({.picture = "data/commonui/dir.png"});
    const auto* close = driver.findPicture("data/commonui/close1.png");
    // Both arrows must be found, as the loop below would pass without checking anything if there
    // were none.
    ASSERT_EQ(arrows.size(), 2u);
    ASSERT_NE(close, nullptr);
    for (const auto* arrow : arrows) EXPECT_FALSE(box(arrow).intersectsRect(box(close)));
    const auto* coin = driver.findPicture("data/commonui/silver.png");
    // The text is asked from the map itself, so the check holds for whatever amount the chapter
    // gives.
    const auto* prize = driver.findText(map->silverText());
    ASSERT_TRUE(coin && prize);
    // The coin has to end before the amount begins; touching edges are allowed.
    EXPECT_LE(box(coin).getMaxX(), box(prize).getMinX());
}

TEST_F(DungeonScreensTest, TheNewDungeonNoticeClosesWithTheStoryMap) {
    data::XDungeonChapterXml::Instance()->loadXml();
    data::XDungeonPosXml::Instance()->loadXml();
    // The map has not received the reply itself, so the notice is raised by the call below.
    XJHLL* map = openStoryMap(false);
    ASSERT_NE(map, nullptr);
    auto* cell = dynamic_cast<XJHLLItem*>(map->chapters()->getItem(0));
    ASSERT_NE(cell, nullptr);
    // The record of chapters already announced is static and outlives the map. Without clearing
    // it, a notice shown in an earlier test would keep this one from opening.
    XJHLLItem::_alreadyTipsChapter.clear();
    cell->newChapterTips();
    auto* layers = LayerManager::Instance();
    // The notice has to be open first, or its absence at the end would say nothing about the
    // closing.
    ASSERT_NE(layers->getDialogByTag(XJHLLChapterTips::kTag), nullptr);
    // The notice is a dialog of its own in the layer manager, not a child that goes with its
    // parent, so the map has to close it.
    map->close();
    driver.step(2);
    EXPECT_EQ(layers->getDialogByTag(XJHLLChapterTips::kTag), nullptr) << "no notice left on the world";
}

}  // namespace
