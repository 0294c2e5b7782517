// What the game answers where the lower layers ask through their seams: the dungeon's kill counters, the map
// screen's frame that the own character keeps current, the potion lock, the fight letters that hold a sweep back
// and the kind of the map that the missions read; the character port opens the server level's help.

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "assembly/character_port.h"
#include "assembly/dungeon_port.h"
#include "assembly/hud_world_port.h"
#include "assembly/world_port.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/social/mail/mail_cache.h"
#include "hud/panels/help_panel.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/map_frame.h"
#include "hud/panels/world_map.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"

namespace {

/// A map of 1000 x 800 pixels, for the frame's picture positions.
class SizedWorld : public XHudWorld {
public:
    int mapWidth() const override { return 1000; }
    int mapHeight() const override { return 800; }
};

TEST(SeamPorts, KillsCountByRarityAndTheMapFrameFollowsOnlyWhileTheMapIsOpen) {
    assembly::UnitContextPort units;
    auto& dungeon = *XFBData::Instance();
    dungeon.EnterDungoen();
    units.countKill(true);
    units.countKill(false);
    units.countKill(false);
    EXPECT_EQ(dungeon._bossKills, 1) << "rarity 3";
    EXPECT_EQ(dungeon._monsterKills, 2);
    dungeon.EnterDungoen();

    mirewood_test::Driver driver;
    SizedWorld world;
    XHudWorld::install(&world);
    EXPECT_FALSE(units.hasMapFrame());
    XMap* map = nullptr;
    driver.show([&](engine::Scene&) {
        map = XMap::create();
        map->push();
    });
    ASSERT_TRUE(units.hasMapFrame());
    auto* frame = XMapFrame::instance;
    const auto before = frame->player()->getPosition();
    units.updateMapFrame({500, 400}, {20, 30});
    EXPECT_NE(frame->player()->getPosition(), before) << "the player's mark moved";
    map->close();
    driver.step(2);
    EXPECT_FALSE(units.hasMapFrame());
    units.updateMapFrame({100, 100}, {1, 1});  // nothing to draw on
    XHudWorld::install(nullptr);
}

TEST(SeamPorts, ThePotionIsLockedDuringTheStoryAndAMapChange) {
    assembly::HudWorldPort port;
    auto& world = *XWorld::Instance();
    const bool ready = world._mapReady;
    world._mapReady = true;
    XGame::Instance()->_storyMode = false;
    EXPECT_FALSE(port.actionLocked());
    XGame::Instance()->_storyMode = true;
    EXPECT_TRUE(port.actionLocked());
    XGame::Instance()->_storyMode = false;
    world._mapReady = false;
    EXPECT_TRUE(port.actionLocked());
    world._mapReady = ready;
}

TEST(SeamPorts, OnlyFightLettersWhoseGoodsWaitCountAgainstASweep) {
    auto& fight = XMailCache::Instance()->_fight.letters;
    const auto letter = [](int id, int state) {
        proto::p_letter_info l;
        l.m_letter_id = id;
        l.m_kind = 3;
        l.m_state = state;
        return l;
    };
    fight = {{1, letter(1, 1)}, {2, letter(2, 3)}, {3, letter(3, 1)}};
    const assembly::DungeonPort port;
    EXPECT_EQ(port.fightMailCount(), 2);
    fight.clear();
    EXPECT_EQ(port.fightMailCount(), 0);
}

TEST(SeamPorts, TheCharacterPortOpensTheServerLevelHelp) {
    mirewood_test::Driver driver;
    assembly::CharacterPort port;
    driver.show([&](engine::Scene&) { port.openServerLevelHelp(); });
    auto* help = LayerManager::Instance()->getDialogByTag(XHelp::kTag);
    ASSERT_NE(help, nullptr);
    help->close();
    driver.step(2);
}

}  // namespace
