/*
 * Shows one needle in a popup and turns its buttons into load and unload requests, the level-up
 * panel or the view of where to get it. init builds the fixed widgets and setData fills them, both
 * on opening and after a load or unload reply, when the needle is read again from the store by its
 * id. Whether the needle sits in the grid isn't kept here but asked of the store each time it
 * matters. Inserting writes the store's _targetPos, which the needle choice dialog uses too.
 */
#include "features/character/growth/needle_details.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/character/growth/needle_info.h"
#include "features/character/growth/needle_store.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "features/items/source_panels.h"
#include "foundation/saturating.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_tos.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kLevelFormat{17000034};
constexpr TextId kDescHeading{11000262};
constexpr TextId kAttrHeading{11000227};
constexpr TextId kReplaceNeedle{11000032};
constexpr TextId kNoFreeCell{11000205};
constexpr int kGetWayLink = 1;

}  // namespace

XJinZhenDetails* XJinZhenDetails::create() {
    return createScreen<XJinZhenDetails>();
}

XJinZhenDetails::XJinZhenDetails() {
    setTag(kTag);
    listen(&XJinZhenDetails::recv_jingmai_jinzhen_load);
    listen(&XJinZhenDetails::recv_jingmai_jinzhen_unload);
}

bool XJinZhenDetails::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/itemdetails.png");
    _title = addLabel("", centre(215, 513), {.size = 30});
    // Everything that gives way to the get-way view hangs under this node. The title and the
    // buttons belong to the popup itself, so they stay visible and the get-way button can switch
    // back.
    _content = engine::Node::create();
    addChild(_content, 2);
    _icon = items::XBagItem::create(100, 100);
    _icon->setPosition({20, 360});
    _content->addChild(_icon, 2);
    auto* nameBack = engine::Sprite::create("data/bag/imgname.png");
    if (nameBack) {
        nameBack->setAnchorPoint({0, 0});
        nameBack->setPosition({121, 430});
        _content->addChild(nameBack, 1);
    }
    _name = items::addText(_content, "", {191, 447}, 24, engine::Color3B::WHITE, {0.5f, 0.5f});
    _level = items::addText(_content, "", {280, 447}, 24, engine::Color3B::WHITE, {0, 0.5f});
    // Sprite creation gives null when the picture can't be loaded; the popup then goes without
    // that decoration.
    const auto picture = [&](const char* file, engine::Vec2 at) {
        if (auto* sprite = engine::Sprite::create(file)) {
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(at);
            _content->addChild(sprite, 1);
        }
    };
    picture("data/commonui/line2.png", {20, 345});
    picture("data/commonui/lanmu.png", {20, 300});
    items::addText(_content, textOf(kAttrHeading), {35, 305}, 22);
    picture("data/commonui/line2.png", {20, 120});
    picture("data/commonui/lanmu.png", {20, 80});
    items::addText(_content, textOf(kDescHeading), {35, 85}, 22);
    _desc = XRichEdit::create();
    _desc->setup("", {280, 70}, "", 22, 0xFFFFFF);
    _desc->setPosition({20, 5});
    _content->addChild(_desc, 2);
    _levelUp = addButton({"data/roleboost/jingmai/ronglian1.png", "data/roleboost/jingmai/ronglian2.png", ""},
                         {414, 170}, &XJinZhenDetails::onButtonClickLevelup);
    _getWay = addButton({"data/bag/details/getway1.png", "data/bag/details/getway2.png", ""}, {414, 95},
                        &XJinZhenDetails::onButtonGet);
    _wear = addButton({"data/bag/details/wear1.png", "data/bag/details/wear2.png", ""}, {414, 6},
                      &XJinZhenDetails::onButtonWearAndDrop);
    // Holds what setData makes anew for each needle, the stars and attribute lines, so they can be
    // cleared without touching the fixed widgets.
    _attrs = engine::Node::create();
    _content->addChild(_attrs, 3);
    return true;
}

// Can be called repeatedly on the same popup, but only after init, whose widgets it fills without
// checking them.
void XJinZhenDetails::setData(const proto::p_jinzhen_info& needle, int origin) {
    // Without this, the stars and lines of the previous call would stay underneath the new ones.
    _attrs->removeAllChildren();
    _needle = needle;
    _origin = origin;
    _title->setString(needle.m_name);
    _name->setString(needle.m_name);
    const int stars = std::min(needle.m_star, items::kMostStars);
    // Each star takes 32, so starting 16 per star left of 190 keeps the row centred there. Two
    // stars start at 190 - 32 = 158 and span 64, up to 222.
    items::addStars(_attrs, stars, {190.0f - 16.0f * static_cast<float>(stars), 365}, {32, 0});
    _level->setString(formatText(kLevelFormat, needle.m_level));
    // A type missing from the item table only empties the description; the name comes from the
    // needle itself.
    const auto* item = data::XItemXml::Instance()->getData(needle.m_type_id);
    _desc->setString(item ? item->desc : "");
    const bool inGrid = XRoleBoostData::Instance()->IsGroups(needle.m_jinzhen_id);
    _icon->setGoodsData(needle, inGrid ? std::uint64_t{items::kCellWorn} : std::uint64_t{0});
    // Only the pictures change here. The button keeps one handler, which asks the store again when
    // pressed whether to insert or take out.
    if (inGrid) {
        _wear->setTexture(XButtonState::Normal, "data/bag/details/drop1.png");
        _wear->setTexture(XButtonState::Pressed, "data/bag/details/drop2.png");
    } else {
        _wear->setTexture(XButtonState::Normal, "data/bag/details/wear1.png");
        _wear->setTexture(XButtonState::Pressed, "data/bag/details/wear2.png");
    }
    if (origin == kFromOther || origin == kFromElsewhere) _getWay->setVisible(false);
    // setData runs again after each reply, so the check of _close keeps a second close button from
    // being stacked on the first.
    if (!_close && origin >= kFromOther && origin <= kFromElsewhere) {
        _close = addCloseButton({359, 479}, kCloseNormal, kClosePressed, "");
    }
    addNeedleAttrLines(_attrs, needle, 270);
}

// Sends whatever position _targetPos holds, so the caller has to pick the cell first, as
// onButtonWearAndDrop does.
void XJinZhenDetails::send_jingmai_jinzhen_load() {
    proto::m_jingmai_jinzhen_load_tos request;
    request.m_jinzhen_id = _needle.m_jinzhen_id;
    request.m_grid_pos = XRoleBoostData::Instance()->_targetPos;
    items::itemsHost().send(request);
}

void XJinZhenDetails::send_jingmai_jinzhen_unload(int needleId) {
    proto::m_jingmai_jinzhen_unload_tos request;
    request.m_jinzhen_id = needleId;
    items::itemsHost().send(request);
}

// Takes the needle out if it is in the grid. Otherwise a worn needle of the same type is offered
// for replacement, then a free cell is used, and failing both a message says so.
void XJinZhenDetails::onButtonWearAndDrop() {
    auto* store = XRoleBoostData::Instance();
    if (store->IsGroups(_needle.m_jinzhen_id)) return send_jingmai_jinzhen_unload(_needle.m_jinzhen_id);
    bool freeCell = false;
    for (const auto& cell : store->_grids) {
        // Grid positions count from 1 and _gridOpen from 0, so position 3 reads _gridOpen[2]. A
        // position without an entry gives a negative index and is skipped.
        const int index = sat::indexIn(cell.m_grid_pos, store->_gridOpen.size(), 1);
        if (index < 0) continue;
        if (store->_gridOpen[static_cast<std::size_t>(index)] != 0 && cell.m_jinzhen_id == 0) {
            store->_targetPos = cell.m_grid_pos;
            freeCell = true;
            break;
        }
    }
    // This comes before the free cell is used, so a needle of the same type is replaced even when
    // there is room elsewhere. If cell 2 is free but cell 5 holds the same type, _targetPos moves
    // from 2 to 5 and the question is asked. The popup's own needle can't match itself, as it
    // isn't in the grid at this point.
    for (const auto& worn : store->GetGroup()) {
        if (worn.m_type_id != _needle.m_type_id) continue;
        store->_targetPos = store->GetGridDataById(worn.m_jinzhen_id).m_grid_pos;
        // The callback gets its own copy of the request, so the answer depends neither on this
        // popup still being open nor on a later _targetPos.
        proto::m_jingmai_jinzhen_load_tos request;
        request.m_jinzhen_id = _needle.m_jinzhen_id;
        request.m_grid_pos = store->_targetPos;
        items::itemsHost().messageBox({kReplaceNeedle.value, {}},
                                      [request]() mutable { items::itemsHost().send(request); });
        return;
    }
    if (freeCell) return send_jingmai_jinzhen_load();
    items::itemsHost().messageBox({kNoFreeCell.value, {}}, nullptr);
}

void XJinZhenDetails::onButtonClickLevelup() {
    // Opened before close, because _needle is a member of this popup. A blank needle, with id 0,
    // just closes it.
    if (_needle.m_jinzhen_id != 0) openNeedleLevelUp(_needle);
    close();
}

// Switches between the attributes and the get-way view. _way is both the view and the flag for it,
// so it must go back to null when the view is removed.
void XJinZhenDetails::onButtonGet() {
    if (_way) {
        _way->removeFromParent();
        _way = nullptr;
        _content->setVisible(true);
        _getWay->setTexture(XButtonState::Normal, "data/bag/details/getway1.png");
        _getWay->setTexture(XButtonState::Pressed, "data/bag/details/getway2.png");
        return;
    }
    _content->setVisible(false);
    _way = items::XItemGetWay::create();
    if (!_way) return;
    _way->setInfo(_needle.m_type_id, kGetWayLink);
    addChild(_way, 4);
    // While the get-way view is open the button shows the pictures for returning to the
    // attributes.
    _getWay->setTexture(XButtonState::Normal, "data/bag/details/attr1.png");
    _getWay->setTexture(XButtonState::Pressed, "data/bag/details/attr2.png");
}

// The reply itself isn't read: the needle and its place in the grid come from the store, which
// must already hold the change when this runs. Redrawing also swaps the pictures of the insert
// button.
void XJinZhenDetails::recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& /*reply*/) {
    setData(XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id), kFromGrid);
}

void XJinZhenDetails::recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& /*reply*/) {
    setData(XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id), kFromGrid);
}

// The data goes in before the popup is shown, so it never appears with the empty texts that init
// leaves.
void showNeedleDetails(const proto::p_jinzhen_info& needle) {
    if (auto* popup = XJinZhenDetails::create()) {
        popup->setData(needle, kFromGrid);
        popup->show();
    }
}

}  // namespace growth
