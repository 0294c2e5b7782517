/*
 * Shows another player's character page with worn equipment, head picture and attributes.
 * openOtherRole creates the page, sends the lookup request and pushes the page, which shows blanks
 * and a waiting text until the answer comes. The reply's handler passes the record to setInfo,
 * which keeps a copy and fills the widgets that init created, so init must have run before. The
 * suit button works from that copy, and touching a filled cell opens the details of the goods it
 * holds.
 */
#include "features/character/role/other_role.h"

#include "features/character/head_picture.h"
#include "features/character/role/equip_group.h"
#include "features/character/role/role_rules.h"
#include "features/character/role/role_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/label.h"
#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/p_other_role_info.h"

namespace character {

namespace {

constexpr TextId kWaiting{11000204};
constexpr TextId kWeightFormat{11000115};
constexpr TextId kCareer{12000060};
constexpr TextId kLevel{17000034};
constexpr TextId kFamily{11000233};
constexpr TextId kNoFamily{11000087};
constexpr float kPanelRight = 940;  // inside the panel's frame
constexpr int kLookupView = 1;
constexpr std::uint64_t kDollOptions = 0x1010100000;
constexpr engine::Vec2 kRowsOrigin{505, 23};

// The doll of the character screen, a little lower so that the suit button keeps its corner.
constexpr std::array<engine::Vec2, kSlotCount> kCellPlaces = {
    engine::Vec2{40, 345}, {40, 228}, {40, 110}, {195, 110}, {350, 345}, {350, 228}, {350, 110}};

// The rows of the shared table in this page's order: toughness comes before hit and dodge here.
constexpr std::array<std::size_t, 9> kRowOrder = {0, 1, 2, 3, 4, 5, 7, 6, 8};

// Captions and values both go through this mapping, which keeps each number beside its own
// caption. Place 6 gives row 7 of the shared table and place 7 gives row 6. The order has nine
// entries, so place must stay below 9, and a longer shared table would need a longer order.
const XAttributeRow& rowAt(std::size_t place) {
    return kAttributeRows[kRowOrder[place]];
}

}  // namespace

XOtherRoleLayer* XOtherRoleLayer::create() {
    return createScreen<XOtherRoleLayer>();
}

XOtherRoleLayer::XOtherRoleLayer() {
    setTag(kTag);
    // Registered at construction, so the handler is in place before openOtherRole sends the
    // request.
    listen(&XOtherRoleLayer::recv_role2_getroleattr);
}

bool XOtherRoleLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addTitle(PANEL_POS_TITLE, "data/role/title.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addFrame("data/commonui/frame4.png");

    addPicture("data/role/name.png", centre(245, 540));
    _name = addLabel("", centre(245, 540), {.size = 28, .anchor = {0.5f, 0.5f}});
    addPicture("data/role/fuzhong.png", centre(150, 45));
    // This text stands until setInfo replaces it with the real load.
    _weight = addLabel(kWaiting, {175, 33}, {.size = 24, .color = engine::Color3B::YELLOW});
    // Slots count from 1, like the equip types in the player's record, and the arrays from 0: slot
    // 4 uses index 3 and so the place {195, 110}.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        auto* cell = items::XBagItem::create(100, 100);
        cell->setPosition(kCellPlaces[i]);
        cell->setMaskPic(equipTypeMask(slot), equipTypeMask(slot), "");
        cell->setTarget([this](items::XBagItem* touched) {
            onBagItemSelect(touched);
            return true;
        });
        addChild(cell, 3);
        _cells[i] = cell;
    }

    addPicture("data/role/headframe.png", {510, 365});
    _head = addPicture("data/uiframe/head/1.png", {515, 370});
    // Hidden until setInfo has run, so that the picture it is created with is not taken for the
    // player's head.
    _head->setVisible(false);
    _career = addLabel("", {690, 470}, {.size = 28});
    _level = addLabel("", {690, 425}, {.size = 28});
    _family = addLabel("", {690, 380}, {.size = 28});
    addPicture("data/commonui/line1.png", {508, 345});
    addPicture("data/role/zhanli.png", {520, 295});
    addPicture("data/commonui/line1.png", {508, 285});
    for (std::size_t row = 0; row < kAttributeRows.size(); ++row) {
        const auto at = attributeRowPlace(row) + kRowsOrigin;
        auto* background = addPicture("data/commonui/di4.png", at);
        // Only the width is stretched; the strip keeps the height of its picture.
        background->setScaleX(kAttributeRowWidth / background->getContentSize().width);
        _captions[row] = addLabel(rowAt(row).caption, {at.x + 8, at.y + 3}, {.size = 24});
        // Anchored at its right end, the number grows to the left and keeps its distance of 8 from
        // the strip's edge however many digits it has.
        _values[row] = addLabel("", {at.x + kAttributeRowWidth - 8, at.y + 3}, {.size = 24, .anchor = {1, 0}});
    }
    addButton({"data/role/zuhe1.png", "data/role/zuhe2.png", ""}, {41, 465}, &XOtherRoleLayer::onButtonFamily);
    return true;
}

void XOtherRoleLayer::send_role2_getroleattr(int roleId) {
    proto::m_role2_getroleattr_tos request;
    request.m_role_id = roleId;
    request.m_type = kLookupView;
    features::sendMessage(request);
}

void XOtherRoleLayer::recv_role2_getroleattr(const proto::m_role2_getroleattr_toc& reply) {
    setInfo(reply.m_role_info);
}

void XOtherRoleLayer::setInfo(const proto::p_other_role_info& info) {
    // The copy stays with the page because the suit button may need the record long after the
    // reply has been handled.
    _info = info;
    _name->setString(info.m_role_name);
    for (const auto& entry : info.m_equips) {
        // The type becomes an array index below. Type 0 would turn into -1 and, cast to an
        // unsigned size, into a huge index, so types outside the doll's slots are passed over.
        if (entry.m_type < 1 || entry.m_type > kSlotCount) continue;
        for (const auto& goods : info.m_goods) {
            // The equip entry names the slot and the goods record holds the piece; the goods id
            // joins the two.
            if (goods.m_id == entry.m_goods_id) {
                _cells[static_cast<std::size_t>(entry.m_type - 1)]->setGoodsData(goods, kDollOptions, true);
            }
        }
    }
    _weight->setString(formatText(kWeightFormat, items::XBagCache::GetEquipsWeight(info.m_goods), info.m_load_weight));
    // When the photo is neither shipped nor cached, headIcon sends a request for it and gives an
    // empty path. The career is passed along with the path.
    showHeadOnSprite(_head, XHeadPicture::headIcon(info.m_role_id, info.m_skin.m_head, info.m_category),
                     info.m_category, 145);
    _head->setVisible(true);
    _career->setString(textOf(textIdAt(kCareer.value, info.m_category)));
    _level->setString(formatText(kLevel, info.m_level));
    // The score label is built anew on each call. Taking the earlier one away by its tag keeps a
    // second call from drawing two numbers on top of each other.
    removeChildByTag(kScoreTag);
    auto* score = engine::Label::createWithBMFont("font/num1.fnt", formatText("%d", info.m_score));
    score->setAnchorPoint({0, 0});
    score->setPosition({645, 303});
    score->setTag(kScoreTag);
    addChild(score, 20);
    // The text has to be set before the shrinking below, which works on the label as it stands.
    // The label starts at x 690, which leaves 940 - 690 = 250 for the name.
    _family->setString(info.m_family_name.empty() ? textOf(kNoFamily) : formatText(kFamily, info.m_family_name));
    // A long family name is set smaller rather than run past the panel's edge.
    _family->shrinkToWidth(kPanelRight - _family->getPositionX(), 16);
    for (std::size_t row = 0; row < kAttributeRows.size(); ++row) {
        // Each table row brings its own accessor for another player's record, so this loop needs
        // no knowledge of the single attributes.
        _values[row]->setString(formatText("%d", rowAt(row).other(info)));
    }
}

void XOtherRoleLayer::onButtonFamily() {
    auto* suits = XRoleEquipGroup::create();
    // The overload for other players takes the goods from the record itself and does not touch the
    // own role's cache. Before the first reply _info is still as it was constructed.
    suits->setData(_info);
    suits->show();
}

void XOtherRoleLayer::onBagItemSelect(items::XBagItem* cell) {
    // A type id of 0 or below means that the cell holds no goods, so touching an empty slot opens
    // nothing.
    if (cell->goods().m_type_id <= 0) return;
    auto* details = items::XEquipDetails::create();
    details->setData(cell->goods(), items::kFormPlain);
    details->show();
}

}  // namespace character

namespace nav {

void openOtherRole(int roleId) {
    // Without a page neither the request nor the push happens, so no reply is asked for that
    // nobody would show.
    if (auto* other = character::XOtherRoleLayer::create()) {
        other->send_role2_getroleattr(roleId);
        other->push();
    }
}

}  // namespace nav
