#pragma once

#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "ui/panel.h"

namespace proto {
class m_map_dropthing_pick_toc;
class m_map_dropthing_quit_toc;
}  // namespace proto

// The pick list of the map's drops: a grid of the drops that monsters left for the own role. Tapping a cell asks
// the server for the drop; the cells of drops picked up or gone from the map are hidden and keep their place.

namespace items {
class XBagItem2;
}

namespace activities {

class XDiGongDropDownLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 54098;
    static constexpr int kColumns = 7;
    static XDiGongDropDownLayer* create();
    XDiGongDropDownLayer();
    bool init() override;

    /// Builds the grid anew from the map's drops.
    void refresh() override;
    void onListItemSelected(items::XBagItem2* cell);
    void recv_map_dropthing_pick(const proto::m_map_dropthing_pick_toc& reply);
    void recv_map_dropthing_quit(const proto::m_map_dropthing_quit_toc& reply);

    CCXList* list() const { return _list; }

private:
    /// The cell at the index, in grid order.
    items::XBagItem2* cell(int index) const;

    CCXList* _list = nullptr;
};

}  // namespace activities
