// The arena with the local server: a role with no challenge left buys two for 400 silver in the hub's arena page,
// challenges the fighter placed above it, another player's stored role, and is taken to the duelling ring, where
// that fighter stands as a unit of its name and look; auto-battle fights it down, the success pop-up shows, and the
// HUD's exit takes the role back to where it stood and to the hub's arena page, in that fighter's place. Against a
// far stronger fighter the role falls, the failure pop-up shows and the page counts the loss. A score reward asked for
// before its score is reached, or a second time, is refused with its reason, and nothing is granted or flies in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "assembly/items_port.h"
#include "features/activities/arena/arena_buy.h"
#include "features/activities/arena/arena_page.h"
#include "features/activities/arena/arena_rewards.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/dungeons/result_popups.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "foundation/time_utils.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/local_server.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/notices.h"
#include "ui/tips.h"
#include "world/core/world.h"
#include "world/units/monster.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

activities::XHSLJPage* arenaPage() {
    auto* hub =
        dynamic_cast<activities::XDungeon*>(LayerManager::Instance()->getDialogByTag(activities::XDungeon::kTag));
    return hub ? dynamic_cast<activities::XHSLJPage*>(hub->page()) : nullptr;
}

activities::XHSLJRewardLayer* rewardPanel() {
    const auto& panels = LayerManager::Instance()->panels();
    return panels.empty() ? nullptr : dynamic_cast<activities::XHSLJRewardLayer*>(panels.back().get());
}

/// The game's own item services, which also note every gain shown.
struct GainWatch : assembly::ItemsPort {
    std::vector<std::vector<proto::p_goods>> gains;
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override {
        gains.push_back(goods);
        ItemsPort::showGoodsGain(goods);
    }
};

bool toasted(const char* text) {
    const auto& queue = XTimerTips::Instance()->queue();
    return std::find(queue.begin(), queue.end(), text) != queue.end();
}

activities::XHSLJBuyTimesLayer* purchase() {
    return dynamic_cast<activities::XHSLJBuyTimesLayer*>(
        LayerManager::Instance()->getDialogByTag(activities::XHSLJBuyTimesLayer::kTag));
}

/// The ladder set again with the stored role on top and the own role second, with its challenges left today.
void ladder(server::World& world, int top, int own, int left) {
    server::store::Transaction tx(world.database());
    tx.prepare("DELETE FROM arena_roles").run();
    const auto today = server::commerce_money::dayOf(world.now());
    const char* sql =
        "INSERT INTO arena_roles(role_id, place, score, title, points, wins, losses, streak, day, remaining,"
        " bought, title_taken, last_fight) VALUES(?, ?, 0, 1, 0, 0, 0, 0, ?, ?, 0, 0, 0)";
    tx.prepare(sql).bind(1, top).bind(2, 1).bind(3, today).bind(4, 5).run();
    tx.prepare(sql).bind(1, own).bind(2, 2).bind(3, today).bind(4, left).run();
    tx.commit();
}

/// Another player's role as the server stores it: its name, school, level and head.
int storedRole(server::World& world, const char* name, int level) {
    const int id = world.createRole(name, name);
    world.updateRole(id, [&](server::Role& role) {
        role.numbers["level"] = level;
        role.numbers["category"] = 3;
    });
    return id;
}

XMonster* opponentInTheRing() {
    for (const auto& [id, monster] : ObjectManager::Instance()->monsters()) {
        if (monster->monsterType() == kMonsterDrawnAsRole) return monster.get();
    }
    return nullptr;
}

constexpr int kRing = 10302;

/// Where the own role stands: its map and tile.
struct Place {
    int map = 0;
    XPoint2D tile;
};

Place ownPlace() {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    return {XWorld::Instance()->_mapId, own ? own->tile() : XPoint2D{}};
}

/// The duel's pictures go beside the gallery's screens.
void picture(Driver& driver, const char* name) {
    const char* chosen = std::getenv("MIREWOOD_GALLERY_DIR");
    const auto folder = std::filesystem::path(chosen && *chosen ? chosen : MIREWOOD_GALLERY_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.screenshot((folder / (std::string(name) + ".png")).string()));
}

/// Challenges the first card's fighter and waits in the ring until the duel is decided: the pop-up of its result
/// shows. The opponent stood there as a unit of the fighter's name and school, and auto-battle fought it.
void fightInTheRing(Driver& driver, const char* opponent, int resultTag, const char* duelPicture = nullptr) {
    XFBData::Instance()->_resultReceived = false;
    driver.tap(*arenaPage()->list()->getItem(0));
    ASSERT_TRUE(
        driver.waitFor([] { return opponentInTheRing() && ObjectManager::Instance()->getMyCharacter()->hook(); },
                       kReplyFrames, "the duel under way"));
    EXPECT_EQ(XWorld::Instance()->_mapId, kRing);
    EXPECT_EQ(opponentInTheRing()->name(), opponent);
    EXPECT_EQ(opponentInTheRing()->skin().m_category, 3);
    if (duelPicture != nullptr) {
        // The opponent walks up to the challenger to strike.
        ASSERT_TRUE(driver.waitFor(
            [] {
                const auto* own = ObjectManager::Instance()->getMyCharacter();
                const auto* foe = opponentInTheRing();
                return foe && std::abs(foe->tile().x - own->tile().x) <= 3 &&
                       std::abs(foe->tile().y - own->tile().y) <= 3;
            },
            24 * 30, "the opponent close"));
        picture(driver, duelPicture);
    }
    ASSERT_TRUE(driver.waitFor([] { return XFBData::Instance()->_resultReceived; }, 24 * 120, "the duel's result"));
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(resultTag), nullptr);
}

/// Leaves the ring by the HUD's exit, or by the Leave button of the failure pop-up: back where the role stood, and
/// on the hub's arena page.
void leaveTheRing(Driver& driver, const Place& before, bool byThePopup = false) {
    if (byThePopup) {
        ASSERT_TRUE(driver.tapPicture("data/dungeon/exit1.png"));
    } else {
        ASSERT_NE(XMainUI::instance, nullptr);
        XMainUI::instance->onButtonExit(nullptr);
    }
    ASSERT_TRUE(driver.waitFor([] { return arenaPage() && arenaPage()->held(); }, kReplyFrames,
                               "back at the hub's arena page"));
    ASSERT_TRUE(driver.waitFor([&] { return XWorld::Instance()->_mapId == before.map; }, kReplyFrames,
                               "back on the map it came from"));
    EXPECT_EQ(ownPlace().tile, before.tile);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(activities::XDungeonSuccessLayer::kTag), nullptr);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(activities::XDungeonFailLayer::kTag), nullptr);
}

TEST(ArenaJourney, TwoBoughtChallengesWinTheBetterPlaceInTheRing) {
    JourneyFixture journey;
    // The duel runs on the game's own clock at both ends, blow for blow.
    journey.server().world().setClock([] { return CurrentTimeMillis() / 1000; });
    int own = 0;
    ASSERT_TRUE(enterWithNewRole(journey, [&](server::Role& role) {
        own = role.id;
        role.numbers["level"] = 27;
        role.numbers["silver"] = 1000;
        role.numbers["vip.total_gold"] = 100;  // VIP 1: two challenges may be bought a day
    }));
    Driver& driver = journey.driver();
    auto& world = journey.server().world();
    // Another player plays in Mossbrook meanwhile; the challenge is against its role as the server keeps it.
    OtherPlayer other(journey.server(), OtherRole{.name = "Linbo", .category = 3, .prepare = [](server::Role& role) {
                                                      role.numbers["level"] = 5;
                                                  }});
    const int bo = other.roleId;
    // The loading asked for the arena already: the ladder is set again with Linbo on top.
    ladder(world, bo, own, 0);
    ASSERT_TRUE(
        driver.waitFor([] { return items::XBagCache::Instance()->silver() == 1000; }, kReplyFrames, "the silver"));

    nav::openDungeonHub(activities::kPageArena);
    ASSERT_TRUE(
        driver.waitFor([] { return arenaPage() && arenaPage()->list()->size() == 1; }, kReplyFrames, "the opponent"));
    EXPECT_EQ(arenaPage()->held()->m_self.m_rank, 2);
    driver.tap(*arenaPage()->list()->getItem(0));
    ASSERT_TRUE(driver.waitFor([] { return purchase() != nullptr; }, 48, "the purchase dialog"));
    EXPECT_EQ(purchase()->allowed(), 2);
    purchase()->onButtonAdd();
    EXPECT_EQ(purchase()->chosen(), 2);
    driver.tap(*purchase()->confirmButton());
    ASSERT_TRUE(driver.waitFor([] { return purchase() == nullptr; }, kReplyFrames, "the purchase made"));
    EXPECT_EQ(arenaPage()->held()->m_self.m_left_times, 2);
    ASSERT_TRUE(
        driver.waitFor([] { return items::XBagCache::Instance()->silver() == 600; }, kReplyFrames, "400 silver paid"));

    // The challenge takes the role into the ring, where the duel is fought out.
    const Place before = ownPlace();
    ASSERT_NE(before.map, kRing);
    fightInTheRing(driver, "Linbo", activities::XDungeonSuccessLayer::kTag);
    EXPECT_EQ(activities::XHSLJPage::_HSLJTargetID, bo);
    {
        // The other player went on playing where it stood, and lives.
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        EXPECT_EQ(w.players.at(bo).map, 10101);
        EXPECT_FALSE(w.players.at(bo).dead);
    }
    driver.step(12);
    picture(driver, "arena_duel_won");

    leaveTheRing(driver, before);
    EXPECT_EQ(arenaPage()->held()->m_self.m_rank, 1);
    EXPECT_EQ(arenaPage()->held()->m_self.m_left_times, 1);
    EXPECT_EQ(arenaPage()->held()->m_self.m_win_num, 1);
}

TEST(ArenaJourney, AFarStrongerFighterFellsTheChallengerAndTheLossIsCounted) {
    JourneyFixture journey;
    journey.server().world().setClock([] { return CurrentTimeMillis() / 1000; });
    int own = 0;
    ASSERT_TRUE(enterWithNewRole(journey, [&](server::Role& role) {
        own = role.id;
        role.numbers.erase("missions_welcome_due");
    }));
    Driver& driver = journey.driver();
    auto& world = journey.server().world();
    const int lei = storedRole(world, "Lei", 80);
    ladder(world, lei, own, 5);
    nav::openDungeonHub(activities::kPageArena);
    ASSERT_TRUE(
        driver.waitFor([] { return arenaPage() && arenaPage()->list()->size() == 1; }, kReplyFrames, "the opponent"));
    const Place before = ownPlace();
    fightInTheRing(driver, "Lei", activities::XDungeonFailLayer::kTag, "arena_duel");
    driver.step(12);
    picture(driver, "arena_duel_lost");
    leaveTheRing(driver, before, true);
    EXPECT_EQ(arenaPage()->held()->m_self.m_rank, 2);
    EXPECT_EQ(arenaPage()->held()->m_self.m_lose_num, 1);
    EXPECT_EQ(arenaPage()->held()->m_self.m_left_times, 4);
    EXPECT_GT(XRoleCache::Instance()->_role.m_base.m_hp, 0);
    // Back on the page the cool-down runs: taps on the card ask once whether to skip it, one box at a time.
    const auto boxes = [] {
        const auto& panels = LayerManager::Instance()->panels();
        return std::count_if(panels.begin(), panels.end(),
                             [](const auto& p) { return p->getTag() == XTipsLayer::kTag; });
    };
    driver.tap(*arenaPage()->list()->getItem(0));
    driver.step(6);
    driver.tap(*arenaPage()->list()->getItem(0));
    driver.step(6);
    ASSERT_EQ(boxes(), 1);
    auto* box = dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag));
    ASSERT_NE(box, nullptr);
    driver.tap(*box->cancelButton());
    driver.step(6);
    EXPECT_EQ(boxes(), 0);
}

TEST(ArenaJourney, AScoreRewardNotYetReachedOrTakenTwiceIsRefusedWithItsReasonAndGrantsNothing) {
    JourneyFixture journey;
    int own = 0;
    ASSERT_TRUE(enterWithNewRole(journey, [&](server::Role& role) {
        own = role.id;
        role.numbers["level"] = 27;
    }));
    Driver& driver = journey.driver();
    auto& world = journey.server().world();
    {
        // A score of 150: the first reward (at 100) is due, the second (at 300) is not.
        server::store::Transaction tx(world.database());
        tx.prepare("DELETE FROM arena_roles").run();
        tx.prepare(
              "INSERT INTO arena_roles(role_id, place, score, title, points, wins, losses, streak, day, remaining,"
              " bought, title_taken, last_fight) VALUES(?, 1, 150, 1, 0, 0, 0, 0, ?, 5, 0, 0, 0)")
            .bind(1, own)
            .bind(2, server::commerce_money::dayOf(world.now()))
            .run();
        tx.commit();
    }
    constexpr int kElixir = 20010001;
    const auto elixirs = [] { return items::XBagCache::Instance()->GetGoodsAmountByTypeId(kElixir); };
    const int held = elixirs();
    items::ItemsHost& game = items::itemsHost();
    GainWatch watch;
    items::setItemsHost(&watch);
    struct Restore {
        items::ItemsHost& host;
        ~Restore() { items::setItemsHost(&host); }
    } restore{game};

    nav::openDungeonHub(activities::kPageArena);
    ASSERT_TRUE(driver.waitFor(
        [] { return arenaPage() && arenaPage()->held() && arenaPage()->held()->m_self.m_reward_count == 150; },
        kReplyFrames, "the arena's state"));
    driver.tap(*arenaPage()->rewardButton());
    ASSERT_TRUE(driver.waitFor([] { return rewardPanel() != nullptr; }, 48, "the score rewards"));
    EXPECT_FALSE(rewardPanel()->slot(0).veil->isVisible());
    EXPECT_TRUE(rewardPanel()->slot(1).veil->isVisible());

    driver.tap(*rewardPanel()->slot(1).cell);
    ASSERT_TRUE(driver.waitFor([] { return toasted("Your score has not reached that reward yet."); }, kReplyFrames,
                               "the refusal's reason"));
    EXPECT_TRUE(watch.gains.empty());
    EXPECT_TRUE(rewardPanel()->slot(1).veil->isVisible());
    EXPECT_EQ(elixirs(), held);

    // The reward that is due is granted and shown as a gain; the taken mark follows the state's reply.
    driver.step(24);
    driver.tap(*rewardPanel()->slot(0).cell);
    ASSERT_TRUE(driver.waitFor([] { return rewardPanel()->slot(0).mark->isVisible(); }, kReplyFrames,
                               "the reward marked taken"));
    ASSERT_EQ(watch.gains.size(), 1u);
    ASSERT_EQ(watch.gains[0].size(), 1u);
    EXPECT_EQ(watch.gains[0][0].m_type_id, kElixir);
    EXPECT_EQ(watch.gains[0][0].m_amount, 5);
    ASSERT_TRUE(driver.waitFor([&] { return elixirs() == held + 5; }, kReplyFrames, "the five elixirs"));

    // Asked for again, it is refused and nothing more comes.
    driver.step(24);
    driver.tap(*rewardPanel()->slot(0).cell);
    ASSERT_TRUE(driver.waitFor([] { return toasted("You took that reward already."); }, kReplyFrames,
                               "the second refusal's reason"));
    driver.step(12);
    EXPECT_EQ(watch.gains.size(), 1u);
    EXPECT_EQ(elixirs(), held + 5);
}

}  // namespace
}  // namespace mirewood_test
