/*
 * Runs the character panel: the doll with the worn equipment on one side and, on the other, either
 * the equipment list or the attribute page. XRoleLayer owns the choice between the two pages, and
 * updateEquip redraws doll, weight and page from the role cache and the bag cache. Changes to the
 * equipment are only requested here; the panel redraws when the server's answer arrives.
 * XRoleEquipPage fills its list for all slots or for one, through the rules in role_rules, and
 * decides what a touched item leads to.
 */
#include "features/character/role/role_screen.h"

#include "data/game_config.h"
#include "features/character/character_world.h"
#include "features/character/fashion/fashion_screen.h"
#include "features/character/role/equip_group.h"
#include "features/character/role/role_attr_page.h"
#include "features/character/role/role_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_tos.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_unload_tos.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_role_attr.h"
#include "ui/layer_manager.h"
#include "ui/toast.h"

namespace character {

namespace {

constexpr TextId kWeightFormat{11000115};
constexpr TextId kSwitchTooLow{11000359};
constexpr TextId kCellWeight{11006007};
constexpr int kHelpPage = 33;
constexpr std::uint64_t kDollOptions = 0x1010100000;
constexpr std::uint64_t kWornOptions = 0x1110000000;
constexpr std::uint64_t kListOptions = 0x1010000000;
// Both pages use this place, so only one of them may be on the panel at a time.
constexpr engine::Vec2 kPagePosition{490, 23};
constexpr engine::Rect kEquipListArea{10, 20, 436, 480};
constexpr engine::Size kEquipListCell{100, 125};

// The doll: weapon, body and trousers down the left, ring, bracers and belt down the right, shoes between them.
constexpr std::array<engine::Vec2, kSlotCount> kCellPlaces = {
    engine::Vec2{40, 380}, {40, 245}, {40, 110}, {195, 110}, {350, 380}, {350, 245}, {350, 110}};

const proto::p_role_attr& attr() {
    return XRoleCache::Instance()->_role.m_attr;
}

// Has the shape of GoodsLookup, so that it can be handed to the role rules as it is.
proto::p_goods bagGoods(int id) {
    return items::XBagCache::Instance()->GetBagGoodInfo(id);
}

// Group 2 in state 1 gives data/role/suit2_1.png. State 1 is the normal picture and 2 the pressed
// one.
std::string suitPicture(int group, int state) {
    return "data/role/suit" + std::to_string(group) + "_" + std::to_string(state) + ".png";
}

}  // namespace

XRoleLayer* XRoleLayer::create() {
    return createScreen<XRoleLayer>();
}

XRoleLayer::XRoleLayer() {
    setTag(kTag);
    listen(&XRoleLayer::recv_equip_load);
    listen(&XRoleLayer::recv_equip_unload);
    listen(&XRoleLayer::recv_equip_level_up);
    listen(&XRoleLayer::recv_equip_quality_up);
    listen(&XRoleLayer::recv_equip_xilian_save);
    listen(&XRoleLayer::recv_equip_akey_replace);
}

bool XRoleLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addTitle(PANEL_POS_TITLE, "data/role/title.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addFrame("data/commonui/frame4.png");

    addPicture("data/role/name.png", centre(245, 540));
    _name = addLabel("", centre(245, 540), {.size = 24, .anchor = {0.5f, 0.5f}});
    addPicture("data/role/fuzhong.png", centre(150, 45));
    _weight = addLabel("", {175, 33}, {.size = 24, .color = engine::Color3B::YELLOW});

    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        auto* cell = items::XBagItem::create(100, 100);
        cell->setPosition(kCellPlaces[i]);
        cell->setTarget([this](items::XBagItem* touched) {
            onBagItemSelect(touched);
            return true;
        });
        addChild(cell, 3);
        _cells[i] = cell;
        // Caption and value share a line under the cell: the caption starts 4 in from the left
        // edge, and the value ends 4 in from the right edge of the 100 wide cell.
        _captions[i] = addLabel("", {kCellPlaces[i].x + 4, kCellPlaces[i].y - 24}, {.size = 18});
        _values[i] = addLabel("", {kCellPlaces[i].x + 96, kCellPlaces[i].y - 24}, {.size = 18, .anchor = {1, 0}});
    }

    const int group = attr().m_cur_equip_group_id;
    _suit = addButton({suitPicture(group, 1), suitPicture(group, 2), ""}, {190, 440},
                      &XRoleLayer::OnButtonClickChangeEquip);
    _toggle = addButton({"data/role/attr1.png", "data/role/attr2.png", ""}, {190, 370},
                        &XRoleLayer::OnButtonClickAttribOrBag);
    addButton({"data/role/zuhe1.png", "data/role/zuhe2.png", ""}, {190, 300}, &XRoleLayer::onButtonFamily);
    addButton({"data/role/fztip1.png", "data/role/fztip2.png", ""}, {30, 18}, &XRoleLayer::onButtonHelp);

    const auto* config = data::XGameConfigXml::Instance();
    const auto& gate = config->openUI.Fashion;
    // Level, main mission and fashion file must all allow the button. The test is made once, in
    // init, so reaching the level while the panel is open does not add it.
    if (attr().m_level >= gate.level && XMissionCache::Instance()->mainMissionID() >= gate.taskid &&
        config->fashionFileExist) {
        _fashion = addButton({"data/role/fashion/fashion1.png", "data/role/fashion/fashion2.png", ""}, {190, 230},
                             &XRoleLayer::onButtonFashion);
    }

    addEquipPage(true);
    // Comes after the labels and cells, which it writes to without checking their pointers.
    updateEquip();
    return true;
}

void XRoleLayer::updateEquip() {
    const auto& role = XRoleCache::Instance()->_role;
    _name->setString(role.m_base.m_role_name);
    const int group = role.m_attr.m_cur_equip_group_id;
    const auto worn = groupGoods(role.m_attr.m_equips, group, bagGoods);
    _weight->setString(formatText(kWeightFormat, items::XBagCache::GetEquipsWeight(worn), role.m_base.m_load_weight));
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        // All seven cells are emptied first, because the loop below touches only slots that have
        // an entry; a piece taken off would otherwise stay in its cell.
        _cells[i]->ResetGoodsData();
        _cells[i]->setMaskPic(equipTypeMask(slot), equipTypeMask(slot), "");
        _captions[i]->setString("");
        _values[i]->setString("");
    }
    for (const auto& entry : role.m_attr.m_equips) {
        // The entries of all groups lie in one list. The slot check keeps the index below within
        // the seven cells: type 3 gives index 2, while 0 or 8 is passed over.
        if (entry.m_group != group || entry.m_type < 1 || entry.m_type > kSlotCount) continue;
        const auto goods = bagGoods(entry.m_goods_id);
        const auto i = static_cast<std::size_t>(entry.m_type - 1);
        _cells[i]->setGoodsData(goods, kDollOptions, true);
        _captions[i]->setString(textOf(kCellWeight));
        _values[i]->setString(formatText("%d", goods.m_weight));
    }
    // Each pointer is null while its page is not on the panel, so only the page in view is
    // redrawn.
    if (_attrPage) _attrPage->refresh();
    if (_equipPage) _equipPage->SetAllBagItem();
}

void XRoleLayer::send_equip_akey_replace(int group) {
    proto::m_equip_akey_replace_tos request;
    request.m_group = group;
    features::sendMessage(request);
}

void XRoleLayer::send_equip_unload(const proto::p_goods& goods) {
    proto::m_equip_unload_tos request;
    // A request names the group as well as the goods, because the same goods can be entered in
    // several groups; the one worn at this moment is meant.
    request.m_group = attr().m_cur_equip_group_id;
    request.m_goods_id = goods.m_id;
    features::sendMessage(request);
}

void XRoleLayer::showSuitButton(int group) {
    _suit->setTexture(XButtonState::Normal, suitPicture(group, 1));
    _suit->setTexture(XButtonState::Pressed, suitPicture(group, 2));
}

// toAttributes says where a press leads, so it is true while the equipment list is in view.
void XRoleLayer::showToggle(bool toAttributes) {
    _toggle->setTexture(XButtonState::Normal, toAttributes ? "data/role/attr1.png" : "data/role/bag1.png");
    _toggle->setTexture(XButtonState::Pressed, toAttributes ? "data/role/attr2.png" : "data/role/bag2.png");
}

// The caller must have made sure that no equipment page exists, since the pointer is overwritten.
// fill is false when the caller fills the list itself right after, for one slot or for all.
void XRoleLayer::addEquipPage(bool fill) {
    _equipPage = XRoleEquipPage::create();
    _equipPage->setPosition(kPagePosition);
    addChild(_equipPage, 2);
    if (fill) _equipPage->SetAllBagItem();
}

void XRoleLayer::removeAttrPage() {
    if (!_attrPage) return;
    _attrPage->removeFromParent();
    // The other methods take a non-null pointer for a page in view, so it has to be cleared along
    // with the removal.
    _attrPage = nullptr;
}

void XRoleLayer::OnButtonClickChangeEquip() {
    if (static_cast<float>(attr().m_level) < data::XGameConfigXml::Instance()->suitChangeMinLv) {
        return toast(kSwitchTooLow);
    }
    // The attribute page goes at once; the equipment page is added by the answer if it is not
    // there. From group 3 the request asks for group 1.
    removeAttrPage();
    send_equip_akey_replace(nextEquipGroup(attr().m_cur_equip_group_id));
}

// The button follows the reply while the doll follows the cache, so the cache has to hold the new
// group before this runs.
void XRoleLayer::recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& reply) {
    showSuitButton(reply.m_group);
    updateEquip();
    if (!_equipPage) {
        addEquipPage(false);
        showToggle(true);
    }
    // A page added just above did not exist yet when updateEquip ran, so its list is filled now.
    _equipPage->SetAllBagItem();
}

// Swaps the two pages, removing one before the other is added, as they lie in the same place.
// After a suit switch made from the attribute page neither exists until the answer arrives, and a
// press does nothing.
void XRoleLayer::OnButtonClickAttribOrBag() {
    if (_equipPage) {
        _equipPage->removeFromParent();
        _equipPage = nullptr;
        showToggle(false);
        _attrPage = XRoleAttrPage::create();
        _attrPage->setPosition(kPagePosition);
        addChild(_attrPage, 2);
    } else if (_attrPage) {
        removeAttrPage();
        showToggle(true);
        addEquipPage(true);
    }
}

// A filled cell opens its details; an empty one turns the page to the goods that could fill the
// slot.
void XRoleLayer::onBagItemSelect(items::XBagItem* cell) {
    if (cell->goods().m_id > 0) {
        auto* details = items::XEquipDetails::create();
        details->setData(cell->goods(), items::kFormRoleBag);
        details->show();
        return;
    }
    removeAttrPage();
    if (!_equipPage) {
        addEquipPage(false);
        showToggle(true);
    }
    // The slot follows from the cell's place in the array. SetBagItem also does the filling that
    // addEquipPage left out above.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (_cells[static_cast<std::size_t>(slot - 1)] == cell) _equipPage->SetBagItem(slot);
    }
}

void XRoleLayer::onButtonFamily() {
    auto* suits = XRoleEquipGroup::create();
    suits->setData();
    suits->show();
}

void XRoleLayer::onButtonHelp() {
    characterWorld().openHelp(kHelpPage);
}

void XRoleLayer::onButtonFashion() {
    if (auto* fashion = XFashionLayer::create()) fashion->push();
}

// --- XRoleEquipPage ------------------------------------------------------------------------------------------------

XRoleEquipPage* XRoleEquipPage::create() {
    return createScreen<XRoleEquipPage>();
}

XRoleEquipPage::XRoleEquipPage() {
    setTag(kTag);
    listen(&XRoleEquipPage::recv_goods_update);
    listen(&XRoleEquipPage::recv_equip_load);
    listen(&XRoleEquipPage::recv_equip_unload);
}

bool XRoleEquipPage::init() {
    XLayer::init();
    _list = addList(kEquipListArea, kEquipListCell, 4, {10, 10});
    _list->setScrollBarVisible(false);
    _empty = addPicture("data/role/no_goods.png", centre(220, 320));
    _empty->setVisible(false);
    return true;
}

// Showing the page rebuilds the list for all slots, so changes to the goods made while it was
// hidden appear.
void XRoleEquipPage::setVisible(bool visible) {
    XLayer::setVisible(visible);
    if (visible) SetAllBagItem();
}

void XRoleEquipPage::addCell(const proto::p_goods& goods, std::uint64_t options) {
    auto* cell = items::XBagItem2::create(100, 120);
    cell->setGoodsData(goods, options, true);
    cell->setTarget([this](items::XBagItem2* touched) {
        onListItemSelected(touched);
        return true;
    });
    _list->addItem(cell);
}

// Must run after the cells are added, because it judges by the list's size. The two fills pass
// different pictures, so the texture is set again whenever the list is empty.
void XRoleEquipPage::showEmpty(const std::string& picture) {
    if (_list->size() > 0) return _empty->setVisible(false);
    _empty->setTexture(picture);
    _empty->setVisible(true);
}

void XRoleEquipPage::SetAllBagItem() {
    // Read before reset empties the list and put back after the refill, so that a redraw does not
    // make the list jump. The first fill has no earlier position to keep.
    const auto position = _list->getContainerPos();
    _list->reset();
    const auto& role = attr();
    const auto list = allSlotsList(role.m_equips, role.m_cur_equip_group_id,
                                   items::XBagCache::Instance()->GetBagEquipItems(0, items::kSortNone), bagGoods);
    for (const auto& goods : list.worn) addCell(goods, kWornOptions);
    for (const auto& goods : list.others) addCell(goods, kListOptions);
    if (_firstFill) {
        _firstFill = false;
    } else {
        _list->setContainerPos(position);
    }
    showEmpty("data/bag/nogood.png");
}

void XRoleEquipPage::SetBagItem(int slot) {
    _list->reset();
    // Remembered for refill, which repeats the same choice. The scroll position is not restored
    // here, since the list may now hold quite different goods.
    _slotFilter = slot;
    const auto& role = attr();
    // slotList keeps the order it is given, so the bag is asked for its goods sorted; allSlotsList
    // sorts for itself and takes them unsorted.
    const auto shown = slotList(role.m_equips, role.m_cur_equip_group_id, slot, role.m_category,
                                items::XBagCache::Instance()->GetBagEquipItems(0, items::kSortDescending), bagGoods);
    for (const auto& goods : shown) addCell(goods, kDollOptions);
    showEmpty("data/role/no_goods.png");
}

void XRoleEquipPage::onListItemSelected(items::XBagItem2* cell) {
    _selected = cell->goods();
    const auto& role = attr();
    // With goods 10 of type 1 and 20 of type 5 worn, choosing 10 does nothing, 30 of type 5 opens
    // the comparison with 20, and 30 of type 2 goes on to useItem.
    for (const auto& worn : groupGoods(role.m_equips, role.m_cur_equip_group_id, bagGoods)) {
        if (worn.m_id == _selected.m_id) return;
        if (worn.m_type != _selected.m_type) continue;
        // Side by side: the chosen goods with its wear button, the worn one to compare with.
        auto* chosen = items::XEquipDetails::create();
        chosen->setData(_selected, items::kFormRoleEquipPage);
        chosen->push();
        auto* current = items::XEquipDetails::create();
        current->setData(worn, items::kFormComparison);
        current->show();
        return;
    }
    items::XBagCache::Instance()->useItem(_selected);
}

void XRoleEquipPage::refill() {
    const auto& role = attr();
    for (const auto& entry : role.m_equips) {
        // Entries of every group are searched, not just the worn one. On a match the kept goods is
        // read again from the bag, as its data may have changed; otherwise the old copy stays.
        if (entry.m_goods_id == _selected.m_id) {
            _selected = bagGoods(_selected.m_id);
            break;
        }
    }
    // Slots start at 1, so a lower filter means that no single slot was chosen.
    if (_slotFilter < 1) return SetAllBagItem();
    SetBagItem(_slotFilter);
}

}  // namespace character

namespace nav {

void openRoleScreen() {
    if (auto* role = character::XRoleLayer::create()) role->push();
}

}  // namespace nav
