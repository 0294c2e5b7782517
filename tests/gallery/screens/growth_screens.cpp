// The growth screens with the sample needles: the meridian page of the growth panel, the needle bag and choice, the
// details, the level-up and quality-up panel, the feed picker and the growth popup; the mental arts and meditation.

#include "features/character/character_world.h"
#include "features/character/growth/growth_panel.h"
#include "features/character/growth/level_up_panel.h"
#include "features/character/growth/meditation_page.h"
#include "features/character/growth/meridian_page.h"
#include "features/character/growth/needle_bag.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_info.h"
#include "features/character/growth/xinfa_page.h"
#include "features/character/role_cache.h"
#include "features/character/sample_needles.h"
#include "features/items/sample_bag.h"
#include "gallery/gallery.h"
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
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/layer_manager.h"

namespace {

/// The sample bag's host, with the growth's needle page for the bag's info panel.
class NeedleHost : public items_sample::SampleHost {
public:
    // Fills the page before handing it over and adds it to no parent: placing it is up to the
    // caller. The items code gets the growth page through this override.
    engine::Node* makeNeedlePage(const proto::p_jinzhen_info& needle) override {
        auto* page = growth::XJingZhenInfoAttrPage::create();
        page->setData(needle);
        return page;
    }
};
// Shared by the screens here, and at namespace scope so that it outlasts the build functions that
// pass it to fillSampleBag.
NeedleHost g_host;

/// The own character sits on the shrine stones while the meditation page is shown.
class Sitting : public XCharacterWorld {
public:
    // The constant 4 is the status for sitting. Nothing else is overridden, so other questions get
    // the answers of XCharacterWorld.
    int ownStatus() const override { return 4; }
};
// growth_meditation installs this object by its address and removes it on closing, so it must
// outlive the build function.
Sitting g_sitting;

// Registers a screen whose build fills the bag and the needles, sets the level and then runs
// `build`. The helpers below look needles up by id and depend on this order. Closing needs no more
// than shutting the panels, as no world or other host is installed here.
void screen(const char* name, std::function<void()> build) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           items_sample::fillSampleBag(g_host);
                                           needles_sample::fillSampleNeedles();
                                           // Written after both fills, so that neither can replace
                                           // it, and before `build`, so that the panels are
                                           // created for a role of level 40.
                                           XRoleCache::Instance()->_role.m_attr.m_level = 40;
                                           build();
                                       },
                                   .close = [](mirewood_test::Driver&) { LayerManager::Instance()->closeAllPanel(); },
                                   .settleFrames = 4});
}

// Opens the growth panel on its meridian page and feeds that page its attribute reply. Other
// screens use it as the background for their own dialogs.
growth::XRoleBoost* meridians() {
    auto* panel = growth::XRoleBoost::create();
    panel->setPage(growth::kPageJingMai);
    panel->push();
    // The page is asked for after setPage() and push(). If the current page were of another type,
    // the cast would give null and the reply would be skipped.
    if (auto* page = dynamic_cast<growth::XJingMai*>(panel->currentPage())) {
        // The handler is called directly with a default message, which stands for a server answer
        // without any attributes.
        page->recv_jingmai_attr_info(proto::m_jingmai_attr_info_toc{});
    }
    return panel;
}

// Opens the upgrade panel for the sample needle with this id. The needle is looked up in the
// growth cache, so the samples must be filled first, and it is set before push(). The panel is
// returned so that a caller can add materials or read its needle.
growth::XJingMaiLevelup* levelUp(int id) {
    auto* panel = growth::XJingMaiLevelup::create();
    panel->setDate(XRoleBoostData::Instance()->GetInfoData(id));
    panel->push();
    return panel;
}

// Iron Body mid-way through its second level, Cloud Step's first level finished, Still Water at its breakthrough.
void sampleArts() {
    // The numbers go in as attack, defence, health, inner attack and inner defence; `finished` is
    // carried by m_field7. So art(201, 100, 0, 0, 60, 0, true) has 100 attack, 60 inner attack and
    // a finished level.
    auto art = [](int id, int attack, int defence, int hp, int inner, int innerDef, bool finished) {
        proto::p_xin_fa_info info;
        info.m_xin_fa_id = id;
        info.m_attack = attack;
        info.m_defense = defence;
        info.m_max_hp = hp;
        info.m_neigong_attack = inner;
        info.m_neigong_defense = innerDef;
        info.m_field7 = finished;
        return info;
    };
    // The list is replaced as a whole, so building the screen again does not add the arts twice.
    XRoleBoostData::Instance()->_xinfaInfos = {art(102, 120, 90, 600, 0, 0, false), art(201, 100, 0, 0, 60, 0, true),
                                               art(303, 0, 240, 0, 0, 180, false)};
}

[[maybe_unused]] const bool registered = [] {
    screen("growth_mental_arts", [] {
        // The arts must be in the cache before the page is made, because the panel reply passed to
        // it below is empty and brings none.
        sampleArts();
        auto* panel = growth::XRoleBoost::create();
        panel->setPage(growth::kPageXinFa);
        panel->push();
        if (auto* page = dynamic_cast<growth::XXinFa*>(panel->currentPage())) {
            page->recv_xin_fa_xiu_lian_panel(proto::m_xin_fa_xiu_lian_panel_toc{});
        }
    });
    screen("growth_meridians", [] { meridians(); });
    // Two and a half hours sat, half an hour of it in the low window, counting on.
    mirewood_test::registerScreen({.name = "growth_meditation",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene&) {
                                           // Registered directly because the character world has
                                           // to be swapped in and out. The needles are not filled,
                                           // as the meditation page is opened alone.
                                           items_sample::fillSampleBag(g_host);
                                           XRoleCache::Instance()->_role.m_attr.m_level = 40;
                                           // Installed before the panel is created, so that the
                                           // page meets a sitting character from the start.
                                           setCharacterWorld(&g_sitting);
                                           auto* panel = growth::XRoleBoost::create();
                                           panel->setPage(growth::kPageXiuLian);
                                           panel->push();
                                           if (auto* page = dynamic_cast<growth::XXiuLian*>(panel->currentPage())) {
                                               proto::m_zazen_info_toc counters;
                                               // The counters are in seconds: 9000 are two and a
                                               // half hours, and the 1800 below are the half hour
                                               // in the low window.
                                               counters.m_award_count = 9000;
                                               counters.m_low_count = 1800;
                                               page->recv_zazen_info(counters);
                                           }
                                       },
                                   .close =
                                       [](mirewood_test::Driver&) {
                                           LayerManager::Instance()->closeAllPanel();
                                           // The panels are closed first, so that none is left
                                           // open when the world goes. Without this line the
                                           // sitting character would stay installed for later
                                           // screens.
                                           setCharacterWorld(nullptr);
                                       },
                                   .settleFrames = 4});
    screen("growth_needle_choice", [] {
        meridians();
        auto* choice = growth::XJingMaiSelectLayer::create();
        choice->show();
        // The target position is stored before SetBagItem() fills the choice, so that it is
        // already in the cache at that moment.
        XRoleBoostData::Instance()->_targetPos = 4;
        choice->SetBagItem();
    });
    screen("growth_needle_bag", [] { growth::openNeedleBagPanel(); });
    screen("growth_needle_details", [] {
        meridians();
        // Takes the sample needle with id 1, which fillSampleNeedles put into the cache before
        // this function ran.
        growth::showNeedleDetails(XRoleBoostData::Instance()->GetInfoData(1));
    });
    screen("growth_needle_level_up", [] {
        auto* panel = levelUp(7);
        // Needle 7 is the one being raised, with 6 and 8 laid in as its materials. They are handed
        // over once the panel is open.
        panel->UpdataCarials({XRoleBoostData::Instance()->GetInfoData(6), XRoleBoostData::Instance()->GetInfoData(8)});
    });
    // The same call as for the level-up, so the difference between the two screens comes from the
    // data of needle 3.
    screen("growth_needle_quality_up", [] { levelUp(3); });
    screen("growth_feed_picker", [] {
        auto* panel = levelUp(7);
        auto* picker = growth::XJingZhenUpBagLayer::create();
        // The picker gets the needle held by the panel beneath it and the materials already
        // picked, here needle 6. Both are set before show().
        picker->SetBagItem(panel->needle(), {XRoleBoostData::Instance()->GetInfoData(6)});
        picker->show();
    });
    screen("growth_needle_growth", [] {
        growth::openNeedleBagPanel();
        auto* popup = growth::XJinzhenGrowupLayer::create();
        // The popup is told its needle by id before it is shown over the bag.
        popup->setup(1);
        popup->show();
    });
    return true;
}();

}  // namespace
