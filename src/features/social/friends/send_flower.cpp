/*
 * Builds the dialog for giving flowers to one role and keeps it current while it is open. init
 * lays out the fixed parts and a column per flower kind, then setup fills in the role, its charm
 * and the past gifts, so setup must follow init. Pressing a flower only sends a request; the charm
 * and the gift list change when the server's reply arrives in recv_flower_send. The amounts held
 * come from the bag cache, and names, charm values and item ids from the flower table.
 */
#include "features/social/friends/send_flower.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/social_tables.h"
#include "data/table_context.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/social_tags.h"
#include "game/navigation.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/shared_records/p_flower_record.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_tos.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace {

constexpr int kTextCharm = 11000544;
constexpr int kTextGave = 11000546;
constexpr int kTextGot = 11000547;
constexpr int kTextGiverCharm = 11000548;
constexpr int kTextReceiverCharm = 11000552;
constexpr int kTextNoFlower = 11000556;
constexpr int kTextOwned = 12000044;
constexpr int kTextDaysAgo = 11000580;
constexpr int kShopMall = 1;
// The ranking screen's charm page.
constexpr int kCharmRanking = 4;
// Seconds in a day, so both times given to ageText must be in seconds.
constexpr long long kDay = 86'400;
/// The colour of each flower type in the record lines; the blue is light enough to read on the dark panel.
constexpr const char* flowerColor[] = {"0xffffff", "0x00ff00", "0x66aaff", "0xff00ff"};

int ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

}  // namespace

XSendFlower* XSendFlower::create() {
    return createScreen<XSendFlower>();
}

// Listening starts here, before init has made the cells. showAllOwned allows for that by skipping
// empty slots.
XSendFlower::XSendFlower() {
    setTag(social::kTagSendFlower);
    listen(&XSendFlower::recv_flower_send);
    listen(&XSendFlower::recv_bag_update);
    listen(&XSendFlower::recv_goods_update);
}

// Returns a text id, not a text. The ids from kTextDaysAgo on must stay seven in a row, one per
// age. An age of 200,000 seconds is 2 whole days and gives 11000582; ten days are capped at 6 and
// give 11000586.
int XSendFlower::ageText(long long sendTime, long long now) {
    // A record from the future counts as today's.
    const long long days = std::max(0LL, (now - sendTime) / kDay);
    return kTextDaysAgo + static_cast<int>(std::min(days, 6LL));
}

bool XSendFlower::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/friend/flower/frame.png");
    addMaskLayer(kMaskColor);
    addTitle(PANEL_POS_TITLE, "data/friend/flower/title.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addPicture("data/friend/flower/headframe.png", {100, 400});
    // Made without a picture; setup gives it the role's head and scales it.
    _headSprite = addPicture("", {111, 408}, 1);
    addPicture("data/friend/flower/name.png", {40, 345});
    const std::string system = XFontManager::SystemFont();
    _nameLabel = addLabel("", {150, 343}, {.size = 30, .font = system});
    _charmLabel = addLabel("", {50, 305}, {.size = 24, .font = system});
    // Stays hidden unless setup finds the role in the friend cache, since the charm is known only
    // from there.
    _charmLabel->setVisible(false);
    addButton({"data/friend/flower/rank1.png", "data/friend/flower/rank2.png", ""}, {60, 245},
              &XSendFlower::onButtonRank);
    addPicture("data/friend/flower/record.png", {304, 244});
    _records = addList({{324, 265}, {578, 210}}, {570, 24}, 1, {0, 6});
    _records->setScrollBarVisible(false);

    const auto* flowers = data::XFlowerXml::Instance();
    for (int type = 0; type < kKinds; ++type) {
        const auto* kind = flowers->getFlowerData(type);
        // A kind missing from the table leaves its column blank and its slots in _cells and _owned
        // null, which later refreshes test for.
        if (!kind) continue;
        // Columns are 225 apart, so the button of type 2 sits at x 480. showAllOwned repeats this
        // step when it replaces cells, so change both together.
        const float x = 225.0f * static_cast<float>(type);
        // The item id is copied into the callback, which then needs neither the loop variable nor
        // the table entry.
        auto* button =
            addButton({"data/friend/flower/item1.png", "data/friend/flower/item2.png", "data/friend/flower/item1.png"},
                      {30 + x, 35}, [this, id = kind->item_type_id] { onButtonFlower(id); });
        button->setTag(kind->item_type_id);
        reorderChild(button, 0);  // under its cell and texts
        // The cell has to exist before showOwned runs below, because that call may draw it grey.
        addFlowerCell(type, x);
        addPicture("data/friend/flower/name" + std::to_string(type + 1) + ".png", {120 + x, 170}, 2);
        _owned[static_cast<std::size_t>(type)] = addLabel("", {125 + x, 130}, {.size = 24, .font = system});
        showOwned(type);
        addLabel(formatText(TextId{kTextGiverCharm}, kind->add_self_charm), {40 + x, 90}, {.size = 22, .font = system});
        addLabel(formatText(TextId{kTextReceiverCharm}, kind->add_target_charm), {40 + x, 60},
                 {.size = 22, .font = system});
    }
    return true;
}

// Reads the table entry without a check, so call it only for a type known to be in the table: init
// tests this first, and showAllOwned goes by the existing cell.
void XSendFlower::addFlowerCell(int type, float x) {
    const auto* kind = data::XFlowerXml::Instance()->getFlowerData(type);
    auto& cell = _cells[static_cast<std::size_t>(type)];
    // The old cell goes first; otherwise each bag change would stack another one on top.
    if (cell != nullptr) cell->removeFromParent();
    cell = items::XBagItem::create();
    cell->setGoodsData(kind->item_type_id, 1, 0, 0, false, 0);
    cell->setScale(0.8f);
    cell->setPosition({40 + x, 126});
    addChild(cell, 2);
}

// Writes the amount in green, or in red when none is held. It can turn a cell grey but can't
// restore one, which is why showAllOwned makes new cells before calling it.
void XSendFlower::showOwned(int type) {
    const auto* kind = data::XFlowerXml::Instance()->getFlowerData(type);
    auto* label = _owned[static_cast<std::size_t>(type)];
    if (!kind || !label) return;
    const int owned = items::XBagCache::Instance()->GetGoodsAmountByTypeId(kind->item_type_id);
    label->setString(textOf(TextId{kTextOwned}) + std::to_string(owned));
    label->setTextColor(owned > 0 ? engine::Color4B{0, 255, 0, 255} : engine::Color4B{255, 0, 0, 255});
    if (owned <= 0) companions::drawGrey(_cells[static_cast<std::size_t>(type)]);
}

void XSendFlower::showAllOwned() {
    for (int type = 0; type < kKinds; ++type) {
        if (_cells[static_cast<std::size_t>(type)] == nullptr) continue;
        // A fresh cell: one that was drawn grey while none was held is not left grey.
        addFlowerCell(type, 225.0f * static_cast<float>(type));
        showOwned(type);
    }
}

// The message is not read: the amounts shown are those the bag cache holds at the time of this
// call.
void XSendFlower::recv_bag_update(const proto::m_bag_update_toc& /*update*/) {
    showAllOwned();
}

void XSendFlower::recv_goods_update(const proto::m_goods_update_toc& /*update*/) {
    showAllOwned();
}

// Meant to run once per dialog, since the gift rows are appended to the list and a second call
// would repeat them.
void XSendFlower::setup(int roleId, const std::string& name, int head) {
    _roleId = roleId;
    _name = name;
    _head = head;
    const std::string icon = XHeadPicture::headIcon(roleId, head, 0);
    if (!icon.empty()) {
        _headSprite->setTexture(icon);
        const auto size = _headSprite->getContentSize();
        // Width and height are scaled separately to fill 90 by 90: a 180 by 120 picture gets 0.5
        // and 0.75. The size test avoids dividing by zero when no picture was loaded.
        if (size.width > 0 && size.height > 0) _headSprite->setScale(90 / size.width, 90 / size.height);
    }
    _nameLabel->setString(name);
    if (const auto* info = XFriendCache::Instance()->getFriend(roleId)) {
        _charm = info->m_charm;
        _charmLabel->setString(formatText(TextId{kTextCharm}, _charm));
        _charmLabel->setVisible(true);
    }
    if (const auto* held = XFriendCache::Instance()->friendList()) {
        for (const auto& record : held->m_flower_records) addRecordItem(record);
    }
    // Scrolls once all rows are in, so the last one added is in view.
    _records->gotoBottom();
}

void XSendFlower::addRecordItem(const proto::p_flower_record& record) {
    const auto* kind = data::XFlowerXml::Instance()->getFlowerDataByItemTypeID(record.m_item_type_id);
    // A gift whose item is not in the flower table gets no row.
    if (!kind) return;
    auto* row = XLayer::create();
    row->setContentSize({570, 24});
    row->addPicture("data/friend/flower/line.png", {0, -3});
    const int own = ownRoleId();
    // The clamp keeps the index inside the four colours: a type of 7 would take the last one.
    const char* colour = flowerColor[std::clamp(kind->type, 0, kKinds - 1)];
    std::string line;
    std::string charm;
    if (record.m_sender_id == own) {
        line = formatText(TextId{kTextGave}, record.m_receiver_name, colour, kind->name);
        charm = formatText(TextId{kTextGiverCharm}, kind->add_self_charm);
    } else if (record.m_receiver_id == own) {
        line = formatText(TextId{kTextGot}, record.m_sender_name, colour, kind->name);
        charm = formatText(TextId{kTextGiverCharm}, kind->add_target_charm);
    }
    auto* text = XRichEdit::create();
    text->setup("", {340, 24}, XFontManager::TTFFont(), 20, 0xFFFFFF);
    text->setString(line);
    text->setPosition({0, 2});
    row->addChild(text, 1);
    const std::string system = XFontManager::SystemFont();
    row->addLabel(charm, {345, 2}, {.size = 20, .font = system});
    // Uses the server's clock, so a wrong device clock doesn't shift the age. The text is fixed
    // when the row is made.
    row->addLabel(textOf(TextId{ageText(record.m_send_time, data::tableContext().serverTime())}), {500, 2},
                  {.size = 20, .font = system});
    _records->addItem(row);
}

// Nothing is deducted here when a flower is sent; the display waits for the server's messages.
void XSendFlower::onButtonFlower(int itemTypeId) {
    if (items::XBagCache::Instance()->GetGoodsAmountByTypeId(itemTypeId) > 0) return send_flower_send(itemTypeId);
    if (auto* box = XTipsLayer::create()) {
        // Below the mall's gate OK says why the mall stays shut instead of opening it.
        const auto toMall = [] {
            // The gate is tested when OK is pressed, not when the box opens. The callback captures
            // nothing, so it doesn't depend on this dialog still existing.
            if (XMissionCache::Instance()->isOpen(data::XGameConfigXml::Instance()->openUI.Shop, true))
                nav::openShop(kShopMall);
        };
        box->setup(textOf(TextId{kTextNoFlower}), TIPS_OK_CANCEL, toMall, {});
        box->show();
    }
}

void XSendFlower::send_flower_send(int itemTypeId) {
    proto::m_flower_send_tos send;
    // The receiver is named by role name, not by id, so the name given to setup must be the exact
    // one.
    send.m_role_name = _name;
    send.m_item_type_id = itemTypeId;
    features::sendMessage(send);
}

void XSendFlower::onButtonRank() {
    nav::openRank(kCharmRanking);
}

void XSendFlower::recv_flower_send(const proto::m_flower_send_toc& reply) {
    const auto& record = reply.m_record;
    const auto* kind = data::XFlowerXml::Instance()->getFlowerDataByItemTypeID(record.m_item_type_id);
    if (!kind) return;
    const int own = ownRoleId();
    // Only gifts between the player and this dialog's role change the charm shown here.
    const bool exchange = (record.m_sender_id == own && record.m_receiver_id == _roleId) ||
                          (record.m_receiver_id == own && record.m_sender_id == _roleId);
    if (!exchange) return;
    addRecordItem(record);
    _records->gotoBottom();
    // The shown charm is the other role's, so it grows by the target's share when the player gave
    // and by the giver's share when the player received. With 100 shown and a target share of 10,
    // giving one makes it 110.
    _charm += record.m_sender_id == own ? kind->add_target_charm : kind->add_self_charm;
    _charmLabel->setString(formatText(TextId{kTextCharm}, _charm));
    showOwned(kind->type);
}

namespace nav {

// Fills the dialog before showing it, so it never appears with an empty name; if creation fails,
// nothing opens.
void openSendFlower(int roleId, const std::string& name, int head) {
    auto* dialog = XSendFlower::create();
    if (!dialog) return;
    dialog->setup(roleId, name, head);
    dialog->show();
}

}  // namespace nav
