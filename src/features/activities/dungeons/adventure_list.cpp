/*
 * Shows the adventure dungeons as a strip of cards and opens a dialog for the one tapped. The page
 * creates the cards, asks the server for each dungeon's counts and ticks every card's countdown
 * once a second. The dialog first shows table values, then replaces the entry line when a panel
 * reply passes through panelReply, which leaves in _used and _extraItems what the Enter button
 * later checks. Requests and entries are chosen by the kind that adventureKind derives from the
 * dungeon's type. Cards and dialog hold plain pointers to table records, so the records must
 * outlive them.
 */
#include "features/activities/dungeons/adventure_list.h"

#include "data/adventure_tables.h"
#include "data/escort_vip_tables.h"
#include "data/item_table.h"
#include "features/activities/dungeons/adventure_rules.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_tos.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_tos.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_tos.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_tos.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_tos.h"
#include "protocol/messages/items/m_equip_fb_panel_toc.h"
#include "protocol/messages/items/m_equip_fb_panel_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace activities {

namespace {

// Three cards with gaps of 1 take 3 * 299 + 2 = 899 of the 900 width, so three are visible at a
// time.
constexpr engine::Rect kCardArea{30, 30, 900, 501};
constexpr engine::Size kCardSize{299, 501};
constexpr engine::Size kCardSpacing{1, 6};
constexpr int kOpenTipsOff1 = 501;
constexpr int kOpenTipsOff2 = 502;

constexpr TextId kTitle{14000001};
constexpr TextId kAttributes{11100001};
constexpr TextId kSkills{11100002};
constexpr TextId kBestRole{11100292};
constexpr TextId kEntriesLeft{11000293};
constexpr TextId kStamina{11100003};
constexpr TextId kExtraEntries{11001080};
constexpr TextId kEscorting{11002070};
constexpr TextId kBusy{11005340};
constexpr TextId kStalling{11000229};
constexpr TextId kBuyExtra{11001082};
constexpr TextId kNoEntries{11000053};
constexpr int kStateEscortBlocked = 8;
constexpr int kMainMenu = 10001;
constexpr int kHub = 13001;

const engine::Color3B kGreen{80, 220, 90};
const engine::Color3B kRed{230, 70, 60};

void setOpenTipsOff() {
    auto& fb = *XFBData::Instance();
    fb._openTips1 = kOpenTipsOff1;
    fb._openTips2 = kOpenTipsOff2;
}

// Hours are not folded into days: 3725 seconds give 01:02:05, and two days give 48:00:00. From 100
// hours on, the text simply grows by a digit.
std::string clock(int seconds) {
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

}  // namespace

// Each kind has its own message, and the id field is m_fb_id in one and m_dungeon_id in others. A
// new kind needs a case here and another in onButtonEnter.
void sendAdventurePanel(const data::XJHQYData& dungeon) {
    switch (adventureKind(dungeon.type)) {
        case XAdventureKind::InnerArt:
            return features::sendMessage(proto::m_xin_fa_fb_panel_tos{});
        case XAdventureKind::Needle: {
            proto::m_jin_zhen_fb_panel_tos request;
            request.m_fb_id = dungeon.id;
            return features::sendMessage(request);
        }
        case XAdventureKind::Treasure: {
            proto::m_nan_gua_fb_panel_tos request;
            request.m_dungeon_id = dungeon.id;
            return features::sendMessage(request);
        }
        case XAdventureKind::Equipment: {
            proto::m_equip_fb_panel_tos request;
            request.m_dungeon_id = dungeon.id;
            return features::sendMessage(request);
        }
        // A type without a kind sends nothing, so no reply comes for it and the dialog keeps the
        // counts from the table.
        case XAdventureKind::None:
            return;
    }
}

// --- A card --------------------------------------------------------------------------------------------------------

XJHQYItem* XJHQYItem::create() {
    return createScreen<XJHQYItem>();
}

bool XJHQYItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kCardSize);
    // The select picture only serves as a first texture for several sprites here; refresh puts the
    // dungeon's own pictures in place.
    _background = addPicture("data/dungeon/jhqy/select.png", {0, 0});
    _select = addPicture("data/dungeon/jhqy/select.png", {0, 0}, 1);
    _select->setVisible(false);
    _name = addPicture("data/dungeon/jhqy/select.png", XPlace({10, 495}, {0, 1}), 2);
    _hard = addPicture("data/dungeon/jhqy/select.png", XPlace({290, 105}, {1, 0}), 2);
    _hard->setVisible(false);
    _status = addPicture("data/dungeon/jhqy/time_open.png", {70, 70}, 2);
    _timeBackground = addPicture("data/dungeon/jhqy/timebg.png", {53, 15}, 2);
    _countdown = addLabel(std::string{}, centre(150, 43), {.size = 30});
    _countdown->setLocalZOrder(3);
    return true;
}

void XJHQYItem::setSelected(bool selected) {
    _select->setVisible(selected);
}

std::string XJHQYItem::countdown() const {
    return _countdown->getString();
}

// Draws the card and reads its time window afresh. It runs when the page is built and again each
// time the countdown runs out, then with the same dungeon, which is why _hard is only ever
// switched on.
void XJHQYItem::refresh(const data::XJHQYData& dungeon) {
    _dungeon = &dungeon;
    _background->setTexture("data/dungeon/jhqy/" + dungeon.bgpic);
    _name->setTexture("data/dungeon/jhqy/" + dungeon.namepic);
    if (!dungeon.hardpic.empty()) {
        _hard->setTexture("data/dungeon/jhqy/" + dungeon.hardpic);
        _hard->setVisible(true);
    }
    _window = data::XGameConfigXml::Instance()->GetJHQYEffectTime_week(dungeon.id);
    // A nonzero opentype means the card has no countdown: all three time nodes are hidden, and
    // updateTime skips the card by the same test.
    const bool bound = _window.opentype != 0;
    _countdown->setVisible(!bound);
    _timeBackground->setVisible(!bound);
    _status->setVisible(!bound);
    if (bound) return;
    // The picture tells what the countdown leads to, not the present state: an open window shows
    // time_close with a green clock, a closed one shows time_open with a red clock.
    _statusPicture = _window.open ? "data/dungeon/jhqy/time_close.png" : "data/dungeon/jhqy/time_open.png";
    _status->setTexture(_statusPicture);
    _countdown->setTextColor(engine::Color4B(_window.open ? kGreen : kRed));
    _countdown->setString(clock(_window.seconds));
}

void XJHQYItem::updateTime() {
    if (_window.opentype != 0 || _dungeon == nullptr) return;
    // Zero is still shown for one tick. From 1 second left, the first tick shows 00:00:00 and the
    // next reaches -1, which makes refresh load the following window and write the new clock
    // itself.
    if (--_window.seconds < 0) return refresh(*_dungeon);
    _countdown->setString(clock(_window.seconds));
}

// --- The page ------------------------------------------------------------------------------------------------------

XJHQY* XJHQY::create() {
    return createScreen<XJHQY>();
}

bool XJHQY::init() {
    if (!XLayer::init()) return false;
    addPicture("data/commonui/frame3.png", {0, 0});
    _list = addList(kCardArea, kCardSize, 1, kCardSpacing);
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    setOpenTipsOff();
    const auto* table = data::XJHQYXml::Instance();
    // The table chooses the dungeon for each group from the role's level at this moment; the strip
    // is not rebuilt if the level changes while the page is open. An id with no record gets no
    // card.
    for (const auto& [group, id] : table->getJHQYDungeons(XRoleCache::Instance()->_role.m_attr.m_level)) {
        const auto* dungeon = table->getJHQYData(id);
        if (dungeon == nullptr) continue;
        auto* card = XJHQYItem::create();
        card->refresh(*dungeon);
        _list->addItem(card);
        sendAdventurePanel(*dungeon);
    }
    _list->setTarget([this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XJHQYItem*>(content)); });
    auto* left = addPicture("data/commonui/dir.png", centre(35, 300));
    left->setFlippedX(true);
    addPicture("data/commonui/dir.png", centre(925, 300));
    // The interval must stay at one second, because each tick takes exactly 1 off every card's
    // remaining seconds.
    schedule([this](float) { updateTime(); }, "adventureClock", 1.0f);
    return true;
}

// Gives null when the list item is not a card, so callers test the result.
XJHQYItem* XJHQY::card(int index) const {
    return dynamic_cast<XJHQYItem*>(_list->getItem(index));
}

void XJHQY::updateTime() {
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* c = card(i)) c->updateTime();
    }
}

// Goes through all the cards so that choosing one clears the mark on the one chosen before. The
// dialog is filled before it is shown.
void XJHQY::onListItemSelected(XJHQYItem* chosen) {
    if (chosen == nullptr || chosen->dungeon() == nullptr) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* c = card(i)) c->setSelected(c == chosen);
    }
    if (auto* info = XJHQYInfoLayer::create()) {
        info->setup(*chosen->dungeon());
        info->show();
    }
}

// --- The detail dialog ---------------------------------------------------------------------------------------------

XJHQYInfoLayer* XJHQYInfoLayer::create() {
    return createScreen<XJHQYInfoLayer>();
}

// A reply reaches its handler only through its line here, so a new kind needs both its panel and
// its enter reply added.
XJHQYInfoLayer::XJHQYInfoLayer() {
    setTag(kTag);
    listen(&XJHQYInfoLayer::recv_xin_fa_fb_panel);
    listen(&XJHQYInfoLayer::recv_jin_zhen_fb_panel);
    listen(&XJHQYInfoLayer::recv_nan_gua_fb_panel);
    listen(&XJHQYInfoLayer::recv_equip_fb_panel);
    listen(&XJHQYInfoLayer::recv_xin_fa_fb_enter);
    listen(&XJHQYInfoLayer::recv_jin_zhen_fb_enter);
    listen(&XJHQYInfoLayer::recv_nan_gua_fb_enter);
    listen(&XJHQYInfoLayer::recv_equip_fb_enter);
    listen(&XJHQYInfoLayer::recv_m_bag_update_toc);
}

bool XJHQYInfoLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/dungeon/jhqy/enterbg.png", {640, 410});
    addLabel(kTitle, centre(345, 444), {.size = 30});
    addPicture("data/dungeon/jhqy/tip.png", {60, 395});
    const XLabelStyle line{.size = 22};
    _attributes = addLabel(std::string{}, {60, 360}, line);
    _skills = addLabel(std::string{}, {60, 326}, line);
    _bestRole = addLabel(std::string{}, {60, 292}, line);
    _drops = addList({60, 150, 580, 120}, {90, 120}, 1, {35, 0});
    _drops->_horizontal = true;
    _entries = addLabel(std::string{}, {60, 118}, line);
    _stamina = addLabel(std::string{}, {380, 118}, line);
    addButton({"data/dungeon/jhqy/enter1.png", "data/dungeon/jhqy/enter2.png"}, {140, 50},
              &XJHQYInfoLayer::onButtonEnter);
    addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png"}, {380, 50},
              &XJHQYInfoLayer::onButtonClickCancel);
    return true;
}

// Fills the dialog from the table, so it has something to show before the server answers. The
// entry line begins with the dungeon's full daily count, as if none were used.
void XJHQYInfoLayer::setup(const data::XJHQYData& dungeon) {
    _dungeon = &dungeon;
    // -1 means that no count of extra-entry items is known. onButtonEnter then judges by the free
    // entries alone; 0 makes it offer the shop, and a positive number lets the entry go ahead.
    _extraItems = -1;
    _attributes->setString(formatText(kAttributes, dungeon.monster_attr));
    _skills->setString(formatText(kSkills, dungeon.monster_skill));
    _bestRole->setString(formatText(kBestRole, dungeon.best_role));
    _drops->reset();
    for (int type : dungeon.item) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(type, 0, 1, 0, false, 0);
        _drops->addItem(cell);
    }
    _entries->setString(formatText(kEntriesLeft, dungeon.count));
    _stamina->setString(formatText(kStamina, dungeon.tilicost));
    setOpenTipsOff();
    // Sent last, so that the reply's figures replace the table's and not the other way round.
    send_fb_panel();
}

std::string XJHQYInfoLayer::entriesLine() const {
    return _entries->getString();
}

void XJHQYInfoLayer::send_fb_panel() {
    if (_dungeon != nullptr) sendAdventurePanel(*_dungeon);
}

// Common path of the four panel replies. An accepted reply ends in one of three ways: the free
// entries left, the extra entries with the name of the item they cost, or, without a VIP record,
// the old line kept. _used is updated in all three, as Enter depends on it.
void XJHQYInfoLayer::panelReply(bool succeeded, int used, int extraUsed, bool closeOpenTips) {
    if (_dungeon == nullptr) return;
    // Some kinds reach the dialog whatever their flag: a refused reply keeps the counts shown.
    if (!succeeded) {
        if (closeOpenTips) LayerManager::Instance()->closePanel(XJHQYOpenTips::kTag);
        return;
    }
    _used = used;
    // The reply does not carry the number of items held; it is read from the local bag cache, and
    // so is only as fresh as this call.
    const int held = items::XBagCache::Instance()->GetGoodsAmountByTypeId(_dungeon->item_ext);
    const auto* vip = data::XVipXml::Instance()->getQualityupData(XRoleCache::Instance()->_vip.m_vip_level);
    const auto entries = adventureEntries(*_dungeon, used, extraUsed, held, vip);
    if (entries.showFree) {
        _entries->setString(formatText(kEntriesLeft, entries.freeLeft));
    } else if (vip != nullptr) {
        // The line names the item, so without an item record both the text and _extraItems stay as
        // they are.
        if (const auto* item = data::XItemXml::Instance()->getData(_dungeon->item_ext)) {
            _entries->setString(formatText(kExtraEntries, entries.extraEntries, item->name));
            // This keeps the items held, not the capped figure on the label. With a cap of 3, 1
            // extra entry used and 5 items, the label says 2 while _extraItems is 5, so a zero
            // means that items are lacking, not that the cap is reached.
            _extraItems = entries.extraItems;
        }
    } else {
        return;
    }
    if (closeOpenTips) LayerManager::Instance()->closePanel(XJHQYOpenTips::kTag);
}

void XJHQYInfoLayer::recv_xin_fa_fb_panel(const proto::m_xin_fa_fb_panel_toc& reply) {
    panelReply(reply.m_succ, reply.m_enter_num, reply.m_use_count, true);
}

void XJHQYInfoLayer::recv_jin_zhen_fb_panel(const proto::m_jin_zhen_fb_panel_toc& reply) {
    panelReply(reply.m_succ, reply.m_enter_num, reply.m_use_count, true);
}

// The extra entries used come in m_extra_num here and in the equipment reply, but in m_use_count
// in the two replies above.
void XJHQYInfoLayer::recv_nan_gua_fb_panel(const proto::m_nan_gua_fb_panel_toc& reply) {
    panelReply(reply.m_succ, reply.m_enter_num, reply.m_extra_num, true);
}

void XJHQYInfoLayer::recv_equip_fb_panel(const proto::m_equip_fb_panel_toc& reply) {
    panelReply(reply.m_succ, reply.m_enter_num, reply.m_extra_num, false);
}

// A change in the bag may alter how many extra entries can be paid for, so the counts are
// requested again and worked out anew in panelReply. Before setup has run, no dungeon is set and
// nothing is sent.
void XJHQYInfoLayer::recv_m_bag_update_toc(const proto::m_bag_update_toc& /*reply*/) {
    send_fb_panel();
}

// The checks run from the role's state to the entries left, and the first that fails ends the call
// with its own message. Only after all of them is the entry sent, and the dialog stays open until
// the server's enter reply.
void XJHQYInfoLayer::onButtonEnter() {
    if (_dungeon == nullptr) return;
    const auto& role = XRoleCache::Instance()->_role;
    if (role.m_base.m_is_yabiao || role.m_base.m_status == kStateEscortBlocked)
        return features::toastText(kEscorting.value);
    if (role.m_attr.m_busy_state > 0) return features::toastText(kBusy.value);
    if (role.m_base.m_status == 5 || role.m_base.m_status == 9) return features::toastText(kStalling.value);
    // The extra entry costs an item and none is held, so the player is offered the shop instead of
    // an entry. If the item is unknown, nothing happens.
    if (_extraItems == 0) {
        if (const auto* item = data::XItemXml::Instance()->getData(_dungeon->item_ext)) {
            auto* box = XTipsLayer::create();
            box->setup(
                formatText(kBuyExtra, item->name), TIPS_OK_CANCEL, [] { nav::openShop(1); }, [] {});
            box->show();
        }
        return;
    }
    // Stops dungeons that have no extra-entry item. For them adventureEntries reports free entries
    // even when none are left, so _extraItems stays at -1: with a count of 2 and 2 used, the entry
    // is refused here.
    if (_extraItems == -1 && _used >= _dungeon->count) return features::toastText(kNoEntries.value);
    const int id = _dungeon->id;
    // The kinds match those of sendAdventurePanel, each with its own enter message.
    switch (adventureKind(_dungeon->type)) {
        case XAdventureKind::InnerArt: {
            proto::m_xin_fa_fb_enter_tos request;
            request.m_fb_id = id;
            return features::sendMessage(request);
        }
        case XAdventureKind::Needle: {
            proto::m_jin_zhen_fb_enter_tos request;
            request.m_fb_id = id;
            return features::sendMessage(request);
        }
        case XAdventureKind::Treasure: {
            proto::m_nan_gua_fb_enter_tos request;
            request.m_dungeon_id = id;
            return features::sendMessage(request);
        }
        case XAdventureKind::Equipment: {
            proto::m_equip_fb_enter_tos request;
            request.m_dungeon_id = id;
            return features::sendMessage(request);
        }
        case XAdventureKind::None:
            return;
    }
}

void XJHQYInfoLayer::onButtonClickCancel() {
    close();
}

// Shared by the four enter replies, whose contents are not read: their arrival alone means the
// role is in. The hub and main menu are closed as well as the dialog, and close() comes last so
// that nothing touches the dialog after it.
void XJHQYInfoLayer::entered() {
    LayerManager::Instance()->closePanel(kHub);
    LayerManager::Instance()->closePanel(kMainMenu);
    close();
}

void XJHQYInfoLayer::recv_xin_fa_fb_enter(const proto::m_xin_fa_fb_enter_toc& /*reply*/) {
    entered();
}
void XJHQYInfoLayer::recv_jin_zhen_fb_enter(const proto::m_jin_zhen_fb_enter_toc& /*reply*/) {
    entered();
}
void XJHQYInfoLayer::recv_nan_gua_fb_enter(const proto::m_nan_gua_fb_enter_toc& /*reply*/) {
    entered();
}
void XJHQYInfoLayer::recv_equip_fb_enter(const proto::m_equip_fb_enter_toc& /*reply*/) {
    entered();
}

}  // namespace activities
