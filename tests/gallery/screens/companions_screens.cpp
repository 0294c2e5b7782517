// The maid screens with the sample maids: the hub's list, formation and overview, the maid's detail on each of its
// pages, the level-up dialog and card roll, the grow-up material list, the interaction pop-ups, another player's
// maids and her detail, and the card of a chat link.

#include "features/companions/maid_card_roll.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_formation.h"
#include "features/companions/maid_growup.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_levelup.h"
#include "features/companions/maid_link.h"
#include "features/companions/maid_other.h"
#include "features/companions/maid_popups.h"
#include "features/companions/maid_wash.h"
#include "features/companions/sample_maids.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/button.h"
#include "ui/layer_manager.h"

namespace {

using namespace companions;

// Registers the maid screens with the gallery and plays the server's part for them. The
// registrations run during static initialisation; the builders run later, when the gallery builds
// a screen. Each build first refills the sample maids through this shared host, then creates
// layers and calls their handlers directly, as taps would. Where a screen needs a server answer, a
// message made here goes through the dispatcher once the layer meant to show it is open. Closing
// any of these screens closes all panels.
items_sample::SampleHost g_host;

// Dispatches a message under its own kName, as if the server had sent it. The message is taken by
// value and passed on by address, so that address is good only until this call returns.
template <class Msg>
void deliver(Msg message) {
    CMessageDispatcher::Instance()->dispatchMsg(Msg::kName, &message);
}

// Wraps a builder so that it starts from newly filled sample maids. The builder is copied into the
// stored lambda, because the screen is built after this call has returned. The hub list, the
// countdown and the successful roll pass 30 or 40 settle frames in place of the default 4.
void screen(const char* name, std::function<void()> build, int settle = 4) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           // Filled before the builder runs, so that a builder can
                                           // set cache fields such as _currentMaidId without the
                                           // fill undoing it.
                                           maids_sample::fillSampleMaids(g_host);
                                           build();
                                       },
                                   .close = [](mirewood_test::Driver&) { LayerManager::Instance()->closeAllPanel(); },
                                   .settleFrames = settle});
}

// Opens the hub and moves it to a page through that page's button handler. kMaidPageList matches
// neither test, so the hub then stays on the page it opens with.
XMaidLayer* openHub(int page) {
    auto* hub = XMaidLayer::create();
    hub->push();
    if (page == kMaidPageFight) hub->onButtonFight();
    if (page == kMaidPageOverview) hub->onButtonClickYanLiuXiang();
    // The reply comes last, when the hub is pushed and the wanted page is chosen, so that it meets
    // the page the screen is to show.
    deliver(maids_sample::sampleReply());
    return hub;
}

// Opens a maid's detail on one page. The maid travels through the cache's _currentMaidId and not
// as an argument, so the id is set before the layer exists. The layer is returned so that a caller
// can go on to its page.
XMaidAttrLayer* openDetail(int maidId, int page) {
    XMaidCache::Instance()->_currentMaidId = maidId;
    auto* detail = XMaidAttrLayer::create();
    detail->setChild(page);
    detail->push();
    return detail;
}

// The lambda is called on the spot, which gives the registrations their place in static
// initialisation. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    screen(
        "companions_hub_list", [] { openHub(kMaidPageList); }, 30);
    screen("companions_hub_list_last_page", [] {
        auto* hub = openHub(kMaidPageList);
        // The cast relies on the hub being on its list page, which is why openHub gets
        // kMaidPageList.
        dynamic_cast<XMaidListPage*>(hub->page())->onButtonClickRight();
    });
    screen("companions_formation", [] { openHub(kMaidPageFight); });
    screen("companions_formation_chooser", [] {
        openHub(kMaidPageFight);
        XMaidSelectLayer::create()->push();
    });
    screen("companions_overview", [] { openHub(kMaidPageOverview); });
    screen("companions_detail_info", [] { openDetail(1, kAttrPageInfo); });
    screen(
        "companions_detail_countdown", [] { openDetail(3, kAttrPageInfo); }, 30);
    screen("companions_detail_get_way_only", [] {
        // openDetail cannot serve here, because it pushes the layer itself and setGetWayonly has
        // to come before the push.
        XMaidCache::Instance()->_currentMaidId = 7;
        auto* detail = XMaidAttrLayer::create();
        detail->setChild(kAttrPageGetWay);
        detail->setGetWayonly(true);
        detail->push();
    });
    screen("companions_level_up", [] { openDetail(1, kAttrPageLevelUp); });
    screen("companions_level_up_dialog", [] {
        // The level-up page is opened first so that the dialog stands over it; both card roll
        // screens do the same.
        openDetail(1, kAttrPageLevelUp);
        auto* dialog = XMaidLevelupSuccLayer::create();
        proto::p_item cost;
        cost.m_goods_id = 40010101;
        cost.m_amount = 10;
        dialog->setItemList({cost}, 40010102, 2);
        dialog->show();
    });
    screen("companions_card_roll", [] {
        openDetail(1, kAttrPageLevelUp);
        auto* roll = XMaidLevelupSelectLayer::create();
        roll->setSuccKey({});
        roll->push();
    });
    screen(
        "companions_card_roll_success",
        [] {
            openDetail(1, kAttrPageLevelUp);
            auto* roll = XMaidLevelupSelectLayer::create();
            roll->setSuccKey({});
            roll->push();
            // The card is chosen before the answer is delivered, the order in which a player's tap
            // and the server's reply come.
            roll->choose(1);
            proto::m_nvpu_jinhua_toc reply;
            reply.m_nvpu = maids_sample::sampleReply().m_nvpu_list.front();
            // Raised on the reply's own copy of the first sample maid, so the reply differs from
            // the sample in the level alone.
            reply.m_nvpu.m_level += 1;
            deliver(reply);
        },
        40);
    screen("companions_grow_up", [] {
        auto* detail = openDetail(1, kAttrPageGrowUp);
        dynamic_cast<XMaidGrowupPage*>(detail->page())->onButtonClickSelect();
    });
    screen("companions_grow_up_materials", [] {
        openDetail(1, kAttrPageGrowUp);
        auto* list = XMaidGrowupSelectLayer::create();
        // The list starts with one good already picked, looked up in the bag by id 42.
        list->setSelectGoods({items::XBagCache::Instance()->GetBagGoodInfo(42)});
        list->push();
    });
    screen("companions_wash", [] {
        auto* detail = openDetail(2, kAttrPageWash);
        auto* wash = dynamic_cast<XMaidWashPage*>(detail->page());
        wash->lockBox(0)->setSelected(true);
        wash->lockBox(2)->setSelected(true);
        // Called once by hand after boxes 0 and 2 are both set, so that the handler sees the final
        // selection.
        wash->OnCheckBoxSelect();
    });
    screen("companions_onekey_result", [] {
        // The rows include a repeated one and one with a negative middle value, -5, to show how
        // both are laid out.
        showOnekeyResult({{1, 150, 700}, {1, 150, 700}, {3, 10, 250}, {4, -5, 220}});
    });
    screen("companions_friendly_tips", [] {
        auto* tips = XMaidFriendlyTipsLayer::create();
        tips->setText(0xff7200, "Little Jade", data::XMaidFriendlyXml::Instance()->getData(3));
        tips->show();
    });
    screen("companions_other_maids", [] {
        auto* list = XMaidOtherLayer::create();
        list->push();
        list->send_m_nvpu_query_tos(2002, "Lin Ping");
        deliver(maids_sample::sampleOther());
    });
    screen("companions_other_catalogue", [] {
        // The cache is handed an empty record before the list is created, in place of whatever
        // another screen left there.
        XMaidCache::Instance()->recv_other_nvpu_info({});
        auto* list = XMaidOtherLayer::create();
        list->push();
        list->send_m_nvpu_query_tos(2003, "Yue Ling");
        // A reply with no field filled in, for the case of a player without maids to list.
        deliver(proto::m_nvpu_query_toc{});
    });
    screen("companions_other_detail", [] {
        // No reply is delivered on this screen, so the layer has to work from what the cache
        // already holds.
        XMaidCache::Instance()->_otherCurrentMaidId = 3;
        XMaidOtherAttrLayer::create()->push();
    });
    screen("companions_chat_card", [] {
        auto* card = XMaidInfoLink::create();
        card->show();
        proto::m_chat_get_nvpu_toc reply;
        reply.m_nvpu = maids_sample::sampleReply().m_nvpu_list.front();
        deliver(reply);
    });
    return true;
}();

}  // namespace
