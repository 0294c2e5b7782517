// The family screens with the sample family of eleven: the panel's four pages, the list and the founding dialog,
// the member screen with its three pages and the menus on a member, the buildings, the skills, the shop and its
// purchase dialog, the rankings, recruiting and the notice editor.

#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/sample_shop.h"
#include "features/family/family/family_activity.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_hub.h"
#include "features/family/family/family_list.h"
#include "features/family/family/family_members.h"
#include "features/family/family/family_notice.h"
#include "features/family/family/family_rank.h"
#include "features/family/family/family_recruit.h"
#include "features/family/family/family_shop.h"
#include "features/family/family/family_skills.h"
#include "features/family/sample_family.h"
#include "features/missions/mission_cache.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"

namespace {

// One pair of hosts serves the screens below. They live at namespace scope because setCommerceHost
// is handed the bare address of g_commerce, which has to stay valid after the build function
// returns, until closeAll takes it out again.
items_sample::SampleHost g_items;
commerce_sample::SampleCommerceHost g_commerce;

// Sends a reply through the message dispatcher under the type's kName, so that a screen is filled
// by the route a server message takes. The parameter is a non-const reference, so a caller has to
// put the message in a named variable first: the result of sampleShop() could not be passed
// directly. The screens call it after opening their panel, so that the panel is there when the
// reply goes out.
template <class M>
void deliver(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

void closeAll(mirewood_test::Driver&) {
    // The panels close while the commerce host is still installed. In the other order they would
    // be left open for a moment with no host behind them.
    LayerManager::Instance()->closeAllPanel();
    commerce::setCommerceHost(nullptr);
}

// Registers a screen that writes the sample role and family and installs the commerce host before
// it runs `build`. This happens at each build and not at registration, so panels find the samples
// in place even when an earlier screen changed the role cache. The inner function copies `build`,
// because it runs after this call has returned.
void screen(const char* name, std::function<void()> build) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           commerce_sample::fillSampleRole(g_items);
                                           commerce::setCommerceHost(&g_commerce);
                                           family_sample::fillSampleFamily();
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = 4});
}

// Opens the family panel on a page, chosen before push() so that the panel comes up on it.
// hub(kPageActivity, 1), for example, opens the activity page on its second sub-page, the contest.
family::XFamily* hub(int page, int sub = 0) {
    auto* panel = family::XFamily::create();
    // For kPageInfo nothing is chosen and the panel keeps the page it was created with, so `sub`
    // has no effect there.
    if (page != family::kPageInfo) panel->setChild(page, sub);
    panel->push();
    return panel;
}

// Unlike hub(), this names the page in each case, the member list included. The applications page
// still needs a reply delivered after this returns.
family::XFamilyMemberLayer* members(int page) {
    auto* screen = family::XFamilyMemberLayer::create();
    screen->setChild(page);
    screen->push();
    return screen;
}

// Opens the family list either in view mode or as a role without a family sees it, then delivers
// the families. The mode is set before push() and the reply comes last.
void listOf(bool view) {
    auto* list = family::XFamilyListLayer::create();
    if (view) list->setViewMode();
    list->push();
    proto::m_family_list_toc families;
    families.m_families = family_sample::sampleFamilies();
    families.m_applied_ids = {22};
    // The sample role belongs to a family, so its id is cleared for the list that offers families
    // to join. This has to come before deliver(), so that the reply is handled for a role with no
    // family; in view mode the id stays.
    if (!view) XRoleCache::Instance()->_role.m_base.m_family_id = 0;
    deliver(families);
}

// The initialiser runs the registrations during start-up; nothing reads the value itself. The
// functions passed to screen() are just stored at that point and run when the gallery builds the
// screen.
[[maybe_unused]] const bool registered = [] {
    screen("family_hub_info", [] { hub(family::kPageInfo); });
    screen("family_hub_welfare", [] { hub(family::kPageWelfare); });
    screen("family_hub_devotion", [] { hub(family::kPageDevote); });
    screen("family_hub_activity_missions", [] { hub(family::kPageActivity, 0); });
    screen("family_hub_activity_contest", [] { hub(family::kPageActivity, 1); });
    screen("family_list", [] { listOf(false); });
    screen("family_list_view", [] { listOf(true); });
    screen("family_create", [] { family::XFamilyCreateLayer::create()->show(); });
    screen("family_members", [] { members(family::kPageMembers); });
    // The applications wait: their tab shows its red dot.
    mirewood_test::registerScreen({.name = "family_member_applications",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene&) {
                                           // This screen is registered directly because it needs a
                                           // close step of its own, so it repeats the set-up that
                                           // screen() would have done.
                                           commerce_sample::fillSampleRole(g_items);
                                           commerce::setCommerceHost(&g_commerce);
                                           family_sample::fillSampleFamily();
                                           // Set before the member screen is created, so that the
                                           // tab finds the waiting applications when it is built.
                                           XRoleCache::Instance()->_tipFamilyApply = true;
                                           // Past the families' gate, so that the dot shows.
                                           boost::intrusive_ptr<proto::m_mission_list_toc> missions(
                                               new proto::m_mission_list_toc);
                                           // A single main mission makes up the whole list. It has
                                           // to be in the cache before members() opens the screen.
                                           proto::p_mission_info main;
                                           main.m_id = 1010;
                                           main.m_type = XMT_Main;
                                           missions->m_missions = {main};
                                           XMissionCache::Instance()->setMissionList(missions);
                                           members(family::kPageApplies);
                                           auto applicants = family_sample::sampleApplicants();
                                           deliver(applicants);
                                       },
                                   .close =
                                       [](mirewood_test::Driver& driver) {
                                           // The flag and the missions sit in shared caches that
                                           // closeAll does not touch. Left there, they would show
                                           // up in the screens built afterwards.
                                           XRoleCache::Instance()->_tipFamilyApply = false;
                                           XMissionCache::Instance()->clear();
                                           closeAll(driver);
                                       },
                                   .settleFrames = 4});
    screen("family_member_applications_none", [] {
        members(family::kPageApplies);
        // An empty reply is still delivered, so that the page shows the state after an answer
        // without applicants and not the state before one.
        proto::m_family_apply_info_toc none;
        deliver(none);
    });
    screen("family_member_records", [] { members(family::kPageRecords); });
    screen("family_member_actions", [] {
        auto* menu = family::XFamilyRoleMenu::create();
        menu->setup(1006, "Tiger Luo", 0, 3, 5);
        menu->show();
    });
    screen("family_member_posts", [] {
        auto* menu = family::XFamilyRoleMenu::create();
        menu->setup(1006, "Tiger Luo", 0, 3, 5);
        menu->show();
        // Calls the button's handler directly in place of a touch, once the menu is shown. Up to
        // here the steps match family_member_actions.
        menu->onButtonMemberLevel();
    });
    screen("family_build_hall", [] { family::XFamilyBuildLayer::create()->push(); });
    screen("family_build_skill", [] {
        auto* build = family::XFamilyBuildLayer::create();
        // Chosen before push(); family_build_hall leaves this out and gets the page the layer
        // starts with.
        build->setChild(family::kPageBuildSkill);
        build->push();
    });
    screen("family_skills", [] { family::XFamilySkillLayer::create()->push(); });
    screen("family_shop", [] {
        auto* shop = family::XFamilyShop::create();
        // The type is set before the shop opens and the goods arrive after it, in the order of a
        // real visit.
        shop->SetFamilyShopType(family::kFamilyShopType);
        shop->push();
        auto goods = family_sample::sampleShop();
        deliver(goods);
    });
    screen("family_shop_buy", [] {
        auto* dialog = family::XFamilyShopBuyLayer::create();
        // Index 0 needs the sample shop to hold at least one good.
        dialog->SetBuyGood(family_sample::sampleShop().m_goods[0]);
        dialog->show();
    });
    screen("family_rank_families", [] {
        family::XFamilyRank::create()->push();
        // 1010 asks the sample for the ranking of families, 1011 below for the one of members.
        auto rows = family_sample::sampleRanking(1010);
        deliver(rows);
    });
    screen("family_rank_members", [] {
        auto* rank = family::XFamilyRank::create();
        rank->push();
        // Picks the second row through the list's own handler, since indices start at 0. It
        // follows push() and precedes the delivery, so that the rows of 1011 arrive when the
        // members' ranking is already selected.
        rank->onListItemSelected(dynamic_cast<family::XFamilyRankItem*>(rank->list()->getItem(1)));
        auto rows = family_sample::sampleRanking(1011);
        deliver(rows);
    });
    screen("family_recruit", [] {
        auto* panel = family::XFamilyZhaorenLayer::create();
        panel->show();
    });
    screen("family_notice", [] { family::XFamilySetNoticeLayer::create()->show(); });
    return true;
}();

}  // namespace
