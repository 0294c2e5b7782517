#pragma once

#include <optional>

#include "data/title_cheats_tables.h"
#include "features/activities/entry_cell.h"
#include "features/activities/rankings/weapon_list_page.h"
#include "ui/panel.h"

// The ranking screen: four top tabs (rankings, weapon list, wealth, secret manuals) each fill the column of
// sub-tabs on the left; choosing a sub-tab builds its page on the right. Closing the screen forgets every list
// it fetched, so the next opening asks afresh.

namespace activities {

/// The pages a sub-tab stands for.
enum XRankPage : int {
    kRankHeroPlayers = 1,
    kRankHeroWeapons = 2,
    kRankArena = 3,
    kRankCharm = 4,
    kRankCheats = 5,
    kRankWeapons = 6,
    kRankArmour = 7,
    kRankBelts = 8,
    kRankGreaves = 9,
    kRankBoots = 10,
    kRankBracers = 11,
    kRankRings = 12,
    kRankWeaponFirst = kRankWeapons,
    kRankWeaponLast = kRankRings,
    kRankGold = 19,
    kRankSilver = 20,
};

/// The equipment type of a weapon-list sub-tab (6..12); empty for another page.
std::optional<XRankEquipType> rankEquipType(XRankPage page);

/// One sub-tab of the column: the page it stands for, its title and, for a secret manual group, that group.
class XRankItem : public XEntryCell {
public:
    static XRankItem* create();

    /// Keeps the page and titles the sub-tab after it; a manual group and pages without a title keep the title.
    void setType(XRankPage page);
    XRankPage type() const { return _type; }

    /// The manual group of a sub-tab of value 5.
    std::optional<data::XCheatData> _cheats;

private:
    XRankPage _type = kRankHeroPlayers;
};

class XRankLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15090;

    static XRankLayer* create();
    XRankLayer();
    ~XRankLayer() override;
    bool init() override;

    bool onButtonRank();
    bool OnButtonClickBingQiPu();
    bool OnButtonClickMoney();
    bool OnButtonClickMiji();
    void onListItemSelected(engine::Node* item, int index);
    void onListItemSelectedPage(XRankPage page);

    CCXList* list() const { return _list; }
    /// The sub-tab at a row of the column, or null.
    XRankItem* item(int index) const;
    XLayer* page() const { return _page; }
    XTabHost* tabs() const { return _tabs; }

private:
    void fill(std::initializer_list<XRankPage> pages);
    void openPage(const XRankItem& item);

    XTabHost* _tabs = nullptr;
    CCXList* _list = nullptr;
    XLayer* _page = nullptr;
};

}  // namespace activities
