#pragma once

#include <array>
#include <vector>

#include "features/companions/maid_cache.h"
#include "features/companions/maid_widgets.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/panel.h"

namespace items {
class XBagItem;
}
namespace proto {
class m_nvpu_info_toc;
class m_nvpu_load_toc;
}  // namespace proto

// The formation page of the maid hub: one formation grid with its five places, the suits the placed maids
// complete and the bonus the grid gives. Five grid buttons switch the grid; closed grids are grey and say what they
// need. Touching a place opens the maid chooser, or places the maid the detail panel sent here.

namespace companions {

class XMaidFightPage : public XLayer {
public:
    static constexpr int kPlaces = 5;
    static constexpr int kGrids = 5;
    static XMaidFightPage* create();
    XMaidFightPage();
    bool init() override;

    /// Switches to the grid of the button; null only refreshes.
    void onButtonClickGrid(XButton* button);
    void onBagItemSelect(items::XBagItem* cell);
    void openMaidSelect();
    void onButtonClickInfo(XButton* slot);
    void InfoBtnEnable();
    void onButtonHelp();
    void recv_m_nvpu_load_toc(const proto::m_nvpu_load_toc& reply);
    void recv_nvpu_info(const proto::m_nvpu_info_toc& reply);

    items::XBagItem* place(int position) const { return _cells[static_cast<std::size_t>(position)]; }
    bool occupied(int position) const { return _occupied[static_cast<std::size_t>(position)]; }
    XButton* gridButton(int gridId) const { return _grids[static_cast<std::size_t>(gridId - 1)]; }
    XTextNode* rowLabel(int row) const { return _rowLabels[static_cast<std::size_t>(row)]; }
    engine::Node* suitPanel() const { return _suits; }
    engine::Node* attrPanel() const { return _attrs; }
    engine::Sprite* bubble() const { return _bubble; }

private:
    void refresh();
    XButton* buttonOf(int gridId) const;

    std::array<items::XBagItem*, kPlaces> _cells{};
    std::array<engine::Sprite*, kPlaces> _badges{};
    std::array<engine::Node*, kPlaces> _starHolders{};
    std::array<bool, kPlaces> _occupied{};
    engine::Node* _suits = nullptr;
    engine::Node* _attrs = nullptr;
    std::array<XTextNode*, kPlaces> _rowLabels{};
    std::array<std::vector<MaidAttrDesc>, kPlaces> _rowLines;
    std::array<XButton*, kGrids> _grids{};
    engine::Sprite* _marker = nullptr;
    engine::Sprite* _bubble = nullptr;
    XTextNode* _bubbleLabel = nullptr;
};

class XMaidSelectItem : public XLayer {
public:
    static constexpr engine::Size kSize{139, 280};
    static XMaidSelectItem* create();
    bool init() override;
    void setData(const proto::p_nvpu_info& maid);
    void setSelect(bool selected);
    bool getSelect() const { return _selected; }
    int maidId() const { return _maidId; }

private:
    int _maidId = 0;
    bool _selected = false;
    engine::Sprite* _quality = nullptr;
    engine::Sprite* _picture = nullptr;
    engine::Sprite* _element = nullptr;
    std::array<engine::Sprite*, kStarCount> _stars{};
    XTextNode* _name = nullptr;
    XTextNode* _qualityName = nullptr;
    XTextNode* _level = nullptr;
    engine::Node* _badges = nullptr;
    engine::Sprite* _frame = nullptr;
};

class XMaidSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32002;
    static XMaidSelectLayer* create();
    XMaidSelectLayer();
    bool init() override;

    void refresh() override;
    void onListItemSelected(engine::Node* content, int index);
    void onButtonClickOK();
    void onButtonClickCanle();
    void openMaidSelect();

    CCXList* list() const { return _list; }
    XMaidSelectItem* selected() const { return _selected; }

private:
    CCXList* _list = nullptr;
    XMaidSelectItem* _selected = nullptr;
};

/// Whether the current grid already holds a maid at the selected position.
bool selectedPlaceTaken();

}  // namespace companions
