/*
 * Shows the handbook: a tab fills the topic list, a chosen row selects a topic, and the topic's
 * type decides which page is built on the right. The topic table is loaded by the book's
 * constructor and cleared by its destructor, so lookups belong to the book's lifetime. Rows carry
 * a topic id that is looked up again on selection, while entries keep their own link and opening
 * task. An entry's button asks guideEntryRefusal first, then closes the book and runs the link.
 */
#include "hud/panels/guide_book.h"

#include "data/guide_book_tables.h"
#include "data/mission_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "hud/panels/hud_sheets.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/panel_rows.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/toast.h"

namespace {
constexpr TextId kNotYetOpen{12000001};
constexpr TextId kOpensAtLevel{12000002};
constexpr engine::Size kRowSize{248, 81};
constexpr engine::Vec2 kPagePlace{300, 30};
constexpr engine::Rect kListArea{5, 2, 624, 500};

void placeIcon(XLayer& layer, const data::XGuideBookDataItem& item, XPlace place) {
    // Type 0 takes the icon as a picture file; other types take it as the name of a sprite frame.
    // An icon that can't be made is left out and the rest of the layer stays.
    engine::Sprite* icon =
        item.icon_type == 0 ? engine::Sprite::create(item.icon) : engine::Sprite::createWithSpriteFrameName(item.icon);
    if (!icon) return;
    icon->setAnchorPoint(place.anchor);
    icon->setPosition(place.position);
    layer.addChild(icon, 1);
}

int roleLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}
}  // namespace

// Has three outcomes: no value lets the link run, a text refuses with a toast, and an empty text
// refuses silently because the opening mission has no data. Callers must therefore test the
// optional before the string. With an opening task of 150, main mission 149 is refused and 150
// passes.
std::optional<std::string> guideEntryRefusal(int mainMission, int openTask) {
    if (mainMission >= openTask) return std::nullopt;
    auto* mission = data::XMissionXml::Instance()->getData(openTask);
    return mission ? std::optional(formatText(kNotYetOpen, mission->name)) : std::optional(std::string());
}

// --- Entries ------------------------------------------------------------------------------------------------------

XGuideBookEntry* XGuideBookEntry::create(Kind kind, const data::XGuideBookDataItem& item) {
    auto* entry = engine::make<XGuideBookEntry>();
    entry->init();
    entry->build(kind, item);
    return entry;
}

void XGuideBookEntry::build(Kind kind, const data::XGuideBookDataItem& item) {
    _event = item.event;
    _openTask = item.open_taskid;
    // The level is judged once, when the entry is built: made at level 29 for an opening level of
    // 30, the button stays disabled until the page is built again. List1 and List3 use this
    // result; a List2 button stays enabled and relies on the mission check at the tap.
    const bool early = roleLevel() < item.open_level;
    switch (kind) {
        case List1:
            addBackground("data/guidebook/list1.png");
            addLabel(item.desc, centre(103, 200), {.size = 22, .box = {190, 30}, .align = XTextAlign::Center});
            addLabel(formatText(kOpensAtLevel, item.open_level), centre(103, 165), {.size = 18});
            placeIcon(*this, item, centre(103, 110));
            _button = addButton({"data/guidebook/look1.png", "data/guidebook/look2.png", "data/guidebook/look3.png"},
                                centre(103, 37), &XGuideBookEntry::onButtonGoto);
            _button->setEnable(!early);
            break;
        case List2:
            addBackground("data/guidebook/list2.png");
            placeIcon(*this, item, {15, 10});
            addLabel(item.desc, {135, 50}, {.size = 24, .font = XFontManager::SystemFont()});
            _button = addButton({"data/guidebook/get1.png", "data/guidebook/get2.png"}, {470, 25},
                                &XGuideBookEntry::onButtonGoto);
            break;
        case List3: {
            addBackground("data/guidebook/list3.png");
            auto* text = addRichEdit({23, 10, 600, 200}, 24);
            text->setString(item.desc);
            _button = addButton({"data/guidebook/goto1.png", "data/guidebook/goto2.png", "data/guidebook/goto3.png"},
                                {490, 10}, &XGuideBookEntry::onButtonGoto);
            _button->setEnable(!early);
            break;
        }
    }
}

// The mission is read at the tap, so progress made while the page is open counts.
void XGuideBookEntry::onButtonGoto() {
    if (const auto refusal = guideEntryRefusal(XMissionCache::Instance()->mainMissionID(), _openTask)) {
        if (!refusal->empty()) toast(*refusal);
        return;
    }
    // Closing the book can destroy this entry and `_event` with it, so the link is copied first
    // and no member is used after closePanel.
    const std::string link = _event;
    LayerManager::Instance()->closePanel(XGuideBook::kTag);
    XHudWorld::current().runEvent(link);
}

// --- The book -----------------------------------------------------------------------------------------------------

void openGuideBook() {
    if (auto* book = XGuideBook::create()) book->push();
}

XGuideBook* XGuideBook::create() {
    return createScreen<XGuideBook>();
}

XGuideBook::XGuideBook() {
    // The entry button closes the book by this tag.
    setTag(kTag);
    // Has to happen before init, which already fills the list from the table.
    data::XGuideBookXml::Instance()->loadXml();
}

XGuideBook::~XGuideBook() {
    // The topics are read again when the book is opened next.
    data::XGuideBookXml::Instance()->clear();
}

bool XGuideBook::init() {
    XPanel::init();
    loadHudSheets();
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame5.png");
    _tabs = addTabs({{"data/guidebook/cheats1.png", "data/guidebook/cheats2.png"},
                     {"data/guidebook/lilian1.png", "data/guidebook/lilian2.png"}},
                    {40, 550}, {140, 0}, [this](int index) { index == 0 ? onButtonCheats() : onButtonLilian(); });
    _list = addList({32, 40, 248, 490}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    // Fills the first tab's list and opens its first topic; `_list` must exist by now, as fill
    // uses it at once.
    onButtonCheats();
    return true;
}

void XGuideBook::onButtonCheats() {
    fill(true);
}

void XGuideBook::onButtonLilian() {
    fill(false);
}

// Replaces the rows with the topics of one tab. The topic id goes into the row, because a row's
// position says nothing about which topic it stands for.
void XGuideBook::fill(bool cheats) {
    _list->reset();
    const auto* table = data::XGuideBookXml::Instance();
    for (const auto& [id, topic] : cheats ? table->miji() : table->lilian()) {
        _list->addItem(XTextRow::create(topic.name, kRowSize, id));
    }
    // Adding rows selects none, so the first is selected by the same path as a tap. The size check
    // avoids asking an empty list for item 0.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
}

// Also called directly by fill, not just by the list. A null node or one that isn't a text row is
// ignored and leaves the current page in place.
void XGuideBook::onListItemSelected(engine::Node* node, int index) {
    const auto* row = dynamic_cast<XTextRow*>(node);
    if (!row) return;
    selectOnlyRow(*_list, index);
    // The old page goes before the lookup, and the pointer is cleared with it. An unknown topic or
    // page type then leaves the right side empty, and `_page` doesn't point at a removed node.
    if (_page) _page->removeFromParent();
    _page = nullptr;
    const auto* topic = data::XGuideBookXml::Instance()->getGuildBookData(row->_id);
    if (!topic) return;
    if (auto* page = makePage(*topic)) {
        page->setPosition(kPagePlace);
        addChild(page, 1);
        _page = page;
    }
}

// Returns the page without placing or attaching it; the caller does both. A description shows just
// the topic's first item, and a topic without items gives the background with an empty text.
XLayer* XGuideBook::makePage(const data::XGuideBookData& topic) {
    auto* page = XLayer::create();
    if (topic.type == "desc") {
        page->addPicture("data/guidebook/desc.png", {0, 0});
        auto* text = page->addRichEdit({23, 40, 600, 400}, 24);
        if (!topic.items.empty()) {
            placeIcon(*page, topic.items.front(), {0, 460});
            text->setString(topic.items.front().desc);
        }
        return page;
    }
    // Maps the type name to entry kind, cell size, number of columns and spacing. A new list type
    // needs a row here and a case in XGuideBookEntry::build.
    static const std::map<std::string, std::tuple<XGuideBookEntry::Kind, engine::Size, int, engine::Size>> kLists{
        {"list1", {XGuideBookEntry::List1, {199, 222}, 3, {12, 10}}},
        {"list2", {XGuideBookEntry::List2, {625, 108}, 1, {0, 3}}},
        {"list3", {XGuideBookEntry::List3, {625, 224}, 1, {0, 5}}},
    };
    const auto found = kLists.find(topic.type);
    // An unknown type gives no page, which the caller accepts.
    if (found == kLists.end()) return nullptr;
    const auto& [kind, cell, columns, spacing] = found->second;
    engine::Rect area = kListArea;
    // Three cells of 199 with two gaps of 12 take 621, which still fits into 622.
    if (kind == XGuideBookEntry::List1) area.size.width = 622;
    auto* list = page->addList(area, cell, columns, spacing);
    list->setScrollBarVisible(false);
    for (const auto& item : topic.items) list->addItem(XGuideBookEntry::create(kind, item));
    return page;
}
