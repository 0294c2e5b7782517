#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_type_info.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "ui/layer.h"

// The weapon list of the ranking screen: per equipment type, every piece of the ranked equipment list that the own
// school may use, in every quality and sub-quality it reaches. Pieces entered in the server's register are drawn in
// colour, the others grey; a tap opens the piece's detail popup.

namespace activities {

/// The equipment types of the weapon list's sub-tabs, as the item table's "type" gives them.
enum XRankEquipType : int {
    kRankEquipWeapon = 1,
    kRankEquipArmour = 2,
    kRankEquipGreaves = 3,
    kRankEquipBoots = 4,
    kRankEquipRing = 5,
    kRankEquipBracer = 6,
    kRankEquipBelt = 7,
};

/// One cell of the list: an item type in a quality and sub-quality.
struct WeaponCell {
    int typeId = 0, quality = 0, subQuality = 0;
    bool operator==(const WeaponCell&) const = default;
};
/// The cells of an equipment type for a school, in list order.
std::vector<WeaponCell> weaponCells(XRankEquipType equipType, int school);

class XRankLayerBingQiPage : public XLayer {
public:
    static XRankLayerBingQiPage* create();
    XRankLayerBingQiPage();
    bool init() override;

    void setChild(XRankEquipType equipType);
    void send_weapon_bags_info();
    void recv_weapon_bags_info(const proto::m_weapon_bags_info_toc& reply);
    void SetBagItem(XRankEquipType equipType);
    void onListItemSelected(int index);

    CCXList* list() const { return _list; }
    const std::vector<WeaponCell>& cells() const { return _cells; }
    /// Whether the cell at the index is in the register.
    bool registered(int index) const;

    static std::vector<proto::p_type_info> weaponsList;

private:
    XRankEquipType _type = kRankEquipWeapon;
    CCXList* _list = nullptr;
    std::vector<WeaponCell> _cells;
};

}  // namespace activities
