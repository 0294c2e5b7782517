/*
 * Builds the family hub: a full-screen panel with four tabs, of which setChild keeps one page on
 * show at a time, and the family page with its figures, notice and online members. The family page
 * asks the server for a fresh record when it opens but draws the held one meanwhile. Its handlers
 * take figures partly from the message and partly from the record in the cache, so the cache has
 * to be up to date before the page redraws. nav::openFamily is the way in from elsewhere and also
 * leads to the family shop.
 */
#include "features/family/family/family_hub.h"

#include "data/game_config.h"
#include "data/pk_family_tables.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/family/family/family_activity.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_members.h"
#include "features/family/family/family_notice.h"
#include "features/family/family/family_shop.h"
#include "features/family/family/family_welfare.h"
#include "features/family/family/family_widgets.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "platform/engine/director.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

namespace family {

namespace {

constexpr TextId kOnlineCount{11000112};
constexpr TextId kUpkeep{11000361};
constexpr int kHelpApprentices = 35;
constexpr int kHelpBenefit = 36;

struct TabLook {
    const char* normal;
    const char* selected;
    float x;
};
// The order is shared with the click handlers in XFamily::init and the tab numbers in setChild:
// info, welfare, devotion, activity. Change all three together.
constexpr TabLook kTabs[4] = {{"data/family/main/20.png", "data/family/main/21.png", 40},
                              {"data/family/fuli/7.png", "data/family/fuli/6.png", 180},
                              {"data/family/build/15.png", "data/family/build/16.png", 320},
                              {"data/family/main/22.png", "data/family/main/23.png", 460}};

/// The captions of the figure rows, top down, with their heights. The head's name stands under the post's name
/// "Head" (the country panel's caption of the own post would read as if the name were a post).
constexpr int kCaptions[10] = {11005003, 11000280, 11005004, 11005005, 11005006,
                               11000281, 11000282, 11000717, 11000360, 11005007};
// Row numbers index both kCaptions and _values and set the height through rowY, so the order must
// match the captions above.
enum FigureRow { kName, kHead, kLevel, kMembers, kApprentices, kPost, kContribution, kFunds, kUpkeepRow, kBenefit };

// Row 0 stands at 500 and each further row 32 lower, so the funds row (7) is at 276 and the
// benefit row (9) at 212.
float rowY(int row) {
    return 500.0f - 32.0f * static_cast<float>(row);
}

}  // namespace

// --- The hub -------------------------------------------------------------------------------------------------

XFamily* XFamily::create() {
    return createScreen<XFamily>();
}

XFamily::XFamily() {
    setTag(kTagHub);
}

bool XFamily::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    auto group = XTabButtonGroup::create();
    const std::function<void()> clicks[4] = {[this] { onButtonClickFamily(); }, [this] { onButtonClickFuli(); },
                                             [this] { onButtonClickDevote(); }, [this] { onButtonActivity(); }};
    for (int i = 0; i < 4; ++i) {
        auto* tab = XTabButton::create();
        tab->setup({kTabs[i].x, 550}, kTabs[i].normal, kTabs[i].selected, "");
        tab->setGroup(group);
        // The handler is copied into the closure, because the clicks array is gone once init
        // returns.
        tab->_callback = [click = clicks[i]](engine::Node*) {
            click();
            return true;
        };
        // Tabs lie at depth 10 and pages at 5, so a page never covers the tabs.
        addChild(tab, 10);
        _tabs[i] = tab;
    }
    // Comes last because setChild gives focus to a tab from _tabs, which must be filled by then.
    setChild(kPageInfo);
    return true;
}

// Takes the old page down, then marks the tab, picks the frame picture and puts up the new page.
// An unknown page number marks no tab and adds no page. The second argument matters only to the
// activity page, as its inner selection.
void XFamily::setChild(int page, int subPage) {
    dropPage(_current);
    const int tab = page == kPageInfo       ? 0
                    : page == kPageWelfare  ? 1
                    : page == kPageDevote   ? 2
                    : page == kPageActivity ? 3
                                            : -1;
    if (tab >= 0) _tabs[tab]->setFocus();
    _page = page;
    XLayer* shown = nullptr;
    switch (page) {
        case kPageInfo:
            if (_frame) _frame->setTexture("data/family/main/2.png");
            shown = XFamilyInfo::create();
            break;
        case kPageWelfare:
            if (_frame) _frame->setTexture("data/commonui/frame3.png");
            shown = XFamilyFuliLayer::create();
            break;
        case kPageDevote:
            if (_frame) _frame->setTexture("data/commonui/frame3.png");
            shown = XFamilyBuildDevoteLayer::create();
            break;
        case kPageActivity:
            if (_frame) _frame->setTexture("data/commonui/frame14.png");
            // The inner selection is made before the page is added, so it appears with the right
            // part open.
            if (auto* activity = XFamilyActivity::create()) {
                activity->setSelect(subPage);
                shown = activity;
            }
            break;
        default:
            break;
    }
    if (shown) {
        shown->setPosition({0, 0});
        addChild(shown, 5);
        _current = shown;
    }
    // Needs _page and _current already set, since it finds the info page through them.
    UpDateTipsByGroup();
}

// Refreshes the red dot in both places that show it: the info page, if it is the current one, and
// the member dialog, which is a separate layer found by its tag. The casts give null when either
// is absent.
void XFamily::UpDateTipsByGroup() {
    if (_page == kPageInfo) {
        if (auto* info = dynamic_cast<XFamilyInfo*>(_current)) info->updateTips();
    }
    if (auto* members = dynamic_cast<XFamilyMemberLayer*>(LayerManager::Instance()->getDialogByTag(kTagMembers))) {
        members->updateTips();
    }
}

// Lets code without a pointer to the hub refresh its tips; does nothing while no hub is open.
void refreshHubTips() {
    if (auto* hub = dynamic_cast<XFamily*>(LayerManager::Instance()->getDialogByTag(kTagHub))) hub->UpDateTipsByGroup();
}

// --- An online member ----------------------------------------------------------------------------------------

XFamilyInfoItem* XFamilyInfoItem::create() {
    return createScreen<XFamilyInfoItem>();
}

bool XFamilyInfoItem::init() {
    if (!XSelectLayer::init()) return false;
    setContentSize({492, 56});
    auto* line = XSprite::create("data/family/member/line.png");
    if (line) {
        line->setAnchorPoint({0, 0});
        addChild(line);
    }
    _select = XSprite::create("data/family/main/select.png");
    // An empty sprite replaces a missing picture, so later code can use _select without a null
    // test. The line picture is used only here and is simply left out.
    if (!_select) _select = engine::Sprite::create();
    _select->setAnchorPoint({0, 0});
    _select->setVisible(false);
    addChild(_select, 1);
    const float xs[4] = {75, 185, 280, 415};
    for (int i = 0; i < 4; ++i) {
        _labels[i] = XTextNode::create("", XFontManager::TTFFont(), 22);
        _labels[i]->setAnchorPoint({0.5f, 0.5f});
        _labels[i]->setPosition({xs[i], 28});
        addChild(_labels[i], 2);
    }
    return true;
}

// Colours are applied in rising priority, each painting over the last: online or offline, then
// head, then own row. A player who is the head therefore sees the own colour, and an offline head
// has the head's colour.
void XFamilyInfoItem::setup(const proto::p_role_member_list& member) {
    paint({_labels[0], _labels[1], _labels[2], _labels[3]},
          member.m_is_online ? engine::Color3B::WHITE : kOfflineColour);
    _labels[3]->setString(postName(member.m_member_level));
    if (member.m_member_level == kFamilyHead) paint({_labels[0], _labels[1], _labels[2], _labels[3]}, kHeadColour);
    _labels[0]->setString(member.m_role_name);
    _labels[2]->setString(careerName(member.m_category));
    _labels[1]->setString(std::to_string(member.m_level));
    if (member.m_role_id == ownRoleId()) paint({_labels[0], _labels[1], _labels[2], _labels[3]}, kOwnColour);
}

// --- The family page -----------------------------------------------------------------------------------------

XFamilyInfo* XFamilyInfo::create() {
    return createScreen<XFamilyInfo>();
}

XFamilyInfo::XFamilyInfo() {
    listen(&XFamilyInfo::recv_family_info);
    listen(&XFamilyInfo::recv_m_family_set_notice_toc);
    listen(&XFamilyInfo::recv_family_member_change);
    listen(&XFamilyInfo::recv_family_fire);
    listen("event_money_change", [this](void*) { updateMoney(); });
}

// Every widget is made before the record is drawn at the end, because recv_family_info writes to
// them without null tests.
bool XFamilyInfo::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    buildFigures();
    _notice = addRichEdit({{42, 48}, {372, 108}}, 20, 0xFFFFFF);
    _notice->_maxCount = 300;
    addButton({"data/family/main/3.png", "data/family/main/4.png", ""}, {360, 165},
              &XFamilyInfo::onButtonClickChangeNotice);
    const int columns[4] = {11005008, 11000299, 12000060, 11005009};
    const float xs[4] = {520, 630, 725, 860};
    for (int i = 0; i < 4; ++i) {
        addLabel(TextId{columns[i]}, centre(xs[i], 505), {.size = 22, .anchor = {0.5f, 0.5f}});
    }
    _list = addList({{445, 121}, {492, 371}}, {492, 56});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XFamilyInfoItem*>(row)); });
    _online = addLabel("", {450, 50}, {.size = 20});
    _member = addButton({"data/family/main/7.png", "data/family/main/8.png", ""}, {640, 39},
                        &XFamilyInfo::onButtonClickMember);
    _member->bindTips("data/commonui/info.png", {109, 29});
    _member->showTips(false);
    _build = addButton({"data/family/main/9.png", "data/family/main/10.png", ""}, {790, 39},
                       &XFamilyInfo::onButtonClickBuild);
    // The request goes out each time the page is built; the held record fills the page until the
    // answer comes. The id test skips a record emptied by clearData, which still exists but has
    // family id 0.
    send_family_info(ownFamilyId());
    if (heldFamily() && heldFamily()->m_summary.m_family_id > 0) recv_family_info(*heldFamily());
    return true;
}

// Lays out one caption and one value label a row. The contribution and benefit rows get a score
// icon, funds and upkeep a gold icon, and their values move right from 137 to 165 to make room.
void XFamilyInfo::buildFigures() {
    for (int row = 0; row < 10; ++row) {
        const float y = rowY(row);
        addLabel(TextId{kCaptions[row]}, {32, y}, {.size = 18});
        float x = 137;
        if (row == kContribution || row == kBenefit) {
            addPicture("data/family/main/familyscore.png", {133, y - 4});
            x = 165;
        } else if (row == kFunds || row == kUpkeepRow) {
            addPicture("data/family/main/familygold.png", {133, y - 4});
            x = 165;
        }
        if (row == kFunds) {
            addPicture("data/family/main/11.png", {165, 280});
            _bar = addBar(this, "data/family/main/12.png", {165, 280});
            _funds = addLabel("", centre(235, 290), {.size = 18, .anchor = {0.5f, 0.5f}});
            _funds->setLocalZOrder(3);
            // The funds row leaves here without an entry in _values; its text lives in _funds,
            // over the bar. Writing to _values[kFunds] would not reach it.
            continue;
        }
        _values[row] = addLabel("", {x, y}, {.size = 22, .color = kYellow});
    }
    // Placed by hand beside the apprentice row (372) and, for the second button, the benefit row
    // (212). If rowY changes, these heights have to follow.
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {326, 373}, &XFamilyInfo::onButtonClickHelp1)
        ->setScale(0.5f);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {326, 213}, &XFamilyInfo::onButtonClickHelp2)
        ->setScale(0.5f);
}

void XFamilyInfo::send_family_info(int familyId) {
    proto::m_family_info_tos request;
    request.m_family_id = familyId;
    features::sendMessage(request);
}

void XFamilyInfo::recv_family_info(const proto::m_family_info_toc& message) {
    const auto& summary = message.m_summary;
    _values[kName]->setString(summary.m_family_name);
    _values[kLevel]->setString(formatText("Lv%d", summary.m_level));
    _values[kMembers]->setString(formatText("%d/%d", summary.m_member_num, summary.m_max_member_num));
    _values[kContribution]->setString(formatText("%d", message.m_self_info.m_devote));
    _values[kBenefit]->setString(formatText("%d", message.m_self_info.m_benefit));
    for (const auto& notice : summary.m_notices) {
        // Only kind 1 is shown here. The recruiting text, kind 2 in the cache, is passed over.
        if (notice.m_type == 1) _notice->setString(notice.m_content);
    }
    const auto* hall = data::XFamilyBulidFamilyXml::Instance();
    // A level without a table row leaves upkeep, funds and bar as they were.
    if (const auto* row = hall->getData(summary.m_level)) {
        _values[kUpkeepRow]->setString(formatText(kUpkeep, row->fixcost));
        _funds->setString(formatText("%d", summary.m_funds));
        // Funds can be negative: the figure turns red and the bar is held at 0 instead of being
        // given a negative share.
        if (summary.m_funds < 0) {
            _funds->setTextColor(engine::Color4B(kRed));
            _bar->setPercentage(0);
        } else {
            _funds->setTextColor(engine::Color4B(engine::Color3B::WHITE));
            _bar->setPercentage(fundsPercent(summary.m_funds, row->levelupcost));
        }
    }
    resetMemberList();
    // No table row for the next level means the family is at the top, so there is no cost to fill
    // the bar against. This must follow the block above, whose bar and colour it overrides: with
    // funds of 500 the text goes from white to black on a full bar, while negative funds stay red.
    // sat::add keeps the level from overflowing.
    if (!hall->getData(sat::add(summary.m_level, 1))) {
        _bar->setPercentage(100);
        _funds->setTextColor(engine::Color4B(summary.m_funds < 0 ? kRed : engine::Color3B::BLACK));
    }
    // The building dialog may be open on top of the hub; whichever of its two pages is up is
    // redrawn from here so that it follows the new record.
    if (auto* build = LayerManager::Instance()->getDialogByTag(kTagBuild)) {
        if (auto* page = dynamic_cast<XFamilyBuildFamilyLayer*>(build->getChildByTag(kTagBuildFamily))) {
            page->updateShow();
        }
        if (auto* page = dynamic_cast<XFamilyBuildSkillLayer*>(build->getChildByTag(kTagBuildSkill))) {
            page->updateShow();
        }
    }
    updateTips();
}

// Rebuilds the list from the cache, not from a message, so handlers must change the record before
// calling it. Without a record the old rows stay.
void XFamilyInfo::resetMemberList() {
    const auto* record = heldFamily();
    if (!record) return;
    _list->reset();
    int online = 0;
    int apprentices = 0;
    for (const auto& member : record->m_members) {
        // Apprentices and the own post are taken before the online test, so offline members count
        // as well. With three apprentices of whom one is online, the list gets one row for them
        // but the figure reads 3.
        if (member.m_member_level == kFamilyApprentice) ++apprentices;
        if (member.m_role_id == ownRoleId()) _values[kPost]->setString(postName(member.m_member_level));
        if (!member.m_is_online) continue;
        ++online;
        auto* row = XFamilyInfoItem::create();
        row->setup(member);
        _list->addItem(row);
        // Selected only after being added, because onListItemSelected first clears the rows in the
        // list and then marks this one.
        if (member.m_role_id == ownRoleId()) onListItemSelected(row);
    }
    _online->setString(formatText(kOnlineCount, online, static_cast<int>(record->m_members.size())));
    if (const auto* row = data::XFamilyBulidFamilyXml::Instance()->getData(record->m_summary.m_level)) {
        _values[kApprentices]->setString(formatText("%d/%d", apprentices, row->xtmax));
    }
    _values[kHead]->setString(record->m_summary.m_leader_name);
}

// The reply's fields are not used: the new text is read from the editor that is still open. It has
// to be copied into the record before close(), after which the editor may be gone. If the editor
// was closed earlier, the record keeps its text and the label is just set again.
void XFamilyInfo::recv_m_family_set_notice_toc(const proto::m_family_set_notice_toc&) {
    auto* record = heldFamily();
    if (auto* editor = dynamic_cast<XFamilySetNoticeLayer*>(LayerManager::Instance()->getDialogByTag(kTagNotice))) {
        if (record) {
            for (auto& notice : record->m_summary.m_notices) {
                if (notice.m_type == 1) notice.m_content = editor->text();
            }
        }
        editor->close();
    }
    // The kind-1 notice is the one this page shows; the first of the list may be the recruiting text.
    if (record) _notice->setString(familyNotice(record->m_summary.m_notices));
}

void XFamilyInfo::updateMoney() {
    const auto* record = heldFamily();
    if (!record) return;
    _values[kContribution]->setString(formatText("%d", record->m_self_info.m_devote));
    // The benefit row shows the benefit figure, as a new record does; the contribution has its own row.
    _values[kBenefit]->setString(formatText("%d", record->m_self_info.m_benefit));
}

// Shows the dot when three things hold: the cache has set the application flag, the player is in a
// family, and the mission cache reports the family entry as open.
void XFamilyInfo::updateTips() {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Group;
    const bool open = ownFamilyId() >= 1 && XMissionCache::Instance()->isOpen(gate);
    _member->showTips(XRoleCache::Instance()->_tipFamilyApply && open);
}

void XFamilyInfo::onListItemSelected(XFamilyInfoItem* row) {
    // Null comes from the failed cast in the list's callback; the present selection then stays.
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XFamilyInfoItem*>(_list->getItem(i))) item->select(false);
    }
    row->select(true);
}

void XFamilyInfo::onButtonClickHelp1() {
    commerce::commerceHost().openHelp(kHelpApprentices);
}

void XFamilyInfo::onButtonClickHelp2() {
    commerce::commerceHost().openHelp(kHelpBenefit);
}

void XFamilyInfo::onButtonClickChangeNotice() {
    auto* editor = XFamilySetNoticeLayer::create();
    if (!editor) return;
    editor->show();
    const float height = engine::Director::getInstance()->getWinSize().height;
    // Puts the dialog's upper edge at the top of the window, assuming y is its lower edge: in a
    // window 640 high, a dialog 400 high at scale 0.5 goes to 640 - 200 = 440. It is set after
    // show(), so nothing show() does to the position can override it.
    editor->setPositionY(height - editor->getScale() * editor->getContentSize().height);
}

void XFamilyInfo::onButtonClickMember() {
    if (auto* members = XFamilyMemberLayer::create()) members->push();
}

void XFamilyInfo::onButtonClickBuild() {
    if (auto* build = XFamilyBuildLayer::create()) build->push();
}

}  // namespace family

namespace nav {

// The shop is a screen of its own and returns early, leaving the family list open. For the rest
// the hub starts on the info page its init puts up, and a non-zero childPage replaces that before
// the push, so the player sees only the page asked for. With childPage 0, subIndex is ignored.
void openFamily(int childPage, int subIndex) {
    if (childPage == family::kPageShop) {
        if (auto* shop = family::XFamilyShop::create()) {
            shop->SetFamilyShopType(family::kFamilyShopType);
            shop->push();
        }
        return;
    }
    // A family just founded leaves the list behind it: the panel takes its place.
    if (auto* list = LayerManager::Instance()->getDialogByTag(family::kTagList)) list->close();
    auto* hub = family::XFamily::create();
    if (!hub) return;
    if (childPage != 0) hub->setChild(childPage, subIndex);
    hub->push();
}

}  // namespace nav
