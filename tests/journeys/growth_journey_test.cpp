// The growth panel inside the assembled game against the local server: a role inserts a starter needle into an
// empty meridian point and sees the totals, feeds the auto-selected needles to another and sees it level up, and
// trains a mental art; raises the quality of a needle at its level cap; and meditates on the capital's shrine stones
// while the server's clock runs, then collects.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/shell/game.h"
#include "features/character/growth/growth_panel.h"
#include "features/character/growth/level_up_panel.h"
#include "features/character/growth/meditation_page.h"
#include "features/character/growth/meridian_page.h"
#include "features/character/growth/needle_bag.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_store.h"
#include "features/character/growth/xinfa_page.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mental_arts.h"
#include "server/store/database.h"
#include "ui/layer_manager.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

TEST(GrowthJourney, ANeedleIsInsertedALevelIsFedAndAnArtIsTrained) {
    server::setTrainingDraw([] { return 0; });
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 45;
        auto store = server::ItemStore::load(role);
        store.grant(40010001, 5);
        store.silver = 200000;
        store.save(role);
    }));
    Driver& driver = journey.driver();
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    auto* needles = XRoleBoostData::Instance();
    ASSERT_EQ(needles->_needles.size(), 8u);

    // The meridian page: an empty open point opens the choice, which inserts the first listed needle there.
    nav::openRoleBoost(growth::kPageJingMai);
    growth::XRoleBoost* boost = nullptr;
    ASSERT_TRUE(driver.waitFor([&] { return (boost = panel<growth::XRoleBoost>(growth::XRoleBoost::kTag)) != nullptr; },
                               kReplyFrames, "the growth panel"));
    auto* page = dynamic_cast<growth::XJingMai*>(boost->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return page->cells()[0] != nullptr; }, kReplyFrames, "the grid"));
    page->onBagItemSelect(page->cells()[0]);
    growth::XJingMaiSelectLayer* choice = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] { return (choice = panel<growth::XJingMaiSelectLayer>(growth::XJingMaiSelectLayer::kTag)) != nullptr; },
        kReplyFrames, "the choice"));
    const auto cells = growth::needleCells(choice->list());
    ASSERT_FALSE(cells.empty());
    const int chosen = cells[0]->goods().m_id;
    choice->onListItemSelected(cells[0]);
    choice->onButtonClickOk();
    ASSERT_TRUE(driver.waitFor([&] { return needles->GetGridDataByPos(1).m_jinzhen_id == chosen; }, kReplyFrames,
                               "the needle in point 1"));
    const auto inserted = needles->GetInfoData(chosen);
    // Each total the needle gives shows its value; a total of 0 leaves its label empty.
    const std::array<int, 5> gives{inserted.m_attack, inserted.m_defense, inserted.m_max_hp, inserted.m_neigong_attack,
                                   inserted.m_neigong_defense};
    ASSERT_TRUE(driver.waitFor(
        [&] {
            for (std::size_t i = 0; i < gives.size(); ++i) {
                const auto shown = page->valueLabel(i)->getString();
                if (shown != (gives[i] == 0 ? std::string() : std::to_string(gives[i]))) return false;
            }
            return true;
        },
        kReplyFrames, "the totals"));

    // A loose needle is fed the auto-selected starless needles and rises a level.
    const auto loose = needles->GetNoGroup();
    const auto target = *std::find_if(loose.begin(), loose.end(), [](const auto& n) { return n.m_star == 0; });
    growth::openNeedleLevelUp(target);
    growth::XJingMaiLevelup* levelUp = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] { return (levelUp = panel<growth::XJingMaiLevelup>(growth::XJingMaiLevelup::kTag)) != nullptr; },
        kReplyFrames, "the level-up panel"));
    levelUp->OnButtonClickAuoSelect();
    ASSERT_FALSE(levelUp->feed().empty());
    levelUp->OnButtonClickLevelup();
    ASSERT_TRUE(driver.waitFor([&] { return needles->GetInfoData(target.m_jinzhen_id).m_level > 1; }, kReplyFrames,
                               "the level-up"));
    EXPECT_LT(needles->_needles.size(), 8u);
    // The panel reads the new level at the level-up's reply, which follows the needle's update, possibly a read later.
    EXPECT_TRUE(
        driver.waitFor([&] { return levelUp->needle().m_level == needles->GetInfoData(target.m_jinzhen_id).m_level; },
                       kReplyFrames, "the panel at the new level"));
    levelUp->close();

    // The mental-art page trains its first art once.
    boost->setPage(growth::kPageXinFa);
    auto* arts = dynamic_cast<growth::XXinFa*>(boost->currentPage());
    ASSERT_NE(arts, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return arts->detail() && arts->detail()->shownRowId() == 101; }, kReplyFrames,
                               "the first art"));
    arts->detail()->onButtonXiulian();
    ASSERT_TRUE(driver.waitFor([&] { return !needles->_xinfaInfos.empty(); }, kReplyFrames, "the trained art"));
    EXPECT_EQ(needles->_xinfaInfos[0].m_xin_fa_id, 101);
    EXPECT_GT(needles->_xinfaInfos[0].m_max_hp, 0);
    server::setTrainingDraw({});
}

TEST(GrowthJourney, ANeedleAtItsLevelCapRisesInQuality) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [&journey](server::Role& role) {
        role.numbers["level"] = 45;
        auto store = server::ItemStore::load(role);
        store.grant(40010002, 3);
        store.silver = 5000;
        store.save(role);
        // An Iron Pin at level 10, the cap of its first quality step.
        journey.server().world().database().exec(
            "INSERT INTO needles(role_id, type_id, name, quality, star, exp, level, quality_stage, grid_pos,"
            " attack_grow, defense_grow, hp_grow, inner_attack_grow, inner_defense_grow) VALUES(" +
            std::to_string(role.id) + ", 60090002, 'Iron Pin', 3, 0, 0, 10, 1, 0, 12500, 12500, 12500, 12500, 12500)");
    }));
    Driver& driver = journey.driver();
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    auto* needles = XRoleBoostData::Instance();
    const auto capped =
        std::find_if(needles->_needles.begin(), needles->_needles.end(), [](const auto& n) { return n.m_level == 10; });
    ASSERT_NE(capped, needles->_needles.end());
    const int id = capped->m_jinzhen_id;

    // At the cap the level-up panel is the quality-up one; the step's items and silver are held.
    growth::openNeedleLevelUp(*capped);
    growth::XJingMaiLevelup* panel = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            return (panel = mirewood_test::panel<growth::XJingMaiLevelup>(growth::XJingMaiLevelup::kTag)) != nullptr;
        },
        kReplyFrames, "the quality-up panel"));
    ASSERT_EQ(panel->cap(), 10);
    ASSERT_TRUE(panel->qualityReady());
    panel->OnButtonClickLevelup();
    ASSERT_TRUE(driver.waitFor([&] { return needles->GetInfoData(id).m_quality_stage == 2; }, kReplyFrames,
                               "the quality step"));
    EXPECT_EQ(needles->GetInfoData(id).m_level, 10);
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->silver() == 4000; }, kReplyFrames,
                               "the step's silver paid"));
    EXPECT_EQ(items::XBagCache::Instance()->GetGoodsAmountByTypeId(40010002), 1) << "the step takes two";
    // The next step's cap: the panel levels the needle again.
    ASSERT_TRUE(driver.waitFor([&] { return panel->cap() == 20; }, kReplyFrames, "the raised cap"));
}

TEST(GrowthJourney, ARoleMeditatesOnTheShrineStonesWhileTheClockRunsAndCollects) {
    JourneyFixture journey;
    auto& world = journey.server().world();
    std::atomic<std::int64_t> clock{world.now()};
    world.setClock([&clock] { return clock.load(); });
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 10;
        role.numbers["country"] = 1;
        role.numbers["map"] = 10201;
        role.numbers["tx"] = 8;
        role.numbers["ty"] = 7;
    }));
    Driver& driver = journey.driver();
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    auto* own = ObjectManager::Instance()->getMyCharacter();
    ASSERT_NE(own, nullptr);

    // On the shrine stones the go-and-sit button seats the character at once.
    nav::openRoleBoost(growth::kPageXiuLian);
    growth::XRoleBoost* boost = nullptr;
    ASSERT_TRUE(driver.waitFor([&] { return (boost = panel<growth::XRoleBoost>(growth::XRoleBoost::kTag)) != nullptr; },
                               kReplyFrames, "the growth panel"));
    auto* page = dynamic_cast<growth::XXiuLian*>(boost->currentPage());
    ASSERT_NE(page, nullptr);
    driver.tap(*page->gotoButton());
    ASSERT_TRUE(driver.waitFor([&] { return own->status() == 4; }, kReplyFrames, "the character sitting"));

    // An hour passes on the server's clock; the page built again reads the server's count.
    clock += 3600;
    boost->setPage(growth::kPageXiuLian);
    page = dynamic_cast<growth::XXiuLian*>(boost->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return page->seconds() >= 3600; }, kReplyFrames, "the hour counted"));
    EXPECT_GE(page->reward().exp, 2172);
    EXPECT_TRUE(XRoleCache::Instance()->_tipMeditation);

    const long long silver = items::XBagCache::Instance()->silver();
    const int expected = page->reward().silver;
    driver.tap(*page->rewardButton());
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->silver() >= silver + expected; },
                               kReplyFrames, "the silver collected"));
    // The fresh counters start the count afresh while the character sits on.
    ASSERT_TRUE(driver.waitFor([&] { return page->seconds() < 60; }, kReplyFrames, "the fresh counters"));
    EXPECT_TRUE(page->rewardButton()->isEnabled());
    EXPECT_EQ(own->status(), 4);
}

}  // namespace
}  // namespace mirewood_test
