/*
 * Runs the settings screen: a tap on a list row, or a call to choose, ends in onListItemSelected,
 * which either swaps the page on the right or pushes the notice over the screen.
 */
#include "hud/panels/settings_panel.h"

#include "hud/panels/config_page.h"
#include "hud/panels/feedback_page.h"
#include "hud/panels/panel_rows.h"
#include "hud/panels/update_notice.h"

namespace {
constexpr engine::Size kRowSize{248, 81};
// Indexed by Entry, so the order must follow the enum.
constexpr TextId kEntryTexts[] = {TextId{11000294}, TextId{11000295}, TextId{11000366}};
constexpr engine::Vec2 kPagePlace{290, 0};
}  // namespace

XSetting* XSetting::create() {
    return createScreen<XSetting>();
}

bool XSetting::init() {
    XPanel::init();
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame5.png");
    addMaskLayer(kMaskColor);
    addPicture("data/setting/title.png", centre(450, 578));
    addPicture("data/setting/dh.png", {156, 95});
    _list = addList({32, 40, 248, 490}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    for (int id = EntryConfig; id <= EntryNotice; ++id) {
        _list->addItem(XTextRow::create(textOf(kEntryTexts[id]), kRowSize, id));
    }
    // Comes last because it needs the rows to be in the list already.
    choose(EntryConfig);
    return true;
}

void XSetting::choose(int index) {
    onListItemSelected(_list->getItem(index), index);
}

void XSetting::onListItemSelected(engine::Node* row, int index) {
    const auto* entry = dynamic_cast<XTextRow*>(row);
    if (!entry) return;
    if (entry->_id == EntryNotice) {
        // Returns before the highlight and page are touched, so the entry chosen earlier is still
        // shown beneath the notice.
        if (auto* notice = XUpdateNotice::create()) notice->push();
        return;
    }
    selectOnlyRow(*_list, index);
    if (_page) _page->removeFromParent();
    // Cleared before the new page is made, so a failed create leaves null here and not a pointer
    // to the removed page.
    _page = nullptr;
    XLayer* page = entry->_id == EntryConfig ? static_cast<XLayer*>(XConfig::create()) : XFeedback::create();
    if (!page) return;
    page->setPosition(kPagePlace);
    addChild(page, 1);
    _page = page;
}
