// The world boss with the local server, a few seconds before its evening opening: the hub's world-boss page counts
// the waiting phase out and offers the way in, the role fights the serpent on its shore under the countdown, sees
// the victory, leaves, is back on the hub's world-boss page, and finds itself among the eleven fighters ranked. The
// dovrak its place earned reaches the role, and it buys a star stone with it in the world boss's shop.

#include <gtest/gtest.h>

#include <ctime>

#include "features/activities/boss/boss_hud.h"
#include "features/activities/boss/boss_page.h"
#include "features/activities/boss/boss_rank.h"
#include "features/activities/boss/boss_result.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/character/role_cache.h"
#include "features/commerce/shop/currency_shop.h"
#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/mall_buy.h"
#include "features/items/bag_cache.h"
#include "foundation/time_utils.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "hud/widgets/icon_links.h"
#include "journeys/new_role.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "server/core/local_server.h"
#include "server/handlers/commerce_money.h"
#include "server/store/database.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace mirewood_test {
namespace {

activities::XFYZQPage* bossPage() {
    auto* hub =
        dynamic_cast<activities::XDungeon*>(LayerManager::Instance()->getDialogByTag(activities::XDungeon::kTag));
    return hub ? dynamic_cast<activities::XFYZQPage*>(hub->page()) : nullptr;
}

template <class T>
T* dialog(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

/// The driver's day at 19:59:20 in the device's zone, in milliseconds.
std::int64_t beforeTheOpening(std::int64_t millis) {
    const std::time_t now = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 19;
    local.tm_min = 59;
    local.tm_sec = 20;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

TEST(WorldBossJourney, TheSerpentIsFoughtWhenItsWaitRunsOut) {
    JourneyFixture journey;
    // The game's clock, which the driver moves on with the frames, runs the server's too.
    journey.server().world().setClock([] { return CurrentTimeMillis() / 1000; });
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["level"] = 36; }));
    Driver& driver = journey.driver();
    // Forty seconds before the opening; the next heartbeat tells the game the new time.
    driver.setClock(beforeTheOpening(driver.clock()));
    driver.step(24 * 32);
    auto& world = journey.server().world();
    {
        // Ten fighters struck already, and the serpent has little health left.
        const auto round = server::commerce_money::dayOf(world.now());
        server::store::Transaction tx(world.database());
        tx.prepare("INSERT INTO world_boss_rounds(round, hp, settled, won, killer, lucky) VALUES(?, 150, 0, 0, 0, 0)")
            .bind(1, round)
            .run();
        for (int i = 0; i < 10; ++i) {
            tx.prepare("INSERT INTO world_boss_marks(round, role_id, name, realm, damage) VALUES(?, ?, ?, 1, ?)")
                .bind(1, round)
                .bind(2, 900 + i)
                .bind(3, "Fighter " + std::to_string(i))
                .bind(4, 6000 - 100 * i)
                .run();
        }
        tx.commit();
    }

    nav::openDungeonHub(activities::kPageWorldBoss);
    ASSERT_TRUE(driver.waitFor([] { return bossPage() && bossPage()->shopButton()->isVisible(); }, kReplyFrames,
                               "the waiting phase"));
    ASSERT_TRUE(driver.waitFor([] { return bossPage() && bossPage()->enterButton()->isVisible(); }, 24 * 30,
                               "the phase that opens"));
    driver.tap(*bossPage()->enterButton());
    ASSERT_TRUE(driver.waitFor([] { return activities::XFYZQTimeDownLayer::instance != nullptr; }, kReplyFrames,
                               "the countdown on the shore"));
    ASSERT_NE(XMainUI::instance, nullptr);
    // The row of function icons folds away from the countdown in the corner.
    auto* icons = XMainUI::instance->_iconLinksLayer;
    ASSERT_NE(icons, nullptr);
    EXPECT_FALSE(icons->expanded());
    driver.tap(*XMainUI::instance->_buttonHook);
    activities::XFYZQResultLayer* result = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            result = dialog<activities::XFYZQResultLayer>(activities::XFYZQResultLayer::kTag);
            return result != nullptr;
        },
        24 * 120, "the result"));
    EXPECT_EQ(result->resultPicture(), "data/dungeon/fyzq/success.png");
    EXPECT_EQ(activities::XFYZQTimeDownLayer::instance, nullptr);
    result->onButtonClose();
    ASSERT_TRUE(driver.waitFor([] { return bossPage() != nullptr; }, kReplyFrames, "back at the world-boss page"));
    ASSERT_TRUE(driver.waitFor([&] { return icons->expanded(); }, kReplyFrames, "the icons back off the shore"));

    auto* rank = activities::XFYZQRankLayer::create();
    rank->setWorldBosstype(1);
    rank->show();
    ASSERT_TRUE(driver.waitFor([&] { return rank->list()->size() == 10 && rank->ownLine() != nullptr; }, kReplyFrames,
                               "the ranking of eleven"));
    rank->close();

    // The reward of the place, and of the last blow, is the role's dovrak on both sides.
    const auto dovrak = [] { return XRoleCache::Instance()->_role.m_attr.m_douqi; };
    const auto saved = [&] {
        return server::ItemStore::load(*world.role(XRoleCache::Instance()->_role.m_attr.m_role_id)).dovrak;
    };
    ASSERT_TRUE(driver.waitFor([&] { return dovrak() > 0 && dovrak() == saved(); }, kReplyFrames, "the dovrak earned"));
    const int earned = dovrak();
    nav::openWorldBossShop();
    const auto shop = [] { return dialog<activities::XFYZQShopLayer>(activities::XFYZQShopLayer::kTag); };
    ASSERT_TRUE(driver.waitFor([&] { return shop() && shop()->page()->list()->size() == 5; }, kReplyFrames,
                               "the boss shop's goods"));
    EXPECT_EQ(shop()->page()->amountLabel()->getString(), std::to_string(earned));
    auto* starStone = shop()->page()->row(0);
    ASSERT_EQ(starStone->goods().m_type_id, 40010002);
    const int stones = items::XBagCache::Instance()->GetBagGoodNumByTypeId(40010002);
    driver.tap(*starStone->buyButton());
    commerce::XMallBuy* buy = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            buy = dialog<commerce::XMallBuy>(commerce::XMallBuy::kTag);
            return buy != nullptr;
        },
        24, "the purchase dialog"));
    driver.tap(*buy->buyButton());
    ASSERT_TRUE(driver.waitFor([&] { return dovrak() == earned - 30; }, kReplyFrames, "30 dovrak paid"));
    EXPECT_EQ(saved(), earned - 30);
    ASSERT_TRUE(
        driver.waitFor([&] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(40010002) == stones + 1; },
                       kReplyFrames, "the star stone in the bag"));
    EXPECT_EQ(shop()->page()->amountLabel()->getString(), std::to_string(earned - 30));
}

}  // namespace
}  // namespace mirewood_test
