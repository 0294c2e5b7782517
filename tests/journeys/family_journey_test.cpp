// A family between two players on one server: the head (a bare game link) founds it; the player finds it in the
// list by its name and applies; the head accepts; the player gives gold and silver; the head raises the hall with
// the funds; the player learns a family skill and buys two units in the family shop at its rising price; then the
// player leaves, and the family's screens close.

#include <gtest/gtest.h>

#include "features/character/role_cache.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_hub.h"
#include "features/family/family/family_list.h"
#include "features/family/family/family_members.h"
#include "features/family/family/family_notice.h"
#include "features/family/family/family_shop.h"
#include "features/family/family/family_skills.h"
#include "features/family/family/family_welfare.h"
#include "features/items/bag_cache.h"
#include "foundation/byte_array.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "journeys/two_player_steps.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_tos.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_tos.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_tos.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_create_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_field.h"
#include "ui/tips.h"

namespace mirewood_test {
namespace {

constexpr int kElixir = 20010001;
const char* const kFamilyName = "青云阁";

/// The family's head, of the level and with the bound gold that founding a family asks for.
const OtherRole kHead{.account = "ann", .name = "李慕白", .prepare = [](server::Role& role) {
                          role.numbers["level"] = 40;
                          auto store = server::ItemStore::load(role);
                          store.goldBind = 600000;
                          store.save(role);
                      }};

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

const proto::m_family_info_toc* held() {
    return XFamilyCache::Instance()->record();
}

TEST(FamilyJourney, APlayerJoinsGivesLearnsBuysAndLeavesAndTheScreensClose) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.gold = 150;
        store.silver = 5000;
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));

    // The head founds the family.
    OtherPlayer head(journey.server(), kHead);
    proto::m_family_create_tos create;
    create.m_family_name = kFamilyName;
    head.send(create);
    const auto founded = head.next<proto::m_family_create_toc>();
    ASSERT_TRUE(founded.m_succ) << founded.m_reason;

    // The player, of no country as the head, picks its row and applies.
    nav::openFamilyList();
    ASSERT_NO_FATAL_FAILURE(applyAndBeAccepted(driver, head, founded.m_family_id, kFamilyName, true));
    LayerManager::Instance()->closeAllPanel();
    nav::openFamily(0, 0);
    ASSERT_TRUE(driver.waitFor([] { return held() && held()->m_members.size() == 2; }, kReplyFrames, "the family"));
    auto* hub = panel<family::XFamily>(family::kTagHub);
    ASSERT_NE(hub, nullptr);

    // The player gives 100 gold and 100 silver: 1001 funds and as much contribution.
    hub->setChild(family::kPageDevote);
    auto* devote = dynamic_cast<family::XFamilyBuildDevoteLayer*>(hub->currentPage());
    ASSERT_NE(devote, nullptr);
    devote->OnButtonClickAddSilver();
    devote->goldField()->setString("100");
    devote->onButtonOK();
    ASSERT_TRUE(driver.waitFor([] { return held()->m_summary.m_funds == 1001; }, kReplyFrames, "the funds"));
    EXPECT_EQ(held()->m_self_info.m_devote, 1001);
    EXPECT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->gold() == 50; }, kReplyFrames, "the gold"));

    // The head raises the hall; the player's panel hears it.
    proto::m_family_build_level_up_tos raise;
    raise.m_build_id = 0;
    head.send(raise);
    ASSERT_TRUE(head.next<proto::m_family_build_level_up_toc>().m_succ);
    ASSERT_TRUE(driver.waitFor([] { return held()->m_summary.m_level == 2 && held()->m_summary.m_funds == 1; },
                               kReplyFrames, "the hall raised"));

    // A family skill for 100 contribution.
    hub->setChild(family::kPageWelfare);
    dynamic_cast<family::XFamilyFuliLayer*>(hub->currentPage())->onButtonSkill();
    auto* skills = panel<family::XFamilySkillLayer>(family::kTagSkills);
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->selected(), nullptr);
    EXPECT_EQ(skills->selected()->skillId(), 1);
    skills->infoPage()->onButtonLearn();
    ASSERT_TRUE(driver.waitFor(
        [] {
            const auto& learned = held()->m_self_info.m_skills;
            return learned.size() == 1 && learned[0].m_level == 1 && held()->m_self_info.m_devote == 901;
        },
        kReplyFrames, "the skill learned"));
    skills->close();

    // Two elixirs at 10 and then 11 contribution.
    dynamic_cast<family::XFamilyFuliLayer*>(hub->currentPage())->onButtonShop();
    family::XFamilyShop* shop = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            shop = panel<family::XFamilyShop>(family::kTagShop);
            return shop != nullptr && shop->rowCount() > 0;
        },
        kReplyFrames, "the family shop"));
    ASSERT_EQ(shop->row(0)->goods().m_type_id, kElixir);
    shop->row(0)->onButtonBuy();
    auto* buy = panel<family::XFamilyShopBuyLayer>(family::kTagShopBuy);
    ASSERT_NE(buy, nullptr);
    buy->onButtonAdd();
    EXPECT_EQ(buy->total(), 21);
    buy->onButtonBuy();
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(kElixir) == 2; },
                               kReplyFrames, "the elixirs"));
    ASSERT_TRUE(driver.waitFor([] { return held()->m_self_info.m_devote == 880; }, kReplyFrames, "the price paid"));
    EXPECT_TRUE(driver.waitFor([&] { return shop->row(0)->goods().m_bought == 2; }, kReplyFrames, "the rising price"));
    shop->close();

    // The player leaves from the member screen, with the notice editor open too: every family screen closes.
    hub->setChild(family::kPageInfo);
    dynamic_cast<family::XFamilyInfo*>(hub->currentPage())->onButtonClickMember();
    auto* members = panel<family::XFamilyMemberLayer>(family::kTagMembers);
    ASSERT_NE(members, nullptr);
    family::XFamilySetNoticeLayer::create()->show();
    ASSERT_NE(panel<family::XFamilySetNoticeLayer>(family::kTagNotice), nullptr);
    dynamic_cast<family::XFamilyRoleList*>(members->currentPage())->onButtonExit();
    auto* box = panel<XTipsLayer>(XTipsLayer::kTag);
    ASSERT_NE(box, nullptr);
    box->onButtonClickAskOk(box->okButton());
    ASSERT_TRUE(driver.waitFor(
        [] {
            return LayerManager::Instance()->getDialogByTag(family::kTagHub) == nullptr &&
                   LayerManager::Instance()->getDialogByTag(family::kTagMembers) == nullptr &&
                   LayerManager::Instance()->getDialogByTag(family::kTagNotice) == nullptr;
        },
        kReplyFrames, "the family screens closed"));
    EXPECT_EQ(XRoleCache::Instance()->_role.m_base.m_family_id, 0);
    EXPECT_EQ(held(), nullptr);
}

}  // namespace
}  // namespace mirewood_test
