#pragma once

#include <array>
#include <string>
#include <vector>

#include "features/items/item_host.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"

namespace proto {
class m_login_role_toc;
class m_bag_update_toc;
class m_bag_expand_toc;
class m_item_expand_bag_toc;
class m_shop_buy_toc;
class m_goods_divide_toc;
}  // namespace proto

enum class XMoneyKind;

// The client's inventory: every goods it knows (in the bag and worn), which of them lie in bag cells, the bag's
// size, the four amounts of money and the item cool-downs. Filled at role login, kept up to date by the goods, bag
// and money messages, asked by the screens for goods lists and counts; it also turns goods changes into the
// player's feedback and carries out the use of a goods and the drinking of a potion. Main thread only.

namespace items {

/// How a goods query sorts: 1 ascending, 2 descending, anything else keeps the cache's order.
enum SortEquip : int { kSortNone = 0, kSortAscending = 1, kSortDescending = 2 };

/// Quality, sub-quality, item-table sort value and level, each ascending.
bool SortBag1(const proto::p_goods& a, const proto::p_goods& b);
/// The same keys, each descending.
bool SortBag2(const proto::p_goods& a, const proto::p_goods& b);
/// The item-table sort value, ascending and descending. A goods without a record sorts as 0.
bool SortBag3(const proto::p_goods& a, const proto::p_goods& b);
bool SortBag4(const proto::p_goods& a, const proto::p_goods& b);
void sortGoods(std::vector<proto::p_goods>& goods, SortEquip mode);

/// The three base statistics of an equipment (slot 0 attack, 1 defence, 2 HP) with their names' text ids.
struct EquipBaseStats {
    std::array<int, 3> types{};
    std::array<int, 3> values{};
    std::array<int, 3> nameTexts{};
};

class XBagCache {
public:
    static XBagCache* Instance();

    /// While false, goods gains and bound-silver changes show no toast (screens with feedback of their own).
    static bool _showNewItemTips;

    // Filling and updating.
    void SetBagData(const proto::m_login_role_toc& reply);
    void UpdateBagData(std::vector<proto::p_goods>& changed, std::vector<int> deleted);
    void UpdateBagGoods(const proto::m_bag_update_toc& message);
    void UpdateMaxBagCount(const proto::m_bag_expand_toc& message);
    void ResetBagGridNumber(const proto::m_item_expand_bag_toc& message);
    void SetShopBuyGoodDatas(const proto::m_shop_buy_toc& reply);
    void SetBagDivideDatas(const proto::m_goods_divide_toc& reply);
    void setGold(int total);
    void setGoldBind(int total);
    void SetSilver(int total);
    void SetSilverBind(int total);
    /// Sets the given money to `total` through its setter above; the own role's attribute changes store theirs here.
    void storeMoney(XMoneyKind kind, int total);
    void AddGold(int delta);
    void AddGoldBind(int delta);
    void AddSilver(int delta);
    void AddSilverBind(int delta);

    // Queries.
    proto::p_goods GetBagGoodInfo(int id) const;
    proto::p_goods GetBagGoodInfoByTypeId(int typeId) const;
    int GetBagGoodNumByTypeId(int typeId) const;
    int GetGoodsAmountByTypeId(int typeId) const;
    int GetGoodsAmountByType(int type) const;
    std::vector<proto::p_goods> GetBagItemByTypeId(int typeId, SortEquip sort) const;
    std::vector<proto::p_goods> GetBagItem(int typeId, int quality, int subQuality, SortEquip sort) const;
    std::vector<proto::p_goods> GetBagItem(int typeId, int quality, int subQuality, int minLevel, SortEquip sort) const;
    std::vector<proto::p_goods> GetBagItemOfType(int type, SortEquip sort) const;
    std::vector<proto::p_goods> GetBagEquipItems(int minQuality, SortEquip sort) const;
    std::vector<proto::p_goods> GetBagGeneralItems(bool withoutFragmentsAndNeedles) const;
    /// Bag cells in use: those not holding a fragment, plus every distinct worn goods.
    int GetBagUseAmount() const;
    bool isFull() const { return GetBagUseAmount() >= _maxCells; }
    bool IsWeared(int id) const;
    bool IsInGroups(int id) const;
    int GetGoodsGroupId(int id) const;
    static int GetEquipsWeight(const std::vector<proto::p_goods>& goods);
    static int qualityColor(int quality);
    float GetCoolTimePerByEffectType(int effectType) const;
    float GetCoolTimePerByTypeid(int /*typeId*/) const { return 0.0f; }

    // Equipment statistics and combat power.
    static int GetEquipBaseAttrType(const proto::p_goods& goods);
    static void GetEquipBaseAttr(const proto::p_goods& goods, EquipBaseStats& out);
    static void GetEquipYangChengAttr(const proto::p_goods& goods, std::array<int, 3>& values,
                                      const std::array<int, 3>& types);
    static void GetEquipGetUpAttr(const proto::p_goods& goods, int level, std::array<int, 3>& out);
    static int GetEquipGetUpExAttr(const proto::p_goods& goods, int level, int attrType);
    static int GetEquipXilianAttr(const proto::p_goods& goods, int attrType);
    static int GetEquipZhandouli(const proto::p_goods& goods);
    /// The name's text id, 0 for a code that equipment doesn't carry.
    static int GetAttrItemByType(int attrType);
    /// The stat line with its value; id 0 for a code that equipment doesn't carry.
    static ItemText GetAttrItemByTypeValue(int attrType, int value);

    // Actions.
    void useItem(const proto::p_goods& goods);
    void useHp(int typeId, bool automatic);
    void updateItemCoolCD(float seconds);
    void update(float seconds);

    // State.
    const std::vector<proto::p_goods>& goods() const { return _goods; }
    const std::vector<int>& bagCells() const { return _bagCells; }
    /// Moves these goods ids to the end of the bag cells, in this order (a local sort; nothing is sent).
    void moveCellsToEnd(const std::vector<int>& ids);
    int maxCells() const { return _maxCells; }
    int cellsAtLogin() const { return _cellsAtLogin; }
    int gold() const { return _gold; }
    int goldBind() const { return _goldBind; }
    int silver() const { return _silver; }
    int silverBind() const { return _silverBind; }
    int coolRemaining(int effectType) const;
    /// Empties the cache (a new login, tests).
    void clear();

private:
    const proto::p_goods* find(int id) const;
    proto::p_goods* find(int id);
    void suggestWear(const proto::p_goods& gained, const std::vector<proto::p_goods>& changed);
    void takeMaidCard(const proto::p_goods& card);
    bool hpCoolingDown() const;
    void startHpCoolDown(int milliseconds);

    std::array<int, 5> _coolRemaining{};
    std::array<int, 5> _coolFull{};
    std::vector<proto::p_goods> _goods;
    std::vector<int> _bagCells;
    int _maxCells = 0;
    int _cellsAtLogin = 0;
    int _gold = 0;
    int _goldBind = 0;
    int _silver = 0;
    int _silverBind = 0;
    double _lastDungeonPotionToast = -1e9;
};

}  // namespace items
