/*
 * Shows level gifts as a list of rows and lets the player claim them. The page asks for the list
 * in its constructor, and the info reply rebuilds the rows. A row's button sends a claim for its
 * level; the claim reply marks the matching row, shows the gain and asks for the list again, so
 * the server's state replaces the local mark.
 */
#include "features/activities/welfare/level_gift.h"

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/activities/reward_effects.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_get_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/p_level_gift.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"

namespace activities {

namespace {

constexpr TextId kLevelFormat{11000118};
constexpr engine::Rect kListArea{10, 30, 633, 505};
constexpr engine::Size kRowSize{633, 116};
constexpr engine::Size kRewardFrame{176, 82};
constexpr int kGiftGoods = 91000002;
// A level the configuration gives no picture for shows the first gift's.
constexpr const char* kFallbackPicture = "data/activity/levelgift/gift1.png";

}  // namespace

bool XLevelGiftItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/activity/levelgift/levelgiftitembg.png");
    addPicture("data/activity/dailyactivity/kuang1.png", {15, 10});
    addPicture("data/activity/levelgift/need.png", {120, 70});
    addPicture("data/commonui/goldbind.png", {130, 18});
    _button = addAniButton(*this,
                           {"data/activity/levelgift/anniu1_1.png", "data/activity/levelgift/anniu1_2.png",
                            "data/activity/levelgift/anniu1_3.png"},
                           {450, 12}, [this] { onButtonClickGetGift(); });
    _claimed = addPicture("data/activity/levelgift/geted.png", {450, 12}, 11);
    _claimed->setVisible(false);
    return true;
}

// Call once per row, after init: it adds pictures and labels on each call and uses the button and
// mark that init creates.
void XLevelGiftItem::setLevelGiftInfo(const proto::p_level_gift& gift) {
    const auto& pictures = data::XGameConfigXml::Instance()->levelGifts;
    // Looked up by the exact level, with no search for the nearest one.
    const auto picture = pictures.find(gift.m_level);
    addPicture(picture != pictures.end() ? picture->second : kFallbackPicture, {15, 10}, 1);
    _level = gift.m_level;
    _amount = gift.m_num;
    addLabel(features::formatTextId(kLevelFormat.value, gift.m_level), {235, 70},
             {.size = 24, .font = XFontManager::SystemFont()});
    _amountLabel = addLabel(std::to_string(gift.m_num), {170, 20},
                            {.size = 24, .color = engine::Color3B::YELLOW, .font = XFontManager::SystemFont()});
    _button->removeAni();
    const int level = XRoleCache::Instance()->_role.m_attr.m_level;
    // The role level is tested before the gift's state. For a role at level 25, a gift for 30 is
    // disabled whatever its state, a gift for 20 with state 0 can be claimed and glints, and one
    // with another state shows the claimed mark.
    if (level < gift.m_level) {
        _button->setEnable(false);
    } else if (gift.m_state == 0) {
        _button->setEnable(true);
        bindRewardAni(*_button, kRewardFrame);
    } else {
        showClaimed();
    }
}

// The mark and the button share one position, so one is hidden as the other appears.
void XLevelGiftItem::showClaimed() {
    _claimed->setVisible(true);
    _button->setVisible(false);
}

bool XLevelGiftItem::claimedShown() const {
    return _claimed->isVisible();
}

// Only sends the request; the row stays as it is until the reply comes.
void XLevelGiftItem::onButtonClickGetGift() {
    send_level_gift_get();
}

void XLevelGiftItem::send_level_gift_get() {
    proto::m_level_gift_get_tos claim;
    claim.m_level = _level;
    features::sendMessage(claim);
}

// Handlers are registered before the request goes out. The info reply fills _list, which init
// creates, so init has to run before that reply is handled.
XLevelGift::XLevelGift() {
    setTag(kTag);
    listen(&XLevelGift::recv_level_gift_info);
    listen(&XLevelGift::recv_level_gift_get);
    send_level_gift_info();
    // The flag is static and shared beyond this page: new-item tips stay off while the page lives,
    // and the destructor turns them on again.
    items::XBagCache::_showNewItemTips = false;
}

XLevelGift::~XLevelGift() {
    items::XBagCache::_showNewItemTips = true;
}

bool XLevelGift::init() {
    if (!XLayer::init()) return false;
    setContentSize({660, 480});
    _list = addList(kListArea, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    return true;
}

// Null when the list item is not a level gift row, so callers check the result.
XLevelGiftItem* XLevelGift::row(int index) const {
    return dynamic_cast<XLevelGiftItem*>(_list->getItem(index));
}

void XLevelGift::recv_level_gift_info(const proto::m_level_gift_info_toc& reply) {
    _levels.clear();
    // The list is rebuilt from scratch, so row pointers held from before a reply must not be used
    // after it.
    _list->reset();
    for (const auto& gift : reply.m_gift_list) {
        _levels.push_back(gift.m_level);
        auto* row = engine::make<XLevelGiftItem>();
        // A row whose init fails is left out, though its level is already in _levels; indexes of
        // the two lists can then differ.
        if (!row->init()) continue;
        row->setLevelGiftInfo(gift);
        _list->addItem(row);
    }
}

void XLevelGift::recv_level_gift_get(const proto::m_level_gift_get_toc& reply) {
    for (int i = 0; i < _list->size(); ++i) {
        auto* r = row(i);
        if (r == nullptr || r->level() != reply.m_level) continue;
        r->showClaimed();
        proto::p_goods goods;
        goods.m_type_id = kGiftGoods;
        goods.m_amount = r->amount();
        goods.m_bind = true;
        // The quality comes from the item table; without an entry the goods keep their default
        // quality and are still shown.
        if (const auto* item = data::XItemXml::Instance()->getData(kGiftGoods)) {
            goods.m_quality = item->quality;
            goods.m_sub_quality = item->sub_quality;
        }
        items::itemsHost().showGoodsGain({goods});
    }
    // Asked for even when no row matched the claimed level.
    send_level_gift_info();
}

void XLevelGift::send_level_gift_info() {
    features::sendMessage(proto::m_level_gift_info_tos{});
}

}  // namespace activities
