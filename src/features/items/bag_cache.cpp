/*
 * Holds the player's goods, the order of the bag's cells and four money totals, and tells changes
 * through toasts, chat lines and prompts sent to itemsHost(). Login data fills the state; after
 * that the goods and the cell order are updated by separate messages, so a cell's id may have no
 * goods, and walks over the cells test for that. Using an item sends a request and leaves the
 * amounts alone until an update brings new ones. The potion cool-down is the exception: it starts
 * at once on this side and is counted down by update().
 */
#include "features/items/bag_cache.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_set>
#include <utility>

#include "data/item_table.h"
#include "data/maid_tables.h"
#include "features/character/role_cache.h"
#include "features/items/item_types.h"
#include "foundation/saturating.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_load_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"

namespace items {

namespace {

// Toasts and chat lines of goods and money.
constexpr int kTextGained = 11000216;
/// The most cells a bag's order holds: a bag has a few hundred; ids past that from the server are dropped.
constexpr std::size_t kMostBagCells = 1000;
constexpr int kTextFragmentGained = 11000348;
constexpr int kChatGained = 11000660;
constexpr int kChatLost = 11000661;
constexpr int kChatFragmentGained = 11000662;
constexpr int kChatFragmentLost = 11000663;
constexpr int kTextSilverGained = 11001000;
constexpr int kTextSilverLost = 11001001;
constexpr int kTextGoldGained = 11001002;
constexpr int kTextGoldLost = 11001003;
constexpr int kNameBoundGold = 11001010;
constexpr int kNameGold = 11001011;
constexpr int kNameBoundSilver = 11001012;
constexpr int kNameSilver = 11001013;
// Refusals of item use.
constexpr int kTextLevelTooLow = 11001192;
constexpr int kTextNotInBag = 13000021;
constexpr int kTextWearUnbound = 13000022;
constexpr int kTextTooHeavy = 13000023;
constexpr int kTextNoPotionHere = 13000024;
constexpr int kTextPotionCooling = 13000025;
constexpr int kTextHpFull = 12000045;

// The cool-downs are kept by effect type, in this order.
constexpr std::array<int, 5> kCoolEffectTypes{1, 2, 30, 4, 6};
// A position in the list above, not an effect type: entry 0 belongs to effect type 1.
constexpr int kHpCoolDown = 0;

// Potions with a cool-down up to these lengths may not be drunk in a dungeon. Using one from the bag and drinking
// through the HP button draw the line at different lengths, and the server relies on neither.
constexpr int kBagPotionDungeonLimitMs = 8999;
// A potion with a cool-down of 10000 shows the difference: it may be drunk from the bag in a
// dungeon, as 10000 is above 8999, but not through the HP button, as it is below this limit.
constexpr int kQuickPotionDungeonLimitMs = 11999;
// Seconds that must pass between two dungeon refusals shown by useHp, for a drink asked for by
// hand and for an automatic one.
constexpr double kPotionToastGapManual = 1.0;
constexpr double kPotionToastGapAutomatic = 30.0;

// Null for a type id the table does not know, so the result has to be tested.
const data::XItemData* itemOf(int typeId) {
    return data::XItemXml::Instance()->getData(typeId);
}

// Goods unknown to the table sort with the value 0.
int sortValue(const proto::p_goods& goods) {
    const auto* item = itemOf(goods.m_type_id);
    return item ? item->sort : 0;
}

bool isFragment(const proto::p_goods& goods) {
    return goods.m_type == kFragment;
}

// The change is worked out wide: totals and deltas come from the server and may lie anywhere in the int range.
ItemText moneyText(int gainText, int lossText, int currency, std::int64_t delta, bool silver) {
    // The sign only picks the sentence; the amount is given without it. A delta of -50 yields the
    // loss text with 50.
    ItemText text{delta > 0 ? gainText : lossText, {}};
    if (silver) {
        text.args.emplace_back(itemsHost().formatSilver(std::llabs(delta)));
    } else {
        text.args.emplace_back(std::int64_t{std::llabs(delta)});
    }
    text.args.emplace_back(TextRef{currency});
    return text;
}

/// Takes the ids out of the cell order, however many the server names (in time of the two lengths, not their
/// product), then appends the new ones; past the most cells a bag has, the oldest go.
void reorderCells(std::vector<int>& cells, const std::vector<int>& removed, const std::vector<int>& added) {
    // Removal comes before adding, so an id named in both lists moves to the end instead of
    // vanishing. moveCellsToEnd is built on this.
    if (!removed.empty()) {
        const std::unordered_set<int> gone(removed.begin(), removed.end());
        std::erase_if(cells, [&](int id) { return gone.count(id) != 0; });
    }
    // Of an overlong list only the last 1000 ids are copied, as the earlier ones would be cut off
    // below anyway.
    const std::size_t taken = std::min(added.size(), kMostBagCells);
    cells.insert(cells.end(), added.end() - static_cast<std::ptrdiff_t>(taken), added.end());
    // With 990 cells and 20 new ids the order grows to 1010, and the first 10 are dropped.
    if (cells.size() > kMostBagCells) cells.erase(cells.begin(), cells.end() - kMostBagCells);
}

}  // namespace

// Static, so clear() does not reset it. It silences the toasts of UpdateBagData and SetSilverBind;
// chat lines are sent either way.
bool XBagCache::_showNewItemTips = true;

// Compares quality first, then sub-quality, the table's sort value and the level, each deciding
// only when those before it are equal: quality 2 at level 90 comes before quality 3 at level 1.
// Goods equal in all four compare false both ways, which std::sort requires.
bool SortBag1(const proto::p_goods& a, const proto::p_goods& b) {
    if (a.m_quality != b.m_quality) return a.m_quality < b.m_quality;
    if (a.m_sub_quality != b.m_sub_quality) return a.m_sub_quality < b.m_sub_quality;
    const int sa = sortValue(a), sb = sortValue(b);
    if (sa != sb) return sa < sb;
    return a.m_level < b.m_level;
}

// The same keys from high to low. The comparisons must stay strict: with >= two equal goods would
// each come before the other, and std::sort's behaviour would be undefined.
bool SortBag2(const proto::p_goods& a, const proto::p_goods& b) {
    if (a.m_quality != b.m_quality) return a.m_quality > b.m_quality;
    if (a.m_sub_quality != b.m_sub_quality) return a.m_sub_quality > b.m_sub_quality;
    const int sa = sortValue(a), sb = sortValue(b);
    if (sa != sb) return sa > sb;
    return a.m_level > b.m_level;
}

bool SortBag3(const proto::p_goods& a, const proto::p_goods& b) {
    return sortValue(a) < sortValue(b);
}

bool SortBag4(const proto::p_goods& a, const proto::p_goods& b) {
    return sortValue(a) > sortValue(b);
}

// Any other mode leaves the order as it is. std::sort is not stable, so goods equal in all keys
// may change places.
void sortGoods(std::vector<proto::p_goods>& goods, SortEquip mode) {
    if (mode == kSortAscending) std::sort(goods.begin(), goods.end(), SortBag1);
    if (mode == kSortDescending) std::sort(goods.begin(), goods.end(), SortBag2);
}

// Created at the first call and kept until the program ends. clear() assigns into the same object,
// so pointers to the cache stay valid.
XBagCache* XBagCache::Instance() {
    static XBagCache cache;
    return &cache;
}

void XBagCache::clear() {
    *this = XBagCache{};
}

// The pointer leads into _goods and holds only until goods are added or erased.
const proto::p_goods* XBagCache::find(int id) const {
    const auto found = std::find_if(_goods.begin(), _goods.end(), [id](const auto& g) { return g.m_id == id; });
    return found == _goods.end() ? nullptr : &*found;
}

proto::p_goods* XBagCache::find(int id) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is allowed because the cache is not const here.
    return const_cast<proto::p_goods*>(std::as_const(*this).find(id));
}

// ---- Filling and updating ----

void XBagCache::SetBagData(const proto::m_login_role_toc& reply) {
    _goods = reply.m_goods;
    _bagCells.clear();
    // Goes through reorderCells instead of a plain copy so that the cell limit holds from login
    // on. The count at login is taken after that cut.
    reorderCells(_bagCells, {}, reply.m_bag_info.m_grid_goods);
    _maxCells = reply.m_bag_info.m_max_grid;
    _cellsAtLogin = static_cast<int>(_bagCells.size());
    const auto& attr = reply.m_role.m_attr;
    // Written straight to the fields: the set methods would toast each starting total as a gain or
    // loss.
    _gold = attr.m_gold;
    _goldBind = attr.m_gold_bind;
    _silver = attr.m_silver;
    _silverBind = attr.m_silver_bind;
}

void XBagCache::UpdateBagData(std::vector<proto::p_goods>& changed, std::vector<int> deleted) {
    // No more goods change at once than a bag has cells: a longer list is cut before each is looked up, toasted and
    // told in the chat (and the screens that hear the message see the same cut).
    if (changed.size() > kMostBagCells) changed.resize(kMostBagCells);
    auto& host = itemsHost();
    // What the bag screen is told was gained. A stack that grew is entered as a copy carrying only
    // the difference, so 5 becoming 8 is listed as 3.
    std::vector<proto::p_goods> gained;
    for (const auto& g : changed) {
        const bool fragment = isFragment(g);
        const int colour = qualityColor(g.m_quality);
        if (auto* cached = find(g.m_id)) {
            // The difference to the cached amount is taken in 64 bits, since two amounts far apart
            // in the int range would overflow an int. It must be read before the cached goods are
            // overwritten below.
            const std::int64_t d = std::int64_t{g.m_amount} - cached->m_amount;
            if (_showNewItemTips && d > 0) {
                host.toast({fragment ? kTextFragmentGained : kTextGained, {g.m_display_name, std::int64_t{d}}});
            }
            // For an id already held, only general goods join the list; goods with a new id join
            // it whatever their type.
            if (isGoods(g.m_type) && d > 0) {
                gained.push_back(g);
                gained.back().m_amount = sat::toInt(d);
            }
            if (d > 0) {
                host.systemChat({fragment ? kChatFragmentGained : kChatGained,
                                 {std::int64_t{colour}, g.m_display_name, std::int64_t{d}}});
            } else if (d < 0) {
                host.systemChat({fragment ? kChatFragmentLost : kChatLost,
                                 {std::int64_t{colour}, g.m_display_name, std::int64_t{-d}}});
            }
            *cached = g;
            // Wear prompts and companion cards concern only ids new to the bag, so a changed stack
            // is finished here.
            continue;
        }
        _goods.push_back(g);
        gained.push_back(g);
        host.systemChat({fragment ? kChatFragmentGained : kChatGained,
                         {std::int64_t{colour}, g.m_display_name, std::int64_t{g.m_amount}}});
        if (_showNewItemTips) {
            host.toast({fragment ? kTextFragmentGained : kTextGained, {g.m_display_name, std::int64_t{g.m_amount}}});
        }
        if (isEquipment(g.m_type)) suggestWear(g, changed);
        if (isGoods(g.m_type)) takeMaidCard(g);
    }
    if (host.bagScreenOpen()) host.showGoodsGain(gained);
    // Deletions follow the changes, so an id named in both lists ends up removed. Unknown ids are
    // ignored, and no chat line tells of a deletion.
    for (const int id : deleted) {
        const auto found = std::find_if(_goods.begin(), _goods.end(), [id](const auto& g) { return g.m_id == id; });
        if (found != _goods.end()) _goods.erase(found);
    }
    // Called after the goods list is complete, so that the potion button and the listeners of the
    // event see the final state. The money event is thus sent for goods changes too.
    host.refreshShortcutPotion();
    host.broadcast(kMoneyChangeEvent);
}

// Prompts the player to wear a new piece if no other piece of its type, in the bag or in the same
// message, has at least its power. An equally strong rival is enough to stop the prompt.
void XBagCache::suggestWear(const proto::p_goods& gained, const std::vector<proto::p_goods>& changed) {
    const auto* item = itemOf(gained.m_type_id);
    if (!item) return;
    auto& host = itemsHost();
    const int power = GetEquipZhandouli(gained);
    const auto atLeastAsStrong = [&](const std::vector<proto::p_goods>& list) {
        return std::any_of(list.begin(), list.end(), [&](const proto::p_goods& other) {
            return other.m_id != gained.m_id && other.m_type == gained.m_type && GetEquipZhandouli(other) >= power;
        });
    };
    for (const int category : item->category) {
        // Category 0 fits every role; any other has to be the own one.
        if (category != 0 && category != host.roleCategory()) continue;
        // The message is searched as well because goods further down in it have not reached _goods
        // yet.
        if (atLeastAsStrong(_goods) || atLeastAsStrong(changed)) continue;
        const auto equips = host.equips();
        const int group = host.currentEquipGroup();
        const bool slotWorn = std::any_of(equips.begin(), equips.end(), [&](const proto::p_equip_info& e) {
            return e.m_group == group && e.m_type == gained.m_type;
        });
        // The second argument is true when the current equip group has nothing worn of this type.
        host.promptWear(gained, !slotWorn);
    }
}

// Shows the companion belonging to a card, matched by the card's type id, whether or not it is
// already owned; only the use at the end depends on ownership. Goods with another effect return at
// once.
void XBagCache::takeMaidCard(const proto::p_goods& card) {
    const auto* item = itemOf(card.m_type_id);
    if (!item || item->effect != kEffectMaidCard) return;
    auto& host = itemsHost();
    for (const auto& maid : data::XMaidXml::Instance()->getAllList()) {
        if (maid.getid == card.m_type_id) {
            host.showGetMaid(maid.quality, maid.img);
            break;
        }
    }
    // A card of a companion not yet owned is used at once.
    if (!host.ownsMaidOfCard(card.m_type_id)) useItem(card);
}

// Touches only the order of the cells; the goods themselves come through UpdateBagData.
void XBagCache::UpdateBagGoods(const proto::m_bag_update_toc& message) {
    reorderCells(_bagCells, message.m_remove_ids, message.m_add_ids);
}

void XBagCache::UpdateMaxBagCount(const proto::m_bag_expand_toc& message) {
    _maxCells = message.m_max_grid;
}

void XBagCache::ResetBagGridNumber(const proto::m_item_expand_bag_toc& /*message*/) {}

// A refused purchase shows its reason, if it has one. A successful one changes neither goods nor
// money here and only refreshes the companion's level-up dialog.
void XBagCache::SetShopBuyGoodDatas(const proto::m_shop_buy_toc& reply) {
    if (!reply.m_succ) {
        if (!reply.m_reason.empty()) itemsHost().toastText(reply.m_reason);
        return;
    }
    itemsHost().refreshMaidLevelUpConfirm();
}

void XBagCache::SetBagDivideDatas(const proto::m_goods_divide_toc& reply) {
    if (!reply.m_reason.empty()) itemsHost().messageBoxText(reply.m_reason);
}

// Takes the new total and works out the change itself, so the toast must be made before the old
// total is overwritten: 100 followed by 70 tells of a loss of 30. An unchanged total is not told.
void XBagCache::setGold(int total) {
    if (total == _gold) return;
    itemsHost().toast(moneyText(kTextGoldGained, kTextGoldLost, kNameGold, std::int64_t{total} - _gold, false));
    _gold = total;
}

void XBagCache::setGoldBind(int total) {
    if (total == _goldBind) return;
    itemsHost().toast(
        moneyText(kTextGoldGained, kTextGoldLost, kNameBoundGold, std::int64_t{total} - _goldBind, false));
    _goldBind = total;
}

void XBagCache::SetSilver(int total) {
    if (total == _silver) return;
    itemsHost().toast(moneyText(kTextSilverGained, kTextSilverLost, kNameSilver, std::int64_t{total} - _silver, true));
    _silver = total;
}

// Unlike the other three set methods it keeps quiet while new item tips are off, but the total is
// stored in both cases.
void XBagCache::SetSilverBind(int total) {
    if (total == _silverBind) return;
    if (_showNewItemTips) {
        itemsHost().toast(
            moneyText(kTextSilverGained, kTextSilverLost, kNameBoundSilver, std::int64_t{total} - _silverBind, true));
    }
    _silverBind = total;
}

// Goes through the set methods, so a total stored this way is also toasted. A kind outside the
// four changes nothing.
void XBagCache::storeMoney(XMoneyKind kind, int total) {
    switch (kind) {
        case XMoneyKind::Gold:
            return setGold(total);
        case XMoneyKind::GoldBind:
            return setGoldBind(total);
        case XMoneyKind::Silver:
            return SetSilver(total);
        case XMoneyKind::SilverBind:
            return SetSilverBind(total);
    }
}

// Takes a change where setGold takes a total. sat::add keeps the sum within the int range instead
// of overflowing.
void XBagCache::AddGold(int delta) {
    _gold = sat::add(_gold, delta);
    itemsHost().toast(moneyText(kTextGoldGained, kTextGoldLost, kNameGold, delta, false));
}

void XBagCache::AddGoldBind(int delta) {
    _goldBind = sat::add(_goldBind, delta);
    itemsHost().toast(moneyText(kTextGoldGained, kTextGoldLost, kNameBoundGold, delta, false));
}

void XBagCache::AddSilver(int delta) {
    _silver = sat::add(_silver, delta);
    itemsHost().toast(moneyText(kTextSilverGained, kTextSilverLost, kNameSilver, delta, true));
}

void XBagCache::AddSilverBind(int delta) {
    _silverBind = sat::add(_silverBind, delta);
    itemsHost().toast(moneyText(kTextSilverGained, kTextSilverLost, kNameBoundSilver, delta, true));
}

// ---- Queries ----

proto::p_goods XBagCache::GetBagGoodInfo(int id) const {
    // Ids of 0 and below, like ids not held, give a default-built record. The result is a copy, so
    // changing it does not change the bag.
    if (id <= 0) return {};
    const auto* goods = find(id);
    return goods ? *goods : proto::p_goods{};
}

proto::p_goods XBagCache::GetBagGoodInfoByTypeId(int typeId) const {
    // Searched from the back, so that among several stacks of one type the one nearest the end of
    // the list is returned.
    for (auto it = _goods.rbegin(); it != _goods.rend(); ++it) {
        if (it->m_id >= 1 && it->m_type_id == typeId) return *it;
    }
    return {};
}

// Counts only goods with an id above 0, whereas GetGoodsAmountByTypeId below counts every entry of
// the type.
int XBagCache::GetBagGoodNumByTypeId(int typeId) const {
    int sum = 0;
    for (const auto& g : _goods) {
        if (g.m_id > 0 && g.m_type_id == typeId) sum = sat::add(sum, g.m_amount);
    }
    return sum;
}

int XBagCache::GetGoodsAmountByTypeId(int typeId) const {
    int sum = 0;
    for (const auto& g : _goods) {
        if (g.m_type_id == typeId) sum = sat::add(sum, g.m_amount);
    }
    return sum;
}

// Sums over the general kind of goods, not the table's type id, and does not look at the ids.
int XBagCache::GetGoodsAmountByType(int type) const {
    int sum = 0;
    for (const auto& g : _goods) {
        if (g.m_type == type) sum = sat::add(sum, g.m_amount);
    }
    return sum;
}

std::vector<proto::p_goods> XBagCache::GetBagItemByTypeId(int typeId, SortEquip sort) const {
    std::vector<proto::p_goods> list;
    for (const auto& g : _goods) {
        if (g.m_id > 0 && g.m_type_id == typeId) list.push_back(g);
    }
    // Sorts the copied list, so the cache keeps its own order.
    sortGoods(list, sort);
    return list;
}

std::vector<proto::p_goods> XBagCache::GetBagItem(int typeId, int quality, int subQuality, SortEquip sort) const {
    std::vector<proto::p_goods> list;
    for (const auto& g : _goods) {
        if (g.m_id > 0 && g.m_type_id == typeId && g.m_quality == quality && g.m_sub_quality == subQuality) {
            list.push_back(g);
        }
    }
    sortGoods(list, sort);
    return list;
}

std::vector<proto::p_goods> XBagCache::GetBagItem(int typeId, int quality, int subQuality, int minLevel,
                                                  SortEquip sort) const {
    auto list = GetBagItem(typeId, quality, subQuality, sort);
    // Filtering after the sort keeps the order. The limit itself is included: with a minimum of
    // 40, level 40 stays and 39 goes.
    std::erase_if(list, [minLevel](const auto& g) { return g.m_level < minLevel; });
    return list;
}

std::vector<proto::p_goods> XBagCache::GetBagItemOfType(int type, SortEquip sort) const {
    std::vector<proto::p_goods> list;
    for (const auto& g : _goods) {
        if (g.m_id > 0 && g.m_type == type) list.push_back(g);
    }
    sortGoods(list, sort);
    return list;
}

// Walks the cells rather than _goods, so goods without a cell are left out. With a mode that does
// not sort, the result follows the cell order.
std::vector<proto::p_goods> XBagCache::GetBagEquipItems(int minQuality, SortEquip sort) const {
    std::vector<proto::p_goods> list;
    for (const int id : _bagCells) {
        if (id <= 0) continue;
        const auto* g = find(id);
        if (g && isEquipment(g->m_type) && g->m_quality >= minQuality) list.push_back(*g);
    }
    sortGoods(list, sort);
    return list;
}

// Returned in cell order, unsorted. The flag also leaves out fragments and needles, which
// otherwise count as general goods when isGoods accepts them.
std::vector<proto::p_goods> XBagCache::GetBagGeneralItems(bool withoutFragmentsAndNeedles) const {
    std::vector<proto::p_goods> list;
    for (const int id : _bagCells) {
        if (id <= 0) continue;
        const auto* g = find(id);
        if (!g || !isGoods(g->m_type)) continue;
        if (withoutFragmentsAndNeedles && (g->m_type == kFragment || g->m_type == kNeedle)) continue;
        list.push_back(*g);
    }
    return list;
}

int XBagCache::GetBagUseAmount() const {
    int used = 0;
    for (const int id : _bagCells) {
        const auto* g = find(id);
        // Only a known fragment is left uncounted; a cell whose goods are not held still counts as
        // used. Ten cells with two fragments make 8, and three worn pieces bring the result to 11.
        if (!g || !isFragment(*g)) ++used;
    }
    // Worn equipment keeps its cell: the server counts it against the bag.
    std::set<int> worn;
    // A set, so that a piece worn in several equip groups is counted once.
    for (const auto& e : itemsHost().equips()) worn.insert(e.m_goods_id);
    return used + static_cast<int>(worn.size());
}

// Looks only at the current equip group; IsInGroups answers for all of them.
bool XBagCache::IsWeared(int id) const {
    const auto equips = itemsHost().equips();
    const int group = itemsHost().currentEquipGroup();
    return std::any_of(equips.begin(), equips.end(),
                       [&](const auto& e) { return e.m_group == group && e.m_goods_id == id; });
}

bool XBagCache::IsInGroups(int id) const {
    return GetGoodsGroupId(id) != 0;
}

// Returns the first group that wears the goods. 0 means none, and IsInGroups relies on no group
// having that number.
int XBagCache::GetGoodsGroupId(int id) const {
    for (const auto& e : itemsHost().equips()) {
        if (e.m_goods_id == id) return e.m_group;
    }
    return 0;
}

int XBagCache::GetEquipsWeight(const std::vector<proto::p_goods>& goods) {
    int weight = 0;
    for (const auto& g : goods) weight = sat::add(weight, g.m_weight);
    return weight;
}

// Colours are packed as red, green and blue bytes. Qualities from 6 up share one colour, and
// anything below 2, negative values included, is white.
int XBagCache::qualityColor(int quality) {
    switch (quality) {
        case 2:
            return 0x00ff12;
        case 3:
            return 0x008aff;
        case 4:
            return 0xf716ff;
        case 5:
            return 0xff7200;
        default:
            return quality >= 6 ? 0xff0000 : 0xffffff;
    }
}

// The share of the cool-down still to run, in percent: 3000 left of 12000 gives 25. An effect type
// outside the list gives 0, and so does a cool-down never started, whose full length of 0 could
// not be divided by.
float XBagCache::GetCoolTimePerByEffectType(int effectType) const {
    const auto at = std::find(kCoolEffectTypes.begin(), kCoolEffectTypes.end(), effectType);
    if (at == kCoolEffectTypes.end()) return 0.0f;
    const auto index = static_cast<std::size_t>(at - kCoolEffectTypes.begin());
    if (_coolFull[index] <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(_coolRemaining[index]) / _coolFull[index] * 100.0);
}

int XBagCache::coolRemaining(int effectType) const {
    const auto at = std::find(kCoolEffectTypes.begin(), kCoolEffectTypes.end(), effectType);
    return at == kCoolEffectTypes.end() ? 0 : _coolRemaining[static_cast<std::size_t>(at - kCoolEffectTypes.begin())];
}

// Names the same ids as removed and as added: cells 1, 2, 3 with id 1 become 2, 3, 1. An id
// without a cell gets one at the end.
void XBagCache::moveCellsToEnd(const std::vector<int>& ids) {
    reorderCells(_bagCells, ids, ids);
}

// ---- Actions ----

bool XBagCache::hpCoolingDown() const {
    return _coolRemaining[kHpCoolDown] > 0;
}

// Both values are set together, so the percentage starts at 100 and falls from there.
void XBagCache::startHpCoolDown(int milliseconds) {
    _coolRemaining[kHpCoolDown] = milliseconds;
    _coolFull[kHpCoolDown] = milliseconds;
}

// Runs its local checks first and sends a request only when all of them pass. Equipment takes the
// upper branch and becomes a wear request; general goods become a use request, unless they are a
// loudspeaker, which opens its own screen.
void XBagCache::useItem(const proto::p_goods& goods) {
    auto& host = itemsHost();
    if (goods.m_type == kIgnoredGoods) return;
    if (isEquipment(goods.m_type)) {
        if (host.isRoleTooHeavy(goods, true)) return host.toast({kTextTooHeavy, {}});
        // A goods the bag no longer holds can't be worn: asking the server for it only earns a refusal.
        if (!find(goods.m_id)) return host.toast({kTextNotInBag, {}});
        proto::m_equip_load_tos wear;
        wear.m_group = host.currentEquipGroup();
        wear.m_type = goods.m_type;
        wear.m_goods_id = goods.m_id;
        // Unbound equipment becomes bound when worn: ask once, here, and nowhere else.
        if (!goods.m_bind) {
            // The request is captured by value because the answer comes after this method may have
            // returned. It keeps the equip group that was current when the question was asked.
            host.messageBox({kTextWearUnbound, {}}, [wear]() mutable { itemsHost().send(wear); });
            return;
        }
        host.send(wear);
        return;
    }
    if (!isGoods(goods.m_type)) return;
    // Goods missing from the table skip these checks and go straight to the request.
    if (const auto* item = itemOf(goods.m_type_id)) {
        if (host.roleLevel() < item->minLevel) return host.toast({kTextLevelTooLow, {}});
        if (item->type == kHpPotion) {
            // The same rule as the shortcut bar's potion button: nothing is drunk at full health.
            const auto& base = XRoleCache::Instance()->_role.m_base;
            // A maximum of 0 switches this check off, so a role without health figures is not
            // taken to be at full health.
            if (base.m_max_hp > 0 && base.m_hp >= base.m_max_hp) return host.toast({kTextHpFull, {}});
            if (item->cd <= kBagPotionDungeonLimitMs && host.inDungeon()) return host.toast({kTextNoPotionHere, {}});
            if (hpCoolingDown()) return host.toast({kTextPotionCooling, {}});
            // Started only after the last refusal, so a potion that was refused costs no waiting
            // time, and before the request is sent, so a quick second use is already held back.
            startHpCoolDown(item->cd);
        }
        if (item->type == kLoudspeaker) return host.openLoudspeaker(goods.m_id);
    }
    proto::m_item_use_tos use;
    use.m_goods_id = goods.m_id;
    use.m_use_count = 1;
    use.m_use_target = 0;
    host.send(use);
}

// Picks a stack by type id: the smallest bound one or, if there is none, the smallest unbound one.
// With bound stacks of 7 and 3 and an unbound one of 1, the bound 3 is used. Without a matching
// stack nothing happens.
void XBagCache::useHp(int typeId, bool automatic) {
    auto& host = itemsHost();
    const proto::p_goods* bound = nullptr;
    const proto::p_goods* unbound = nullptr;
    for (const auto& g : _goods) {
        if (g.m_type_id != typeId) continue;
        // Goods that have no cell in the bag are passed over.
        if (std::find(_bagCells.begin(), _bagCells.end(), g.m_id) == _bagCells.end()) continue;
        // A reference to one of the two pointers, so the assignment below updates bound or unbound
        // itself. Equal amounts keep the stack found first.
        auto*& best = g.m_bind ? bound : unbound;
        if (!best || g.m_amount < best->m_amount) best = &g;
    }
    const auto* stack = bound ? bound : unbound;
    if (!stack) return;
    const auto* item = itemOf(typeId);
    if (item && item->type == kHpPotion) {
        if (item->cd <= kQuickPotionDungeonLimitMs && host.inDungeon()) {
            const double now = host.nowSeconds();
            const double gap = automatic ? kPotionToastGapAutomatic : kPotionToastGapManual;
            // Both ways of drinking share one time stamp. After a toast at second 100, a drink by
            // hand may toast again from 101, an automatic one from 130. The drink is refused with
            // or without the toast.
            if (now - _lastDungeonPotionToast >= gap) {
                _lastDungeonPotionToast = now;
                host.toast({kTextNoPotionHere, {}});
            }
            return;
        }
        if (hpCoolingDown()) return host.toast({kTextPotionCooling, {}});
        startHpCoolDown(item->cd);
    }
    proto::m_item_use_tos use;
    use.m_goods_id = stack->m_id;
    use.m_use_count = 1;
    use.m_use_target = 0;
    host.send(use);
}

void XBagCache::updateItemCoolCD(float seconds) {
    for (auto& remaining : _coolRemaining) {
        if (remaining <= 0) continue;
        // The time passed is given in seconds and the cool-downs run in milliseconds: 5000 less
        // half a second leaves 4500. The lower limit of 0 keeps a long step from leaving a
        // negative rest.
        remaining = std::max(0, static_cast<int>(static_cast<float>(remaining) - seconds * 1000.0f));
    }
}

// The cool-downs run on while the bag screen is closed; only the screen's own update depends on it
// being open.
void XBagCache::update(float seconds) {
    updateItemCoolCD(seconds);
    if (itemsHost().bagScreenOpen()) itemsHost().bagScreenUpdate(seconds);
}

}  // namespace items
