/*
 * Works out which suits a role's worn equipment belongs to and shows them as a list of rows. Each
 * setData overload collects worn goods and a career, one from the own role's cache and the other
 * from a received player record, and hands them to fill. That clears the list, has findSuits split
 * the suit ids into complete and partial, and adds one row per id. Rows look their suit and its
 * members up again in the data tables, so only ids travel between the steps.
 */
#include "features/character/role/equip_group.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role/role_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "game/navigation.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_other_role_info.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace character {

namespace {

constexpr TextId kTitle{11000450};
constexpr TextId kBonusLine{11000046};
// The list's cells, the row's frame and the wrapping of the bonus text all use this size, so a
// change here moves them together.
constexpr engine::Size kRowSize{381, 145};
constexpr engine::Rect kListArea{18, 20, 380, 450};
constexpr float kMemberStep = 64;
constexpr float kMemberScale = 0.6f;
const engine::Color3B kOrange{255, 165, 0};

// An entry of 0 admits every career, while an empty category list admits none.
bool careerFits(const data::XItemData& item, int career) {
    return std::any_of(item.category.begin(), item.category.end(),
                       [career](int entry) { return entry == career || entry == 0; });
}

// Several worn pieces can lead to the same suit. Looking in both lists keeps it from being listed
// twice.
bool listed(const XSuitLists& lists, int suitId) {
    const auto has = [suitId](const std::vector<int>& ids) {
        return std::find(ids.begin(), ids.end(), suitId) != ids.end();
    };
    return has(lists.complete) || has(lists.partial);
}

// Compares type ids, so it finds pieces of the same kind whatever their own goods ids are.
int wornOfType(const std::vector<proto::p_goods>& worn, int typeId) {
    return static_cast<int>(
        std::count_if(worn.begin(), worn.end(), [typeId](const proto::p_goods& g) { return g.m_type_id == typeId; }));
}

}  // namespace

XSuitLists findSuits(const std::vector<proto::p_goods>& worn, int career) {
    XSuitLists lists;
    const auto* items = data::XItemXml::Instance();
    for (const auto& goods : worn) {
        const auto* item = items->getData(goods.m_type_id);
        // A worn piece without an item record leads to no suits, but the remaining pieces are
        // still examined.
        if (item == nullptr) continue;
        for (const int suitId : item->suit) {
            const auto* suit = data::XSuitXml::Instance()->GetSuitData(suitId);
            if (suit == nullptr || listed(lists, suitId)) continue;
            int count = 0;
            for (const int member : suit->type_id) {
                const auto* memberItem = items->getData(member);
                // Stopping early does not shorten the suit: the count is still measured against
                // all members below. If the third of four members does not fit the career, one
                // piece each of the first two gives 2 of 4, a partial suit.
                if (memberItem == nullptr || !careerFits(*memberItem, career)) break;
                count += wornOfType(worn, member);
            }
            // Zero is possible even though a worn piece led to this suit, because the count may
            // have stopped before reaching that piece's member.
            if (count == 0) continue;
            // With four members, one worn piece of each gives 4 and a complete suit, while 2 gives
            // a partial one. The reference picks the list that the id is added to.
            auto& target = count == static_cast<int>(suit->type_id.size()) ? lists.complete : lists.partial;
            target.push_back(suitId);
        }
    }
    return lists;
}

XRoleEquipGroup* XRoleEquipGroup::create() {
    return createScreen<XRoleEquipGroup>();
}

bool XRoleEquipGroup::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screenhalf.png", {366, 486});
    addLabel(kTitle, centre(200, 513), {.size = 30, .anchor = {0.5f, 0.5f}});
    _list = addList(kListArea, kRowSize, 1, {0, 15});
    _list->setScrollBarVisible(false);
    return true;
}

void XRoleEquipGroup::setData() {
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    // The own role's equips hold goods ids that are resolved through the bag cache, and the
    // current group's id is passed along to select among them.
    const auto worn = groupGoods(attr.m_equips, attr.m_cur_equip_group_id,
                                 [](int id) { return items::XBagCache::Instance()->GetBagGoodInfo(id); });
    fill(worn, attr.m_category);
}

void XRoleEquipGroup::setData(const proto::p_other_role_info& info) {
    std::vector<proto::p_goods> worn;
    // Equip entries carry only goods ids, so each is matched with its record in m_goods. An entry
    // without a matching record adds nothing.
    for (const auto& entry : info.m_equips) {
        for (const auto& goods : info.m_goods) {
            if (goods.m_id == entry.m_goods_id) worn.push_back(goods);
        }
    }
    fill(worn, info.m_category);
}

void XRoleEquipGroup::fill(const std::vector<proto::p_goods>& worn, int career) {
    // Clearing first lets setData be called again without doubling the rows.
    _list->reset();
    const auto lists = findSuits(worn, career);
    // The pairs point into the local lists, which outlive the loop. Complete suits come first, and
    // the flag restarts for each group, so each group's heading picture goes on its first row and
    // an empty group has none.
    for (const auto& [ids, complete] : {std::pair{&lists.complete, true}, std::pair{&lists.partial, false}}) {
        bool first = true;
        for (const int suitId : *ids) {
            auto* row = XRoleEquipGroupItem::create();
            row->SetSuitItem(worn, suitId, complete, first);
            _list->addItem(row);
            first = false;
        }
    }
}

XRoleEquipGroupItem* XRoleEquipGroupItem::create() {
    return createScreen<XRoleEquipGroupItem>();
}

bool XRoleEquipGroupItem::init() {
    XLayer::init();
    // The row's frame spans the list's width, which is narrower than the picture.
    auto* frame = addPicture("data/bag/item_group2.png", {0, 0});
    // The width is the divisor, so a picture without one keeps its own scale.
    if (frame->getContentSize().width > 0) frame->setScaleX(kRowSize.width / frame->getContentSize().width);
    setContentSize(kRowSize);
    return true;
}

void XRoleEquipGroupItem::SetSuitItem(const std::vector<proto::p_goods>& worn, int suitId, bool complete, bool first) {
    const auto* suit = data::XSuitXml::Instance()->GetSuitData(suitId);
    if (suit == nullptr) return;
    if (first) addPicture(complete ? "data/role/opened.png" : "data/role/unopen.png", centre(190, 128), 4);
    for (std::size_t i = 0; i < suit->type_id.size(); ++i) {
        const int member = suit->type_id[i];
        const auto* item = data::XItemXml::Instance()->getData(member);
        // The cell gets a stand-alone record with only the type and the table's quality filled in,
        // not the role's actual piece. That way members that are not worn can be shown as well;
        // one without an item record gets quality 0.
        proto::p_goods goods;
        goods.m_type_id = member;
        goods.m_quality = item ? item->quality : 0;
        const bool isWorn = wornOfType(worn, member) > 0;
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(goods, 0, isWorn);
        // Members sit side by side from the left: the first at x 8, the second at 72, the fifth at
        // 264.
        cell->setPosition({8 + kMemberStep * static_cast<float>(i), 35});
        cell->setScale(kMemberScale);
        cell->SetItemMc(!isWorn);
        if (!isWorn) cell->SetSpriteBlack();
        addChild(cell, 2);
    }
    auto* name = addLabel(suit->suitName, {10, 6}, {.size = 24, .color = kOrange});
    // The bonus follows the name and wraps within the row.
    const float bonusX = 10 + name->getContentSize().width + 12;
    const auto grade = data::XGameConfigXml::Instance()->suitDescByRatio(suit->ratio);
    // The box takes what the name leaves over: a name 100 wide puts the bonus at x 122 and gives
    // it 381 - 122 - 6 = 253 to wrap in.
    addLabel(formatText(kBonusLine, grade, suit->type_desc), {bonusX, 4},
             {.size = 14, .color = engine::Color3B::YELLOW, .box = {kRowSize.width - bonusX - 6, 34}});
}

}  // namespace character

namespace nav {

void openRoleEquipGroup() {
    // The role screen is opened first so that the suit panel is shown after it. It stays open even
    // when the panel cannot be created.
    openRoleScreen();
    if (auto* suits = character::XRoleEquipGroup::create()) {
        suits->setData();
        suits->show();
    }
}

}  // namespace nav
