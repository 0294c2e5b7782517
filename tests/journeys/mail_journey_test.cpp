// A letter between two players on one server: another player sends the player a letter with stones and silver out
// of its own bag; the letter arrives in the player's mailbox while it plays, the one-key button takes it, the
// stones and silver come into the bag once, and the letter shows as taken.

#include <gtest/gtest.h>

#include "features/items/bag_cache.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "features/social/mail/onekey_result.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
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
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mail_store.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kStarStone = 40010002;

mail::XMailLayer* mailbox() {
    return dynamic_cast<mail::XMailLayer*>(LayerManager::Instance()->getDialogByTag(mail::XMailLayer::kTag));
}

TEST(MailJourney, ALetterWithGoodsFromAnotherPlayerIsTakenWithOneKey) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        // Enough recharged gold for the one-key take's VIP level.
        role.numbers[server::commerce_money::kRechargedKey] = 100000;
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    const int stonesBefore = items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone);
    const auto silverBefore = items::XBagCache::Instance()->silver();

    OtherPlayer ann(journey.server(), "ann", "Annlin");
    journey.server().world().updateRole(ann.roleId, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.grant(kStarStone, 5);
        store.silver = 2000;
        store.save(role);
    });
    const int me = ObjectManager::Instance()->getMyCharacter()->id();
    const auto sent = server::mail::sendBetweenRoles(journey.server().world(), &journey.server().game(), ann.roleId, me,
                                                     "For the road", "Stones for your sword.", kStarStone, 3, 800);
    ASSERT_GT(sent.letterId, 0) << sent.refusal;

    // The letter arrives on the social page while the player plays.
    ASSERT_TRUE(
        driver.waitFor([] { return XMailCache::Instance()->_social.letters.size() == 1; }, kReplyFrames, "the letter"));
    EXPECT_TRUE(XMailCache::Instance()->_social.flag);
    nav::openMail(kMailSocial);
    ASSERT_NE(mailbox(), nullptr);
    ASSERT_EQ(mailbox()->list()->size(), 1);
    EXPECT_EQ(mailbox()->row(0)->letter().m_sender_name, "Annlin");
    mailbox()->onButtonClickOnekey();
    ASSERT_NE(LayerManager::Instance()->getDialogByTag(mail::XGetResultLayer::kTag), nullptr);

    ASSERT_TRUE(driver.waitFor(
        [&] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone) == stonesBefore + 3; },
        kReplyFrames, "the stones in the bag"));
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->silver() == silverBefore + 800; },
                               kReplyFrames, "the silver"));
    // The purse comes before the take's reply, possibly in an earlier read: the letter is marked taken by the reply.
    EXPECT_TRUE(driver.waitFor([] { return XMailCache::Instance()->_social.letters.begin()->second.m_state == 3; },
                               kReplyFrames, "the letter marked taken"));

    // Closing the result rebuilds the page: the letter shows taken; a second one-key finds nothing to take.
    LayerManager::Instance()->getDialogByTag(mail::XGetResultLayer::kTag)->close();
    driver.step(2);
    ASSERT_NE(mailbox(), nullptr);
    EXPECT_EQ(mailbox()->row(0)->letter().m_state, 3);
    auto* page = dynamic_cast<mail::XSystemPage*>(mailbox()->letterPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->takenShown());
    mailbox()->onButtonClickOnekey();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(mail::XGetResultLayer::kTag), nullptr);

    // The sender's stones and silver left its bag once.
    const auto senderStore = server::ItemStore::load(*journey.server().world().role(ann.roleId));
    EXPECT_EQ(senderStore.held(kStarStone), 2);
    EXPECT_EQ(senderStore.silver, 1200);
}

}  // namespace
}  // namespace mirewood_test
