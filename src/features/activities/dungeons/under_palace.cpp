/*
 * Builds a horizontal strip of dungeon entries and keeps the destination of the chosen one. init
 * fills the strip from the shared table and selects the first entry through the same handler a tap
 * uses. That handler redraws the picture, text and drops and resolves the map and point into three
 * plain numbers. Enter reads only those numbers and the level gate, so a selection has to come
 * first.
 */
#include "features/activities/dungeons/under_palace.h"

#include "data/dungeon_detail_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/character/role_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/rich_edit.h"

namespace activities {

namespace {

constexpr TextId kLevelNeeded{12000000};
constexpr int kHelpEntry = 19;
constexpr float kDropScale = 0.75f;

}  // namespace

XDiGongItem* XDiGongItem::create() {
    return createScreen<XDiGongItem>();
}

void XDiGongItem::setup(int id) {
    // The id is kept even without a table row; the item then gets no pictures here, and choosing
    // it changes only the highlight. Id 3 loads digong3_1.png and digong3_2.png.
    _id = id;
    if (data::XDungeonDiGongXml::Instance()->getData(id) == nullptr) return;
    const std::string stem = "data/dungeon/digong/digong" + std::to_string(id);
    setTexture(stem + "_1.png", stem + "_2.png");
}

XDiGong* XDiGong::create() {
    return createScreen<XDiGong>();
}

XDiGong::XDiGong() {
    setTag(kTag);
    // Loaded here because init walks the table to build the strip.
    data::XDungeonDiGongXml::Instance()->loadXml();
}

XDiGong::~XDiGong() {
    data::XDungeonDiGongXml::Instance()->clear();
}

bool XDiGong::init() {
    if (!XPanel::init()) return false;
    addBackground("data/dungeon/digong/digong.png");
    _showPos = PANEL_POS_CENTER;
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    auto* left = addPicture("data/commonui/dir.png", centre(70, 492));
    left->setFlippedX(true);
    addPicture("data/commonui/dir.png", centre(890, 492));

    _entries = addList({100, 463, 750, 53}, {145, 53}, 1);
    _entries->_horizontal = true;
    for (const auto& [id, entry] : data::XDungeonDiGongXml::Instance()->all()) {
        auto* item = XDiGongItem::create();
        item->setup(id);
        _entries->addItem(item);
    }
    _entries->setTarget(
        [this](engine::Node* content, int) { onListItemSelected(dynamic_cast<XDiGongItem*>(content)); });

    _picture = addPicture("data/dungeon/digong/drops.png", {42, 128});
    _desc = addRichEdit({500, 257, 410, 170}, 24, 0xFFFFFF);
    addPicture("data/dungeon/digong/drops.png", {518, 245});
    _drops = addList({545, 143, 350, 120}, {85, 120}, 1);
    _drops->_horizontal = true;

    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {820, 50}, &XDiGong::onButtonHelp);
    addButton({"data/dungeon/digong/enter1.png", "data/dungeon/digong/enter2.png"}, {392, 42}, &XDiGong::onButtonEnter);
    // Stays last: the handler writes to the picture, description and drop list made above.
    if (_entries->size() > 0) onListItemSelected(dynamic_cast<XDiGongItem*>(_entries->getItem(0)));
    return true;
}

void XDiGong::onListItemSelected(XDiGongItem* chosen) {
    if (chosen == nullptr) return;
    for (int i = 0; i < _entries->size(); ++i) {
        // Entries are compared by pointer, so choosing one also clears the previous highlight.
        if (auto* item = dynamic_cast<XDiGongItem*>(_entries->getItem(i))) item->setSelected(item == chosen);
    }
    const auto* entry = data::XDungeonDiGongXml::Instance()->getData(chosen->id());
    if (entry == nullptr) return;
    _picture->setTexture("data/dungeon/digong/" + entry->map);
    _desc->setString(entry->desc);
    _drops->reset();
    const auto* items = data::XItemXml::Instance();
    // A type missing from the item table still gets a cell, with quality 1 and sub-quality 0.
    for (int type : entry->drops) {
        const auto* record = items->getData(type);
        auto* cell = items::XBagItem4::create();
        cell->setup(0, type, 1, 1, record ? record->quality : 1, record ? record->sub_quality : 0, false,
                    items::kCellTall);
        cell->setScale(kDropScale);
        _drops->addItem(cell);
    }
    // A role without a country, or beyond the entry's list, goes to the first country's map.
    const int country = XRoleCache::Instance()->_role.m_base.m_faction_id;
    // A result of 0 counts as no map for this country. Only the map varies by country; the point
    // below is the same for all.
    _map = entry->mapFor(country);
    if (_map == 0 && !entry->map_id.empty()) _map = entry->map_id.front();
    _x = entry->map_x;
    _y = entry->map_y;
}

void XDiGong::onButtonEnter() {
    const int level = data::XGameConfigXml::Instance()->openUI.digong.level;
    // The needed level itself passes: with 40 required, 39 gets the toast and the panel stays
    // open, while 40 travels.
    if (XRoleCache::Instance()->_role.m_attr.m_level < level) return features::toastText(kLevelNeeded.value, level);
    dungeonHost().transfer(_map, _x, _y);
    close();
}

void XDiGong::onButtonHelp() {
    dungeonHost().openHelp(kHelpEntry);
}

}  // namespace activities

namespace nav {

void openUnderPalace() {
    if (auto* palace = activities::XDiGong::create()) palace->show();
}

}  // namespace nav
