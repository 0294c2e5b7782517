#pragma once

#include <string>

#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

// The equipment boost panel: one equipment improved on three pages behind tabs (level up, quality up, wash). It
// forwards the chosen equipment to the page shown and keeps it as the boost selection, so that a newly shown page
// starts with it.

namespace items {

enum XEquipBoostPages : int { kBoostLevelUp = 1, kBoostQualityUp = 2, kBoostWash = 3 };

/// What every boost page does.
class CSetBagItemCallBack {
public:
    virtual ~CSetBagItemCallBack() = default;
    /// Shows this equipment as the chosen one.
    virtual void SetBagItem(const proto::p_goods& goods) = 0;
    /// Refreshes from the page's own state.
    virtual void UpdateUI() {}
};

/// The equipment the boost pages show, kept in the own-role cache; its id is 0 when none is chosen.
proto::p_goods& boostSelection();

class XEquipBoost : public XPanel {
public:
    static constexpr PanelTag kTag = 15020;

    static XEquipBoost* create();
    XEquipBoost();
    ~XEquipBoost() override;
    bool init() override;

    /// Focuses the page's tab without its callback and shows the page.
    void setPage(int page);
    void setChild(int page);
    void SetBagItem(const proto::p_goods& goods);
    void UpdateUI();

    int page() const { return _page; }
    engine::Node* currentPage() const { return _current; }

private:
    XTabHost* _tabs = nullptr;
    engine::Node* _current = nullptr;
    int _page = 0;
};

/// The experience icon that flies from a material to the chosen equipment, playing the animation as it goes.
void ExpFlyEffect(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, const std::string& animation, float scale);
/// The configured fly effect from each point to the target.
void expFlyFrom(engine::Node* parent, const std::vector<engine::Vec2>& from, engine::Vec2 to);

/// Opens the boost panel (on the level-up page when it isn't open) and hands it the equipment.
void openEquipBoost(const proto::p_goods& goods);

}  // namespace items
