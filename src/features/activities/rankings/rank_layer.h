#pragma once

#include <optional>

#include "data/title_cheats_tables.h"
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
    kRankWeaponFirst = 6,
    kRankWeaponLast = 12,
    kRankGold = 19,
    kRankSilver = 20,
};

/// The equipment type of a weapon-list sub-tab (6..12), 0 for another value.
int rankEquipType(int page);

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
    void onListItemSelectedPage(int page);

    CCXList* list() const { return _list; }
    XLayer* page() const { return _page; }
    XTabHost* tabs() const { return _tabs; }

private:
    void fill(std::initializer_list<int> pages);
    void openPage(int page, const std::optional<data::XCheatData>& group);

    XTabHost* _tabs = nullptr;
    CCXList* _list = nullptr;
    XLayer* _page = nullptr;
    std::vector<data::XCheatData> _groups;
};

}  // namespace activities
