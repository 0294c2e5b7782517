/*
 * Shows six activities in a list and, beside it, the page of the chosen one, with one page alive
 * at a time. The row's index ties everything together: it picks the row text, the look, the table
 * entry and the page class, so these must keep the same order. Five pages share one layout and
 * differ only by index, while index 0 builds its rows from the country record. The go buttons end
 * in the host's runLink, which is called only for a country that has a non-empty link.
 */
#include "features/family/country/country_activity.h"

#include <array>

#include "data/country_tables.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_host.h"
#include "features/family/country/country_rules.h"
#include "features/services/game_services.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace country {

namespace {

// The row's text id is this base plus the activity index: index 3 reads 17000403. The texts must
// therefore stay consecutive.
constexpr int kTextActivityBase = 17000400;
constexpr int kTextCountryFigure = 11005331;
constexpr engine::Rect kListArea{32, 40, 248, 490};
constexpr engine::Size kRowSize{248, 81};
// Clears the list, whose area ends at x 32 + 248 = 280.
constexpr engine::Vec2 kPageAt{290, 0};
constexpr unsigned kLongText = 4096;
const XButtonPictures kGoto{"data/family/activity/goto1.png", "data/family/activity/goto2.png", ""};

// The two fields are used in different places: the picture by the page itself, the frame by the
// surrounding layer when a row is chosen.
struct ActivityLook {
    const char* picture;
    const char* frame;
};

// By activity index: the treasure page has no picture of its own.
constexpr std::array<ActivityLook, kActivities> kLooks{{
    {"", "data/commonui/frame5.png"},
    {"data/country/country/gqch.png", "data/commonui/frame14.png"},
    {"data/country/country/swgt.png", "data/commonui/frame14.png"},
    {"data/country/country/jsmy.png", "data/commonui/frame14.png"},
    {"data/country/country/bcqd.png", "data/commonui/frame14.png"},
    {"data/country/country/ctqb.png", "data/commonui/frame14.png"},
}};

// The index is not checked here: callers pass 0 or a page's own index, and the table must hold an
// entry for it.
const data::XFactionActivity& activity(int index) {
    return data::XCountryXml::Instance()->activities[static_cast<std::size_t>(index)];
}

/// The activity's link for a country (1 to 3); "" for another.
const std::string* linkOf(const data::XFactionActivity& entry, int country) {
    // Countries outside 1 to 3, such as 0, give a null pointer rather than an empty text, so
    // callers test for null before they look at the text. The pointer leads into the table entry
    // and is no copy.
    switch (country) {
        case 1:
            return &entry.event1;
        case 2:
            return &entry.event2;
        case 3:
            return &entry.event3;
        default:
            return nullptr;
    }
}

// Returns the plain node type because the treasure page does not derive from XCountryActivityPage.
// The cases must follow the order of kLooks; an unknown index gives null, which the caller
// accepts.
engine::Node* makePage(int index) {
    switch (index) {
        case 0:
            return XCountryActivityTMBZ::create();
        case 1:
            return createScreen<XCountryActivityGQCH>();
        case 2:
            return createScreen<XCountryActivitySWGT>();
        case 3:
            return createScreen<XCountryActivityJSMY>();
        case 4:
            return createScreen<XCountryActivityBCDQ>();
        case 5:
            return createScreen<XCountryActivityCTQB>();
        default:
            return nullptr;
    }
}

XRichEdit* addText(XLayer& layer, const engine::Rect& area, unsigned size, const std::string& text) {
    auto* edit = layer.addRichEdit(area, size, 0xFFFFFF);
    // Set before the text, so the limit is already in place when setString runs.
    edit->_maxCount = kLongText;
    edit->setString(text);
    return edit;
}

}  // namespace

// --- XCountryActivity ----------------------------------------------------------------------------------------------

XCountryActivity* XCountryActivity::create() {
    return createScreen<XCountryActivity>();
}

bool XCountryActivity::init() {
    if (!XLayer::init()) return false;
    _frameImage = "data/commonui/frame5.png";
    addFrame(_frameImage);
    _list = addList(kListArea, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* content, int index) { onListItemSelected(content, index); });
    for (int i = 0; i < kActivities; ++i) {
        // A row that cannot be made is left out. The rows after it then move up in the list but
        // keep their own activity index.
        if (auto* row = XCountryActivityItem::create(i)) {
            row->_label->setString(features::gameServices().text(kTextActivityBase + i));
            _list->addItem(row);
        }
    }
    return true;
}

void XCountryActivity::setSelect(int index) {
    _list->setSelect(index);
}

void XCountryActivity::onListItemSelected(engine::Node* content, int /*index*/) {
    auto* chosen = dynamic_cast<XCountryActivityItem*>(content);
    // Content of another type is ignored before anything changes, so the current row and page
    // stay.
    if (!chosen) return;
    // Clearing every row first means the former choice need not be remembered.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* row = dynamic_cast<XCountryActivityItem*>(_list->getItem(i))) row->setSelected(false);
    }
    chosen->setSelected(true);
    // The pointer is cleared at once because the range check below can return before a new page is
    // assigned, and page() would then hand out a removed node. Choosing the same row again also
    // rebuilds its page.
    if (_page) {
        _page->removeFromParent();
        _page = nullptr;
    }
    // Taken from the row and not from the list position, which differs once a row has been left
    // out.
    const int index = chosen->index();
    if (index < 0 || index >= kActivities) return;
    _frameImage = kLooks[static_cast<std::size_t>(index)].frame;
    if (_frame) _frame->setTexture(_frameImage);
    _page = makePage(index);
    if (!_page) return;
    _page->setPosition(kPageAt);
    addChild(_page, 3);
}

XCountryActivityItem* XCountryActivityItem::create(int index) {
    auto* row = createScreen<XCountryActivityItem>();
    if (!row) return nullptr;
    row->_index = index;
    // The common row pictures are wider and lower than this list's rows: they are fitted to the row.
    const engine::Size picture = row->_normal->getContentSize();
    // An empty picture size would mean a division by zero below; the backgrounds then keep their
    // scale.
    if (picture.width > 0 && picture.height > 0) {
        for (auto* background : {row->_normal, row->_selected}) {
            // Both backgrounds are scaled by the normal picture's size: at a width of 310 the
            // factor is 248 / 310 = 0.8.
            background->setScaleX(kRowSize.width / picture.width);
            background->setScaleY(kRowSize.height / picture.height);
        }
    }
    // Scaling the backgrounds does not change the row's own size, so it is set separately.
    row->setContentSize(kRowSize);
    row->_label->setPosition({kRowSize.width / 2, kRowSize.height / 2});
    return row;
}

// --- The alike pages -----------------------------------------------------------------------------------------------

XCountryActivityPage* XCountryActivityPage::create(int index) {
    return createScreen<XCountryActivityPage>(index);
}

bool XCountryActivityPage::init() {
    if (!XLayer::init()) return false;
    // The index comes from the constructor, so it is known before init runs. It has to be valid
    // here, as both table reads use it unchecked.
    const auto& entry = activity(_index);
    addPicture(kLooks[static_cast<std::size_t>(_index)].picture, XPlace({325, 470}, {0.5f, 0.5f}));
    addPicture("data/country/country/fg1.png", XPlace({325, 210}, {0.5f, 0.5f}));
    addButton(kGoto, {490, 445}, &XCountryActivityPage::onButtonGoto);
    addText(*this, {30, 60, 600, 335}, 24, entry.desc1);
    addText(*this, {148, 415, 320, 64}, 24, entry.desc2);
    return true;
}

void XCountryActivityPage::onButtonGoto() {
    // Read at the tap and not when the page is built, so a change of country in between is
    // respected.
    const int own = XRoleCache::Instance()->_role.m_base.m_faction_id;
    const auto* link = linkOf(activity(_index), own);
    if (link && !link->empty()) countryHost().runLink(*link);
}

// --- XCountryActivityTMBZ ------------------------------------------------------------------------------------------

XCountryActivityTMBZ* XCountryActivityTMBZ::create() {
    return createScreen<XCountryActivityTMBZ>();
}

bool XCountryActivityTMBZ::init() {
    if (!XLayer::init()) return false;
    const int own = XRoleCache::Instance()->_role.m_base.m_faction_id;
    const auto others = otherCountries(own);
    const float rowY[] = {412, 288};
    const auto* record = XCountryCache::Instance()->record();
    for (std::size_t i = 0; i < others.size(); ++i) {
        const int country = others[i];
        // A 0 marks an empty slot. It is skipped without moving the other row up, and its go
        // button stays null, so users of goButton must allow for that.
        if (country == 0) continue;
        const float y = rowY[i];
        addPicture("data/country/country/itembg" + std::to_string(country) + ".png", {12, y});
        addLabel(TextId{kTextCountryFigure}, {155, y + 28}, {.size = 22});
        // Stays 0 when there is no record yet or the record lacks this country. If a country were
        // listed twice, the last entry would count.
        int figure = 0;
        if (record) {
            for (const auto& held : record->m_factions) {
                if (held.m_faction_id == country) figure = held.m_brick;
            }
        }
        addLabel(formatText("%d", figure), {263, y + 28}, {.size = 22});
        // The country is captured by value, since the loop variable is gone by the time of a tap.
        _go[i] = addButton(kGoto, {500, y + 38}, [this, country] { onButtonGoto(country); });
        _go[i]->setTag(country);
    }
    // Centred at y 148 with a height of 210, the backdrop spans 43 to 253; the text area spans 53
    // to 236 and so lies inside it.
    addPicture("data/country/country/fg2.png", XPlace({325, 148}, {0.5f, 0.5f}));
    // The text starts a line's gap below the backdrop's upper border (620 x 210 about (325, 148)), not on it.
    addText(*this, {35, 53, 580, 183}, 22, activity(0).desc1);
    return true;
}

void XCountryActivityTMBZ::onButtonGoto(int country) {
    // The link is the target country's, not the own one's.
    const auto* link = linkOf(activity(0), country);
    if (link && !link->empty()) countryHost().runLink(*link);
}

}  // namespace country
