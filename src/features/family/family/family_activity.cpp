/*
 * Builds a list of activity rows and swaps the page beside it when a row is chosen. The kind
 * stored in a row decides the page class, and for the two gathering kinds also the texts and the
 * link that setType and onButtonGoto pick. Texts and links come from the family activity table,
 * which XFamilyActivity loads in its constructor and clears in its destructor, so the pages depend
 * on it being loaded while they are in use.
 */
#include "features/family/family/family_activity.h"

#include "data/pk_family_tables.h"
#include "features/family/family/family_rank_open.h"
#include "features/family/family/family_widgets.h"
#include "features/items/item_host.h"
#include "ui/rich_edit.h"

namespace family {

namespace {

constexpr engine::Size kRowSize{248, 81};

const data::XFamilyActivityXml& activities() {
    return *data::XFamilyActivityXml::Instance();
}

/// The two description lines of an activity page.
void addLines(XLayer* page, XRichEdit* lines[2], float firstY, float firstHeight) {
    // The array parameter is a pointer to the caller's array, so both edits are handed back
    // through it.
    lines[0] = page->addRichEdit({{30, firstY}, {600, firstHeight}}, 24, 0xFFFFFF);
    // The second line stands under the title, the first inside the description's frame.
    lines[1] = page->addRichEdit({{148, 395}, {320, 40}}, 24, 0xFFFFFF);
}

}  // namespace

XFamilyActivityItem* XFamilyActivityItem::create() {
    return createScreen<XFamilyActivityItem>();
}

// --- The gathering activities --------------------------------------------------------------------------------

XFamilyActivityCollect* XFamilyActivityCollect::create() {
    return createScreen<XFamilyActivityCollect>();
}

bool XFamilyActivityCollect::init() {
    if (!XLayer::init()) return false;
    setContentSize({650, 550});
    // Created without a picture, as the kind is not known until setType supplies the texture.
    _title = engine::Sprite::create();
    _title->setAnchorPoint({0.5f, 0.5f});
    _title->setPosition({325, 470});
    addChild(_title, 1);
    addPicture("data/family/activity/desc.png", centre(325, 200));
    addButton({"data/family/activity/goto1.png", "data/family/activity/goto2.png", ""}, {490, 445},
              &XFamilyActivityCollect::onButtonGoto);
    addLines(this, _lines, 60, 260);
    return true;
}

// Has to follow create: until then the title and lines are blank and the button does nothing. An
// unknown kind is stored but changes nothing on the page.
void XFamilyActivityCollect::setType(int kind) {
    _kind = kind;
    const auto& a = activities();
    if (kind == kActivityHunt) {
        _title->setTexture("data/family/activity/wzsj.png");
        _lines[0]->setString(a.activity_wzsj_desc1);
        _lines[1]->setString(a.activity_wzsj_desc2);
    } else if (kind == kActivityMissions) {
        _title->setTexture("data/family/activity/bprw.png");
        _lines[0]->setString(a.activity_bprw_desc1);
        _lines[1]->setString(a.activity_bprw_desc2);
    }
}

void XFamilyActivityCollect::onButtonGoto() {
    if (_kind == kActivityHunt) items::itemsHost().runLink(activities().activity_wzsj_event);
    if (_kind == kActivityMissions) items::itemsHost().runLink(activities().activity_bprw_event);
}

// --- The contest ---------------------------------------------------------------------------------------------

XFamilyActivityPK* XFamilyActivityPK::create() {
    return createScreen<XFamilyActivityPK>();
}

bool XFamilyActivityPK::init() {
    if (!XLayer::init()) return false;
    setContentSize({650, 550});
    addPicture("data/family/activity/hczb.png", centre(325, 470));
    addPicture("data/family/activity/desc.png", centre(325, 215));
    addButton({"data/family/activity/goto1.png", "data/family/activity/goto2.png", ""}, {490, 445},
              &XFamilyActivityPK::onButtonGoto);
    addButton({"data/family/activity/rank1.png", "data/family/activity/rank2.png", ""}, {250, 30},
              &XFamilyActivityPK::onButtonRank);
    // Not kept in a member, because the contest's texts are set once here and do not change
    // afterwards.
    XRichEdit* lines[2] = {};
    addLines(this, lines, 82, 250);
    lines[0]->setString(activities().activity_hczb_desc1);
    lines[1]->setString(activities().activity_hczb_desc2);
    addPicture("data/family/activity/myscore.png", {105, 375});
    const auto* record = heldFamily();
    // Read once while the page is built; without a family record the score is 0.
    _score = addLabel(formatText("%d", record ? record->m_self_info.m_field9 : 0), {195, 358}, {.size = 22});
    return true;
}

void XFamilyActivityPK::onButtonGoto() {
    items::itemsHost().runLink(activities().activity_hczb_event);
}

void XFamilyActivityPK::onButtonRank() {
    openFamilyRank();
}

// --- The page ------------------------------------------------------------------------------------------------

XFamilyActivity* XFamilyActivity::create() {
    return createScreen<XFamilyActivity>();
}

XFamilyActivity::XFamilyActivity() {
    data::XFamilyActivityXml::Instance()->loadXml();
}

XFamilyActivity::~XFamilyActivity() {
    data::XFamilyActivityXml::Instance()->clear();
}

bool XFamilyActivity::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 550});
    _list = addList({{32, 40}, {248, 490}}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    // A node of another type casts to null, which onListItemSelected ignores.
    _list->setTarget([this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XFamilyActivityItem*>(row)); });
    // The list order differs from the enum's numbers: index 1 is the contest (kind 2) and index 2
    // the hunt (kind 1). setSelect takes the list index, not the kind.
    const std::pair<int, int> rows[3] = {
        {kActivityMissions, 11000746}, {kActivityContest, 11000739}, {kActivityHunt, 11000724}};
    for (const auto& [kind, caption] : rows) {
        auto* row = XFamilyActivityItem::create();
        row->_kind = kind;
        // The common row is wider than this list: it is drawn to the list's width.
        row->setScale(kRowSize.width / row->getContentSize().width);
        row->_label->setString(textOf(TextId{caption}));
        _list->addItem(row);
    }
    return true;
}

void XFamilyActivity::setSelect(int index) {
    if (auto* row = dynamic_cast<XFamilyActivityItem*>(_list->getItem(index))) onListItemSelected(row);
}

void XFamilyActivity::onListItemSelected(XFamilyActivityItem* row) {
    if (!row) return;
    // Clearing every row first leaves just the chosen one marked, without remembering the last
    // choice.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XFamilyActivityItem*>(_list->getItem(i))) item->setSelected(false);
    }
    row->setSelected(true);
    // The old page goes before the new one is made, also when the same row is chosen again, so
    // that page is then built afresh.
    dropPage(_page);
    XLayer* page = nullptr;
    if (row->_kind == kActivityMissions || row->_kind == kActivityHunt) {
        auto* collect = XFamilyActivityCollect::create();
        collect->setType(row->_kind);
        page = collect;
    } else if (row->_kind == kActivityContest) {
        page = XFamilyActivityPK::create();
    }
    // A row of unknown kind ends here, marked but with no new page.
    if (!page) return;
    // The list ends at 32 + 248 = 280, so the page starts 10 further right and, being 650 wide,
    // ends at 940 of 960.
    page->setPosition({290, 0});
    addChild(page, 5);
    _page = page;
}

}  // namespace family
