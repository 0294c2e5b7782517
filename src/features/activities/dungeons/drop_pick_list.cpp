/*
 * Shows the own role's map drops as a grid and keeps it in step with the server. Opening builds
 * one cell per drop from the installed drop source. A tap only sends a request carrying the drop's
 * id, and the cell disappears when a reply naming that id arrives. The id kept in each cell's
 * goods record ties these steps together, so replies are matched by id and not by grid position.
 */
#include "features/activities/dungeons/drop_pick_list.h"

#include <algorithm>

#include "features/activities/dungeons/drop_pick_rules.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_dropthing_quit_toc.h"
#include "ui/list.h"

namespace activities {

namespace {

constexpr TextId kCaption{11000296};
constexpr engine::Vec2 kCloseAt{778, 430};
constexpr engine::Rect kGridArea{35, 25, 780, 380};
constexpr engine::Size kGridCell{90, 120};
constexpr engine::Size kGridSpacing{20, 10};
// The list is opened in mid-fight: it stands at the foot of the screen, undimmed, so that the role head's health
// and the HUD above it stay in sight.
constexpr engine::Vec2 kShownAt{70, 0};

}  // namespace

XDiGongDropDownLayer* XDiGongDropDownLayer::create() {
    return createScreen<XDiGongDropDownLayer>();
}

XDiGongDropDownLayer::XDiGongDropDownLayer() {
    setTag(kTag);
    listen(&XDiGongDropDownLayer::recv_map_dropthing_pick);
    listen(&XDiGongDropDownLayer::recv_map_dropthing_quit);
}

bool XDiGongDropDownLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/dungeon/digong/pickbg.png");
    addCloseButton(kCloseAt, kCloseNormal, kClosePressed, "");
    _showPos = kShownAt;
    addLabel(kCaption, centre(419, 462), {.size = 28});
    // The list has to exist before refresh() runs, which fills it without a null check.
    _list = addList(kGridArea, kGridCell, kColumns, kGridSpacing);
    refresh();
    return true;
}

void XDiGongDropDownLayer::refresh() {
    _list->reset();
    for (const auto& goods : pickListGoods(mapDrops())) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(goods, items::kCellLevel);
        cell->setTarget([this](items::XBagItem2* touched) {
            onListItemSelected(touched);
            return true;
        });
        _list->addItem(cell);
    }
}

// Seven columns turn index 9 into row 1, column 2. The result is null when the item there is not a
// bag cell, so callers test it.
items::XBagItem2* XDiGongDropDownLayer::cell(int index) const {
    return dynamic_cast<items::XBagItem2*>(_list->getItem(index / kColumns, index % kColumns));
}

void XDiGongDropDownLayer::onListItemSelected(items::XBagItem2* cell) {
    // A hidden cell stands for a drop already taken or gone, so a tap on its place sends nothing.
    if (cell == nullptr || !cell->isVisible()) return;
    proto::m_map_dropthing_pick_tos pick;
    pick.m_drop_id = cell->goods().m_id;
    features::sendMessage(pick);
}

void XDiGongDropDownLayer::recv_map_dropthing_pick(const proto::m_map_dropthing_pick_toc& reply) {
    // The scan stops at the first match, since one reply names one drop. An id that no cell holds
    // changes nothing.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* c = cell(i); c != nullptr && c->goods().m_id == reply.m_drop_id) {
            c->setVisible(false);
            return;
        }
    }
}

void XDiGongDropDownLayer::recv_map_dropthing_quit(const proto::m_map_dropthing_quit_toc& reply) {
    // This reply carries a list of ids, so the scan runs through the whole grid.
    for (int i = 0; i < _list->size(); ++i) {
        auto* c = cell(i);
        if (c == nullptr) continue;
        const auto& gone = reply.m_drop_ids;
        if (std::find(gone.begin(), gone.end(), c->goods().m_id) != gone.end()) c->setVisible(false);
    }
}

}  // namespace activities

namespace nav {

void openDropList() {
    // A dialog over the HUD rather than a page in place of it: the fight goes on beside the list.
    if (auto* list = activities::XDiGongDropDownLayer::create()) list->show();
}

}  // namespace nav
