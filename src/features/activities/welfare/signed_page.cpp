/*
 * Runs the daily sign-in page and the popup that shows and claims one reward group. The page asks
 * for its data when constructed and keeps its own copy of the reply in _info; sign and make-up
 * replies update that copy, and calendar, counter, buttons and groups are refreshed from it.
 * Opening a group hands its config and claimable flag to the popup. When the claim is confirmed,
 * the popup finds the page through the hub's tag, has it mark the group, shows the goods gained
 * and closes.
 */
#include "features/activities/welfare/signed_page.h"

#include <algorithm>
#include <ctime>

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/activities/welfare/calendar.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_tos.h"
#include "protocol/messages/mission_welfare/p_qian_dao_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"

namespace activities {

namespace {

constexpr int kHubTag = 17000;
constexpr TextId kSignedCount{17000025};
constexpr engine::Rect kCalendarArea{75, 250, 540, 280};
constexpr engine::Size kDaySize{36, 36};
constexpr engine::Vec2 kSignAt{500, 468};
// Goods ids under which the three plain amounts of a config are shown as items. signGroupGoods()
// and XSignedReward::SetReward() each pair them with the config fields, so a change in one must be
// made in the other.
constexpr int kGoodsSilverLike = 91000002;
constexpr int kGoodsSilver = 91000001;
constexpr int kGoodsExtra = 91000024;
constexpr float kButtonShift = 95;
// One fixed picture per month, January first.
constexpr const char* kMonthPictures[12] = {
    "data/activity/signed/yue1.png",  "data/activity/signed/yue2.png",  "data/activity/signed/yue3.png",
    "data/activity/signed/yue4.png",  "data/activity/signed/yue5.png",  "data/activity/signed/yue6.png",
    "data/activity/signed/yue7.png",  "data/activity/signed/yue8.png",  "data/activity/signed/yue9.png",
    "data/activity/signed/yue10.png", "data/activity/signed/yue11.png", "data/activity/signed/yue12.png"};

std::string signedCountText(int count) {
    return features::gameServices().text(kSignedCount.value) + std::to_string(count);
}

long long now() {
    return data::tableContext().serverTime();
}

// When the item table has no row for typeId, both quality fields keep the message's defaults.
proto::p_goods goodsOf(int typeId, int amount, bool bound) {
    proto::p_goods goods;
    goods.m_type_id = typeId;
    goods.m_amount = amount;
    goods.m_bind = bound;
    if (const auto* item = data::XItemXml::Instance()->getData(typeId)) {
        goods.m_quality = item->quality;
        goods.m_sub_quality = item->sub_quality;
    }
    return goods;
}

}  // namespace

// Amounts of zero or less are left out, so a config with m_silver 500, the other two amounts 0 and
// two items gives three goods. The plain amounts are unbound, the listed items bound.
std::vector<proto::p_goods> signGroupGoods(const proto::p_qian_dao_config& config) {
    std::vector<proto::p_goods> goods;
    if (config.m_field3 > 0) goods.push_back(goodsOf(kGoodsSilverLike, config.m_field3, false));
    if (config.m_silver > 0) goods.push_back(goodsOf(kGoodsSilver, config.m_silver, false));
    if (config.m_field5 > 0) goods.push_back(goodsOf(kGoodsExtra, config.m_field5, false));
    for (const auto& item : config.m_items) goods.push_back(goodsOf(item.m_goods_id, item.m_amount, true));
    return goods;
}

// The handlers are registered before the request goes out. The reply handler uses the calendar and
// buttons without testing them, so init() must have run by the time the reply is handled.
XSigned::XSigned() {
    setTag(kTag);
    listen(&XSigned::recv_qian_dao_info);
    listen(&XSigned::recv_qian_dao_qian_dao);
    listen(&XSigned::recv_qian_dao_bu_qian);
    send_qian_dao_info();
    // This flag is static and shared with the bag: new-item tips stay off while the page lives,
    // and the destructor turns them on again.
    items::XBagCache::_showNewItemTips = false;
}

XSigned::~XSigned() {
    items::XBagCache::_showNewItemTips = true;
}

bool XSigned::init() {
    if (!XLayer::init()) return false;
    addPicture("data/activity/signed/daybg.png", {35, 180});
    addPicture("data/activity/signed/countbg.png", {20, 475});
    _count = addLabel(std::string{}, {112, 488}, {.size = 24, .font = XFontManager::SystemFont()});
    // The month stands at the middle of the counter's plate, level with the count.
    _month = addPicture(kMonthPictures[0], {25, 483});
    _calendar = XCalendar::create(kCalendarArea, nullptr, kDaySize);
    addChild(_calendar, 2);
    _moneyBg = addPicture("data/activity/signed/moneybg.png", {330, 478});
    _moneyBg->setVisible(false);
    // A make-up is paid in gold: the coin stands before the price.
    _moneyIcon = addPicture("data/commonui/gold.png", centre(352, 500), 1);
    _moneyIcon->setVisible(false);
    _price = addLabel(std::string{}, centre(392, 500),
                      {.size = 20, .color = engine::Color3B::YELLOW, .font = XFontManager::SystemFont()});
    _price->setVisible(false);
    // The make-up and sign buttons share one spot, so they must not be visible together. The first
    // info reply decides which of them stays.
    _addSign = addButton({"data/activity/signed/addsign1.png", "data/activity/signed/addsign2.png"},
                         centre(kSignAt.x, kSignAt.y), &XSigned::OnButtonClickAddSign);
    _addSign->setVisible(false);
    _sign = addButton({"data/activity/signed/sign1.png", "data/activity/signed/sign2.png"},
                      centre(kSignAt.x, kSignAt.y), &XSigned::OnButtonClickSign);
    addPicture("data/activity/signed/line.png", {80, 160});
    addPicture("data/activity/signed/line.png", {380, 160});
    addPicture("data/activity/signed/reward0.png", {230, 150});
    // The group buttons keep clear of the hub's frame along the bottom.
    for (int i = 0; i < 5; ++i) {
        const std::string stem = "data/activity/signed/" + std::to_string(i);
        auto* button = addButton({stem + "1.png", stem + "2.png", stem + "3.png"}, centre(110.0f * i + 60, 64),
                                 [this, i] { OnButtonClickSelectRewardGroup(i); });
        // The index from 0 to 4 ties together button, claimed mark, claimable flag and config
        // entry; the server's group numbers are one higher.
        button->setTag(i);
        _groups[static_cast<std::size_t>(i)] = button;
        auto* mark = addPicture("data/activity/signed/get4.png", {110.0f * i + 57, 79}, 11);
        mark->setVisible(false);
        _claimedMarks[static_cast<std::size_t>(i)] = mark;
    }
    return true;
}

bool XSigned::groupClaimedMarkShown(int index) const {
    return _claimedMarks[static_cast<std::size_t>(index)]->isVisible();
}

// The day is taken from server time, unlike the month picture.
int XSigned::todayOfMonth() const {
    return data::tableContext().localTime(now()).tm_mday;
}

void XSigned::send_qian_dao_info() {
    features::sendMessage(proto::m_qian_dao_info_tos{});
}

void XSigned::send_qian_dao_qian_dao() {
    features::sendMessage(proto::m_qian_dao_qian_dao_tos{});
}

void XSigned::send_qian_dao_bu_qian() {
    features::sendMessage(proto::m_qian_dao_bu_qian_tos{});
}

void XSigned::OnButtonClickSign() {
    send_qian_dao_qian_dao();
}

void XSigned::OnButtonClickAddSign() {
    send_qian_dao_bu_qian();
}

void XSigned::setupCalendar(long long time, int count, const int* days) {
    _calendar->setSignedDate(time, count, days);
    // The month picture goes by the device's own clock.
    const std::tm local = data::tableContext().localTime(static_cast<long long>(std::time(nullptr)));
    if (local.tm_mon >= 0 && local.tm_mon < 12) _month->setTexture(kMonthPictures[local.tm_mon]);
}

// Brings the five groups in line with the number of signed days, which is the length of
// m_day_list. openOnThreshold is false for the first data, so that merely opening the page does
// not raise a popup, and true after a sign or a make-up.
void XSigned::applyGroups(bool openOnThreshold) {
    if (!_info) return;
    const int count = static_cast<int>(_info->m_day_list.size());
    const auto states = signGroupStates(count, static_cast<int>(_info->m_config_list.size()), _info->m_reward_list);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& s = states[i];
        // Stored before the popup may open below, because OnButtonClickSelectRewardGroup() passes
        // this flag on.
        _claimable[i] = s.claimable;
        // For a group not yet reached, only the claimable flag is updated; its button and mark
        // stay as they are.
        if (!s.reached) continue;
        _groups[i]->setEnable(true);
        if (s.claimed) _claimedMarks[i]->setVisible(true);
        if (openOnThreshold && s.justReached) OnButtonClickSelectRewardGroup(static_cast<int>(i));
    }
}

void XSigned::showResign(bool shown) {
    _addSign->setVisible(shown);
    _moneyBg->setVisible(shown);
    _moneyIcon->setVisible(shown);
    _price->setVisible(shown);
}

// No day is left to make up once the signed days match the day of the month: on the 10th, ten
// signed days hide the button and its price, nine leave them. It only hides, so it has to run
// after showResign().
void XSigned::hideResignWhenAllSigned() {
    if (_info && static_cast<int>(_info->m_day_list.size()) >= todayOfMonth()) showResign(false);
}

void XSigned::setCountLabel() {
    _count->setString(signedCountText(_info ? static_cast<int>(_info->m_day_list.size()) : 0));
}

void XSigned::recv_qian_dao_info(const proto::m_qian_dao_info_toc& reply) {
    // A copy of its own is kept because later replies change the day list, price and claimed
    // groups in place. The intrusive pointer releases the previous copy.
    _info = new proto::m_qian_dao_info_toc(reply);
    const auto& days = _info->m_day_list;
    setupCalendar(now(), static_cast<int>(days.size()), days.data());
    applyGroups(false);
    // Once today is signed, the make-up button and its price take the place of the sign button;
    // until then only the sign button shows.
    showResign(reply.m_is_qiandao);
    _sign->setVisible(!reply.m_is_qiandao);
    hideResignWhenAllSigned();
    setCountLabel();
    _price->setString(std::to_string(reply.m_buqian_cost));
}

void XSigned::recv_qian_dao_qian_dao(const proto::m_qian_dao_qian_dao_toc& reply) {
    // Without the first info reply there is no state to update, so the message is dropped.
    if (!_info) return;
    _calendar->setSigned(reply.m_day);
    // The day goes into the list before the groups, the make-up button and the counter are
    // refreshed, since all three work from the length of that list.
    _info->m_day_list.push_back(reply.m_day);
    applyGroups(true);
    showResign(true);
    _sign->setVisible(false);
    hideResignWhenAllSigned();
    setCountLabel();
}

void XSigned::recv_qian_dao_bu_qian(const proto::m_qian_dao_bu_qian_toc& reply) {
    if (!_info) return;
    for (int day : reply.m_day_list) _calendar->setSigned(day);
    // This reply carries the whole list of signed days, so it replaces the old one, whereas a
    // normal sign adds a single day.
    _info->m_day_list = reply.m_day_list;
    _info->m_buqian_cost = reply.m_buqian_cost;
    applyGroups(true);
    if (todayOfMonth() == static_cast<int>(reply.m_day_list.size())) showResign(false);
    setCountLabel();
    // The reply also brings the price of the next make-up.
    _price->setString(std::to_string(reply.m_buqian_cost));
}

void XSigned::OnButtonClickSelectRewardGroup(int index) {
    // Before the first reply, or for a group the server sent no config for, there is nothing to show.
    if (!_info || index < 0 || index >= static_cast<int>(_info->m_config_list.size()) || index >= 5) return;
    auto* popup = engine::make<XSignedReward>();
    // SetReward() fills the list and moves the buttons that init() creates, so a popup whose
    // init() fails is dropped before it is used.
    if (!popup->init()) return;
    _selected = index;
    popup->SetReward(_info->m_config_list[static_cast<std::size_t>(index)],
                     _claimable[static_cast<std::size_t>(index)]);
    popup->show();
}

// Adding the group to the claimed list makes later calls of applyGroups() see it as claimed. The
// list takes the number of the group opened last, while the flag and mark follow groupNumber:
// group 3 is index 2. A number outside 1 to 5 changes no mark.
void XSigned::groupClaimed(int groupNumber) {
    if (_info) _info->m_reward_list.push_back(_selected + 1);
    const int index = groupNumber - 1;
    if (index < 0 || index >= 5) return;
    _claimable[static_cast<std::size_t>(index)] = false;
    _claimedMarks[static_cast<std::size_t>(index)]->setVisible(true);
}

XSignedReward::XSignedReward() {
    setTag(kTag);
    listen(&XSignedReward::recv_qian_dao_get_reward);
}

bool XSignedReward::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    _list = addList({18, 100, 430, 120}, {100, 120}, 1, {6, 10});
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    _ok =
        addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {50, 10}, &XSignedReward::onButtonClickOk);
    _cancel = addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png"}, {240, 10},
                        &XSignedReward::onButtonClickCancel);
    return true;
}

// Call it once, after init(): it appends cells and shifts buttons from where they stand, so a
// second call would add to the first. The config's m_id picks the heading picture and is also the
// number sent with the claim.
void XSignedReward::SetReward(const proto::p_qian_dao_config& config, bool claimable) {
    addPicture("data/activity/signed/reward" + std::to_string(config.m_id) + ".png", centre(234, 268));
    _group = config.m_id;
    // Copied because the reference points into the page's _info, which a new info reply replaces
    // while the popup may still be open.
    _config = config;
    const auto addCell = [this](int typeId, int amount) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(typeId, amount, 1, 0, false, items::kCellAmount);
        _list->addItem(cell);
    };
    // Items come first here and the plain amounts after them, the reverse of signGroupGoods().
    for (const auto& item : config.m_items) addCell(item.m_goods_id, item.m_amount);
    if (config.m_field3 > 0) addCell(kGoodsSilverLike, config.m_field3);
    if (config.m_silver > 0) addCell(kGoodsSilver, config.m_silver);
    if (config.m_field5 > 0) addCell(kGoodsExtra, config.m_field5);
    // One button stands in the middle: the claim button while the group can be claimed, else the close button.
    if (claimable) {
        _cancel->setVisible(false);
        // Both branches measure from the cancel button's original place, so whichever button
        // remains ends up at the same x, kButtonShift to its left.
        _ok->setPositionX(_cancel->getPositionX() - kButtonShift);
    } else {
        _ok->setVisible(false);
        _cancel->setPositionX(_cancel->getPositionX() - kButtonShift);
    }
}

// Only sends the claim. The popup stays open until the server's reply arrives.
void XSignedReward::onButtonClickOk() {
    proto::m_qian_dao_get_reward_tos claim;
    claim.m_id = _group;
    features::sendMessage(claim);
}

void XSignedReward::onButtonClickCancel() {
    close();
}

void XSignedReward::recv_qian_dao_get_reward(const proto::m_qian_dao_get_reward_toc&) {
    // The page may be gone by now, or the hub may hold another one. The mark is skipped in that
    // case, but the goods are still shown.
    if (auto* hub = LayerManager::Instance()->getDialogByTag(kHubTag)) {
        if (auto* page = dynamic_cast<XSigned*>(hub->getChildByTag(XSigned::kTag))) page->groupClaimed(_group);
    }
    auto goods = signGroupGoods(_config);
    if (!goods.empty()) items::itemsHost().showGoodsGain(goods);
    close();
}

}  // namespace activities
