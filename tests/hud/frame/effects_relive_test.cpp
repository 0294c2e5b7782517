// The revive panels' countdowns, gold check and killer lines; the top layer's silver and flower effects; the goods
// fly-in card with its taps and its end with the scene.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/relive_panels.h"
#include "hud/frame/top_layer.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/scene.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/tips.h"

namespace {

using mirewood_test::Driver;
using mirewood_test::kFrameSeconds;

constexpr int kSecond = 24;  // frames

/// The messages sent while it lives, read from the send trace.
class SentMessages {
public:
    SentMessages() { ::testing::internal::CaptureStdout(); }
    ~SentMessages() {
        // Ends a capture that count() never ended, so that the next one can start.
        if (!_taken) ::testing::internal::GetCapturedStdout();
    }
    int count(const std::string& name) {
        // The first call ends the capture and keeps its text. Later calls can count other names in
        // that text, but messages sent after the first call are not seen, so call it once all the
        // steps are done.
        if (!_taken) {
            _text = ::testing::internal::GetCapturedStdout();
            _taken = true;
        }
        int n = 0;
        // The newline at the end makes the whole name match: a search for "m_role2" would not
        // count "m_role2_relive_tos".
        for (std::size_t at = _text.find(">> send:" + name + "\n"); at != std::string::npos;
             at = _text.find(">> send:" + name + "\n", at + 1)) {
            ++n;
        }
        return n;
    }

private:
    std::string _text;
    bool _taken = false;
};

class ReliveTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::XGameConfigXml::Instance()->loadXml();
        // The panels need a running scene to hang on, though nothing has to be in it.
        driver.show([](engine::Scene&) {});
    }
    Driver driver;
};

TEST_F(ReliveTest, TheCountdownRevivesAtHomeOneSecondAfterItReachesNought) {
    const int start = data::XGameConfigXml::Instance()->relive.normal_relive_time;
    ASSERT_GT(start, 0);
    SentMessages sent;
    showRelivePanel(1, 5, XKiller_Monster, "Wolf");
    auto* panel = dynamic_cast<XReliveLayer*>(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(driver.findText(std::to_string(start)), nullptr);
    // The two extra frames carry the count past its last whole second. The panel now shows 0 but
    // keeps ticking, as the revive comes one second later.
    driver.step(kSecond * start + 2);
    EXPECT_EQ(panel->secondsLeft(), 0);
    EXPECT_TRUE(panel->ticking());
    driver.step(kSecond);
    EXPECT_FALSE(panel->ticking());
    // Two more seconds pass so that a timer still running would send a second request and make the
    // count 2.
    driver.step(kSecond * 2);
    EXPECT_EQ(sent.count("m_role2_relive_tos"), 1);
}

TEST_F(ReliveTest, ReviveOnTheSpotNeedsMoreThanFourGold) {
    auto* bag = items::XBagCache::Instance();
    showRelivePanel(1, 5, XKiller_Monster, "Wolf");
    auto* panel = dynamic_cast<XReliveLayer*>(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag));
    ASSERT_NE(panel, nullptr);
    {
        SentMessages sent;
        // Free and bound gold are added together: 3 + 1 = 4 is refused, while 3 + 2 = 5 further
        // down is enough.
        bag->setGold(3);
        bag->setGoldBind(1);
        panel->onButtonClickReviveLocal();
        EXPECT_EQ(sent.count("m_role2_relive_tos"), 0);
    }
    // The refusal is not silent: it opens the recharge tip in place of the request.
    EXPECT_NE(LayerManager::Instance()->getChildByTag(XRechargeTipsLayer::kTag), nullptr);
    {
        SentMessages sent;
        bag->setGoldBind(2);
        panel->onButtonClickReviveLocal();
        EXPECT_EQ(sent.count("m_role2_relive_tos"), 1);
    }
}

TEST_F(ReliveTest, DeathKindsChooseThePanelAndAMonsterKillOnlyClosesIt) {
    // Kinds 2 and 5 open no ordinary revive panel; 4 opens the escort's, 3 the boss's and 1 the
    // ordinary one.
    showRelivePanel(2, 0, 0, "");
    showRelivePanel(5, 0, 0, "");
    EXPECT_EQ(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag), nullptr);
    showRelivePanel(4, 0, 0, "");
    EXPECT_NE(LayerManager::Instance()->getChildByTag(XYaBiaoReliveLayer::kTag), nullptr);
    showRelivePanel(3, 1, XKiller_Monster, "Mountain King");
    auto* boss = dynamic_cast<XFYZQReliveLayer*>(LayerManager::Instance()->getChildByTag(XFYZQReliveLayer::kTag));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->killerText(), "Slain by the boss Mountain King.");  // the boss ids 1 and 2 need no unit

    showRelivePanel(1, 9, XKiller_Monster, "Wolf");
    auto* panel = dynamic_cast<XReliveLayer*>(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag));
    ASSERT_NE(panel, nullptr);
    SentMessages sent;
    // The server's reply closes the panel, and the frame after it lets the removal take effect
    // before the lookup. As the killer was a monster, no blacklist request goes out.
    panel->recv_role2_relive(proto::m_role2_relive_toc{});
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag), nullptr);
    EXPECT_EQ(sent.count("m_friend_black_tos"), 0);
}

TEST_F(ReliveTest, AKillerWhoIsNoFriendGoesOnTheBlackList) {
    showRelivePanel(1, 77, XKiller_Role, "Bandit");
    auto* panel = dynamic_cast<XReliveLayer*>(LayerManager::Instance()->getChildByTag(XReliveLayer::kTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->killerText(), "Slain by the player Bandit.");
    // The capture starts after the panel is open, so the one request counted below was caused by
    // the revive reply and not by showing the panel.
    SentMessages sent;
    panel->recv_role2_relive(proto::m_role2_relive_toc{});
    EXPECT_EQ(sent.count("m_friend_black_tos"), 1);
}

TEST_F(ReliveTest, TheEscortPanelCountsDownAndClosesWithoutSending) {
    const int start = data::XGameConfigXml::Instance()->relive.yabiao_relive_time;
    SentMessages sent;
    showRelivePanel(4, 0, 0, "");
    ASSERT_NE(LayerManager::Instance()->getChildByTag(XYaBiaoReliveLayer::kTag), nullptr);
    // One second more than the configured time, since the end comes a second after the count
    // reaches 0, as on the ordinary panel.
    driver.step(kSecond * (start + 1));
    EXPECT_EQ(LayerManager::Instance()->getChildByTag(XYaBiaoReliveLayer::kTag), nullptr);
    EXPECT_EQ(sent.count("m_role2_relive_tos"), 0);
}

class TopLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::XGameConfigXml::Instance()->loadXml();
        // Running the game scene is what creates the XTopLayer instance these tests use.
        driver.run(XMainUI::scene());
    }
    Driver driver;
};

TEST_F(TopLayerTest, ASecondSilverDropEndsTheFirstRainAndEachBoxGoesOnItsOwnTimer) {
    auto* top = XTopLayer::instance;
    ASSERT_NE(top, nullptr);
    top->silverDropEffect();
    auto* first = top->_silverDropParticle;
    ASSERT_NE(first, nullptr);
    // Sets the two drops 12 frames apart, so that their timers can be told apart below.
    driver.step(kSecond / 2);
    top->silverDropEffect();
    EXPECT_NE(top->_silverDropParticle, first);
    EXPECT_EQ(driver.findAll({.picture = "data/commonui/hotbox.png"}).size(), 2u);
    // The next step brings the first box to runtime + 2 frames of age: 12 already passed, then
    // runtime - 12 + 2. The second box is then 10 frames short of its own end, so exactly one is
    // left, and the full second after that removes it.
    const float runtime = data::XGameConfigXml::Instance()->silverDrop.runtime;
    // The first timer ends the first box only; the second rain runs on.
    driver.step(static_cast<int>(runtime * kSecond) - kSecond / 2 + 2);
    EXPECT_EQ(driver.findAll({.picture = "data/commonui/hotbox.png"}).size(), 1u);
    EXPECT_NE(top->_silverDropParticle, nullptr);
    driver.step(kSecond);
    EXPECT_EQ(driver.findAll({.picture = "data/commonui/hotbox.png"}).size(), 0u);
    EXPECT_EQ(top->_silverDropParticle, nullptr);
}

TEST_F(TopLayerTest, AFlowerRainIsNotQueuedBehindAnother) {
    auto* top = XTopLayer::instance;
    top->showFlower();
    EXPECT_TRUE(top->_busy);
    top->showFlower();
    top->showGetMaid(3, 1);  // ignored while the rain runs
    // Long enough for one rain. That _busy is clear at its end shows that neither of the two
    // refused calls was lined up behind it.
    driver.step(kSecond * 10 + 2);
    EXPECT_FALSE(top->_busy);
}

TEST_F(TopLayerTest, ThePowerCounterShowsTheOldValueAndGoesAway) {
    auto* top = XTopLayer::instance;
    top->fightingChangeEffect(1200, 1350, 1.0f);
    ASSERT_NE(top->_spritePower, nullptr);
    // The counter clears its own pointer when it goes, so the wait ends as soon as that happens
    // and fails after ten seconds.
    EXPECT_TRUE(driver.waitFor([&] { return top->_spritePower == nullptr; }, kSecond * 10, "the counter"));
}

/// A goods table of its own with one item that flies in from quality 4.
class GoodsCardTest : public TopLayerTest {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // files.
        _root = std::filesystem::temp_directory_path() / ("hud_goods_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "xmllib");
        std::ofstream(_root / "xmllib" / "item.xml")
            << R"(<?xml version="1.0"?><root><item type_id="10010001" type="1" name="Dragon Blade" quality="4" )"
               R"(ico="10010001" fly_contain="4,0"/><item type_id="20010001" type="107" name="Herb" quality="1" )"
               R"(ico="20010001" fly_contain=""/></root>)";
        auto* files = engine::FileUtils::Instance();
        // Saved before the temporary directory is added, so that TearDown can put the list back
        // exactly. The item table is loaded only after the path is in place, and the scene is
        // started after that.
        _paths = files->getSearchPaths();
        files->addSearchPath(_root.string(), true);
        data::XItemXml::Instance()->loadXml();
        TopLayerTest::SetUp();
        driver.step(20);  // the loading adds the item cells' sheets
    }
    void TearDown() override {
        engine::FileUtils::Instance()->setSearchPaths(_paths);
        std::filesystem::remove_all(_root);
    }
    static proto::p_goods goods(int typeId, int quality) {
        proto::p_goods g;
        g.m_type_id = typeId;
        g.m_quality = quality;
        g.m_amount = 1;
        return g;
    }

    std::filesystem::path _root;
    std::vector<std::string> _paths;
};

TEST_F(GoodsCardTest, OneCardAtATimeEachWaitingForATap) {
    auto* layer = XGetGoodsEffectLayer::Instance();
    // The herb gives no thresholds at all, and the blade's quality of 3 is below its 4, so neither
    // is queued.
    layer->showFix({goods(20010001, 1), goods(10010001, 3)});
    EXPECT_TRUE(layer->queue().empty());  // below the thresholds, or none given
    layer->showFix({goods(10010001, 4), goods(10010001, 5)});
    ASSERT_EQ(layer->queue().size(), 2u);
    driver.step(4);
    ASSERT_NE(layer->card(), nullptr);
    EXPECT_NE(driver.findText("Dragon Blade x1"), nullptr);
    // Two seconds without a tap change nothing. The item on show still counts in the queue, which
    // is why its size stays 2 and falls only when a card is tapped away.
    driver.step(48);
    EXPECT_EQ(layer->queue().size(), 2u);  // it waits

    // The middle of the 960 x 640 screen.
    driver.tap(engine::Vec2{480, 320});
    driver.step(6);
    EXPECT_EQ(layer->queue().size(), 1u);
    EXPECT_NE(layer->card(), nullptr);  // the next one
    driver.tap(engine::Vec2{480, 320});
    driver.step(6);
    EXPECT_TRUE(layer->queue().empty());
    EXPECT_EQ(layer->card(), nullptr);
}

TEST_F(GoodsCardTest, LeavingTheSceneForgetsTheCardAndTheQueue) {
    auto* layer = XGetGoodsEffectLayer::Instance();
    layer->showFix({goods(10010001, 4), goods(10010001, 4)});
    driver.step(4);
    ASSERT_NE(layer->card(), nullptr);
    // The layer is a singleton that outlives the scene, so it has to drop its card and queue
    // itself when its parent goes; a kept card pointer would refer to a node of the old scene.
    driver.run(XBaseScene::create());
    EXPECT_EQ(layer->card(), nullptr);
    EXPECT_TRUE(layer->queue().empty());
    layer->showFix({goods(10010001, 4)});  // detached: nothing is queued
    EXPECT_TRUE(layer->queue().empty());

    driver.run(XMainUI::scene());  // a new game scene starts clean
    driver.step(4);
    EXPECT_EQ(layer->card(), nullptr);
}

}  // namespace
