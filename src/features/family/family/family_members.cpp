/*
 * Runs the member screen: three tabs over one page at a time, with the member list as the first
 * page. XFamilyMemberLayer::setChild swaps the pages, and XFamilyRoleList draws one row per member
 * of the record that heldFamily returns. A tap on a row hands the row's copied data to
 * XFamilyRoleMenu, where contacts, dismissal and changes of post begin; XFamilyMemberLevelMenu
 * lists the posts the own role may grant. Dismissals and new posts leave as requests and no
 * member's data is altered here, so the list relies on the server's answers, which XFamilyRoleList
 * listens for.
 */
#include "features/family/family/family_members.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_list.h"
#include "features/family/family/family_notice.h"
#include "features/family/family/family_recruit.h"
#include "features/family/family/family_widgets.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/family_country/m_family_fire_tos.h"
#include "protocol/messages/family_country/m_family_member_change_tos.h"
#include "protocol/messages/family_country/m_family_quit_tos.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/toast.h"

namespace family {

namespace {

// Left edge of the name and class in the role menu. setup subtracts it, together with the margin,
// from the menu's width to find the room these texts have.
constexpr float kLabelX = 125;
constexpr float kLabelMargin = 12;

constexpr TextId kOnlineCount{11000112};
// The days since the member was last online (the titles' "%d days left" would read as a time limit).
constexpr TextId kDaysOffline{11005041};
constexpr TextId kFireQuestion{11000130};
constexpr TextId kHeadQuestion{11000129};
constexpr engine::Size kRowSize{917, 56};
constexpr float kLineInset = 12;  // the row's line is drawn this far in from each end
// The line's inner rule lies 8 in from its edge; texts keep inside it.
constexpr float kTextInset = kLineInset + 8;
constexpr float kColumnGap = 6;
// The one m_relation value that greys the Add button in the role menu.
constexpr int kFriendRelation = 1;
constexpr float kHeadSize = 90;

// Describes one column for both the header and the rows. In the table below headerX is x less 42
// throughout, so moving a column means changing both numbers. A sortType above 0 makes the header
// a button and is handed to sortMemberByType; 0 gives a plain picture with a caption.
struct Column {
    float x;        // the row label's centre
    float headerX;  // the header's left edge
    int caption;
    int sortType;  // 0: no sort
    const char* picture;
};
// The columns stand evenly across the row, so that a class or country name of the text table fits its column.
constexpr Column kColumns[9] = {
    {70, 28, 11000252, 0, "data/family/member/1.png"},   {155, 113, 11000299, 1, "data/family/member/5.png"},
    {238, 196, 12000060, 2, "data/family/member/5.png"}, {330, 288, 11005009, 3, "data/family/member/5.png"},
    {415, 373, 11000735, 4, "data/family/member/3.png"}, {500, 458, 11000736, 5, "data/family/member/3.png"},
    {600, 558, 11005011, 0, "data/family/member/5.png"}, {722, 680, 11005012, 0, "data/family/member/5.png"},
    {855, 813, 11005013, 0, "data/family/member/1.png"},
};

// Gives the pressed picture for a sortable header: 3.png leads to 4.png, and any other picture to
// 6.png, which suits the 5.png headers. The view compares the text of the paths and not the
// pointers.
const char* kSortPressed(const char* normal) {
    return std::string_view(normal) == "data/family/member/3.png" ? "data/family/member/4.png"
                                                                  : "data/family/member/6.png";
}

}  // namespace

// --- The member screen ---------------------------------------------------------------------------------------

XFamilyMemberLayer* XFamilyMemberLayer::create() {
    return createScreen<XFamilyMemberLayer>();
}

XFamilyMemberLayer::XFamilyMemberLayer() {
    setTag(kTagMembers);
}

bool XFamilyMemberLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    struct Tab {
        const char* normal;
        const char* selected;
        float x;
        void (XFamilyMemberLayer::*click)();
    };
    // The order has to match the page numbers: setChild focuses the tab at page - kPageMembers,
    // and the red dot is bound to index 1, the applications.
    const Tab tabs[3] = {
        {"data/family/member/35.png", "data/family/member/36.png", 40, &XFamilyMemberLayer::onButtonClickMemberPage},
        {"data/family/member/37.png", "data/family/member/38.png", 210, &XFamilyMemberLayer::onButtonClickApplyPage},
        {"data/family/member/39.png", "data/family/member/40.png", 380, &XFamilyMemberLayer::onButtonClickRecordPage},
    };
    auto group = XTabButtonGroup::create();
    for (int i = 0; i < 3; ++i) {
        auto* tab = XTabButton::create();
        tab->setup({tabs[i].x, 552}, tabs[i].normal, tabs[i].selected, "");
        tab->setGroup(group);
        // click is copied into the callback because the tabs array is local to init and gone by
        // the time a tab is tapped.
        tab->_callback = [this, click = tabs[i].click](engine::Node*) {
            (this->*click)();
            return true;
        };
        addChild(tab, 10);
        _tabs[i] = tab;
    }
    // The red dot sits on the tab's corner, clear of its caption.
    _tabs[1]->bindCornerTips("data/commonui/info.png");
    _tabs[1]->showTips(XRoleCache::Instance()->_tipFamilyApply);
    // Decided once, while the screen is built: a role of level 2 gets the recruiting button, one
    // of level 3 does not. A change of post while the screen is open neither adds nor removes it.
    if (XFamilyCache::Instance()->getMyMemberLevel() < 3) {
        _recruit = addButton({"data/family/member/41.png", "data/family/member/42.png", ""}, {620, 545},
                             &XFamilyMemberLayer::onButtonClickCall);
    }
    // The first page is opened after the loop, because setChild and updateTips use the entries of
    // _tabs without a null test.
    onButtonClickMemberPage();
    return true;
}

// Drops the page on show before the next is made, so that two pages never lie over each other. The
// focus is bounded to indexes 0 to 2: a page numbered kPageMembers + 1 focuses the second tab, and
// a number outside the three focuses none. Such a number is still stored in _page, but no new page
// is added.
void XFamilyMemberLayer::setChild(int page) {
    dropPage(_current);
    const int tab = page - kPageMembers;
    if (tab >= 0 && tab < 3) _tabs[tab]->setFocus();
    _page = page;
    XLayer* shown = nullptr;
    if (page == kPageMembers) {
        // The frame belongs to the screen and outlives the pages, so each branch sets its own
        // picture; otherwise the member list's frame would stay behind the next page.
        if (_frame) _frame->setTexture("data/family/build/frame.png");
        shown = XFamilyRoleList::create();
    } else if (page == kPageApplies) {
        if (_frame) _frame->setTexture("data/commonui/frame3.png");
        shown = XGroupRequestListLayer::create();
    } else if (page == kPageRecords) {
        if (_frame) _frame->setTexture("data/commonui/frame3.png");
        shown = XFamilyEventRecordLayer::create();
    }
    if (shown) {
        shown->setPosition({0, 0});
        addChild(shown, 5);
        _current = shown;
    }
    updateTips();
}

// The dot needs three things at once: the _tipFamilyApply flag, a family of the own, and the
// openUI.Group gate reached in the missions. setChild calls this at the end, so each change of
// page brings the dot up to date.
void XFamilyMemberLayer::updateTips() {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Group;
    const bool open = ownFamilyId() >= 1 && XMissionCache::Instance()->isOpen(gate);
    _tabs[1]->showTips(XRoleCache::Instance()->_tipFamilyApply && open);
}

void XFamilyMemberLayer::onButtonClickCall() {
    auto* panel = XFamilyZhaorenLayer::create();
    if (!panel) return;
    panel->show();
    const float height = engine::Director::getInstance()->getWinSize().height;
    // Sets the panel against the top of the window. The scale counts because the content size is
    // the unscaled one: in a window 640 high, a panel of 200 at scale 0.5 gets y 540.
    panel->setPositionY(height - panel->getScale() * panel->getContentSize().height);
}

// --- A member row --------------------------------------------------------------------------------------------

XFamilyRoleListItem* XFamilyRoleListItem::create() {
    return createScreen<XFamilyRoleListItem>();
}

bool XFamilyRoleListItem::init() {
    if (!XSelectLayer::init()) return false;
    setContentSize(kRowSize);
    if (auto* line = engine::Scale9Sprite::create("data/family/member/line.png")) {
        // The row picture is shared with the shorter rows of the family page: it is stretched to this row's width
        // in nine parts, so that its border keeps its width and its rule stays where the texts expect it.
        line->setAnchorPoint({0, 0});
        line->setPosition({kLineInset, 0});
        line->setPreferredSize({kRowSize.width - 2 * kLineInset, line->getOriginalSize().height});
        addChild(line);
    }
    // An empty sprite stands in when the picture cannot be loaded, so _select can be used without
    // a null test. It lies at order 1, over the line and under the texts at order 2.
    _select = XSprite::create("data/family/member/select.png");
    if (!_select) _select = engine::Sprite::create();
    _select->setAnchorPoint({0, 0});
    _select->setVisible(false);
    addChild(_select, 1);
    for (int i = 0; i < 9; ++i) {
        _labels[i] = XTextNode::create("", XFontManager::TTFFont(), 18);
        _labels[i]->setAnchorPoint({0.5f, 0.5f});
        _labels[i]->setPosition({kColumns[i].x, 28});
        addChild(_labels[i], 2);
    }
    return true;
}

// Copies what the role menu will need, so that a tap can open it without looking the member up
// again. Then it writes the nine texts in the order of kColumns. The colours go on in steps and
// the last one wins: white or the offline colour, then the head's, then the own role's. A head who
// is offline therefore still shows in the head's colour.
void XFamilyRoleListItem::setup(const proto::p_role_member_list& member) {
    _roleId = member.m_role_id;
    _name = member.m_role_name;
    _head = member.m_head;
    _career = member.m_category;
    _memberLevel = member.m_member_level;
    const auto all = {_labels[0], _labels[1], _labels[2], _labels[3], _labels[4],
                      _labels[5], _labels[6], _labels[7], _labels[8]};
    paint(all, member.m_is_online ? engine::Color3B::WHITE : kOfflineColour);
    _labels[0]->setString(member.m_role_name);
    _labels[1]->setString(formatText("%d", member.m_level));
    _labels[2]->setString(careerName(member.m_category));
    _labels[3]->setString(postName(member.m_member_level));
    if (member.m_member_level == kFamilyHead) paint(all, kHeadColour);
    _labels[4]->setString(formatText("%d", member.m_week_funds));
    _labels[5]->setString(formatText("%d", member.m_history_funds));
    // A member with country id 0 gets an empty text, without asking countryName for a name.
    _labels[6]->setString(member.m_faction_id != 0 ? countryName(member.m_faction_id) : std::string());
    const auto& clock = data::tableContext();
    // Counted up to the server's time, so a wrongly set device clock does not change the number of
    // days.
    _labels[7]->setString(formatText(kDaysOffline, daysBetween(member.m_field6, clock.serverTime())));
    _labels[8]->setString(joinDate(clock.localTime(member.m_field12)));
    if (member.m_role_id == ownRoleId()) paint(all, kOwnColour);
    // A long value is set smaller until it keeps between its neighbours and inside the row's line.
    std::vector<XTextNode*> texts(std::begin(_labels), std::end(_labels));
    std::vector<float> centres;
    for (const auto& column : kColumns) centres.push_back(column.x);
    // Runs after the texts are set, since the fit depends on their widths. The texts may reach
    // from 20 to 897 in the row of 917, with a gap of 6 between neighbours.
    fitRowToColumns(texts, centres, kTextInset, kRowSize.width - kTextInset, kColumnGap, 12);
}

// --- The member list -----------------------------------------------------------------------------------------

XFamilyRoleList* XFamilyRoleList::create() {
    return createScreen<XFamilyRoleList>();
}

XFamilyRoleList::XFamilyRoleList() {
    setTag(kTagRoleList);
    listen(&XFamilyRoleList::recv_family_member_change);
    listen(&XFamilyRoleList::recv_family_fire);
}

// Builds the headers from kColumns, then the list, the online count and the two buttons. setup
// comes last because it fills _list and _online.
bool XFamilyRoleList::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    for (const auto& column : kColumns) {
        if (column.sortType == 0) {
            addPicture(column.picture, {column.headerX, 494});
        } else {
            const int type = column.sortType;
            auto* header =
                addButton({column.picture, kSortPressed(column.picture), ""}, {column.headerX, 494}, [this, type] {
                    XFamilyCache::Instance()->sortMemberByType(type);
                    setup();
                });
            // The caption is moved 6 to the left to leave room for the arrow at the header's right
            // end.
            header->setString(textOf(TextId{column.caption}), XFontManager::TTFFont(), 18, XTextFontType::TTF,
                              engine::Color3B::WHITE, {-6, 0});
            auto* arrow = XSprite::create("data/family/member/43.png");
            if (arrow) {
                arrow->setAnchorPoint({1, 0.5f});
                // With the anchor on its right edge, the arrow ends 4 short of the header's edge:
                // at x 80 on a header 84 wide, and at half its height.
                arrow->setPosition({header->getContentSize().width - 4, header->getContentSize().height / 2});
                header->addChild(arrow, 3);
            }
        }
        if (column.sortType == 0) {
            // A header without sorting is a bare picture, so its caption is a label of its own,
            // placed at order 20 to lie over it.
            addLabel(TextId{column.caption}, centre(column.x, 514), {.size = 18, .anchor = {0.5f, 0.5f}})
                ->setLocalZOrder(20);
        }
    }
    _list = addList({{22, 120}, {917, 372}}, kRowSize);
    _list->setTarget([this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XFamilyRoleListItem*>(row)); });
    _online = addLabel("", {60, 60}, {.size = 22});
    addButton({"data/family/member/7.png", "data/family/member/8.png", ""}, {560, 30}, &XFamilyRoleList::onButtonExit);
    addButton({"data/family/member/9.png", "data/family/member/10.png", ""}, {750, 30},
              &XFamilyRoleList::onButtonClickFamilyPage);
    setup();
    return true;
}

// Rebuilds the rows in the order the record holds them and counts those online on the way: 3 of 12
// passes 3 and 12 to the text. The list is emptied first, so without a record it stays empty, and
// the count keeps its former text.
void XFamilyRoleList::setup() {
    _list->reset();
    const auto* record = heldFamily();
    if (!record) return;
    int online = 0;
    for (const auto& member : record->m_members) {
        auto* row = XFamilyRoleListItem::create();
        row->setup(member);
        _list->addItem(row);
        if (member.m_is_online) ++online;
    }
    _online->setString(formatText(kOnlineCount, online, static_cast<int>(record->m_members.size())));
}

// Clears the highlight on the whole list before setting it, so no earlier choice has to be
// remembered. The own row is highlighted but opens no menu, since the actions there are meant for
// another member.
void XFamilyRoleList::onListItemSelected(XFamilyRoleListItem* row) {
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XFamilyRoleListItem*>(_list->getItem(i))) item->select(false);
    }
    row->select(true);
    if (row->_roleId == ownRoleId()) return;
    if (auto* menu = XFamilyRoleMenu::create()) {
        menu->setup(row->_roleId, row->_name, row->_head, row->_career, row->_memberLevel);
        menu->show();
    }
}

// The wording of the question depends on the own post and the number of members, taken as 0
// without a record. The request leaves only on confirmation; the second callback is empty, so
// declining changes nothing.
void XFamilyRoleList::onButtonExit() {
    const auto* record = heldFamily();
    const int members = record ? record->m_summary.m_member_num : 0;
    const int question = quitQuestion(XFamilyCache::Instance()->getMyMemberLevel(), members);
    messageBox(
        TextId{question}, [] { features::sendMessage(proto::m_family_quit_tos{}); }, [] {});
}

void XFamilyRoleList::send_family_quit() {
    features::sendMessage(proto::m_family_quit_tos{});
}

void XFamilyRoleList::onButtonClickFamilyPage() {
    if (auto* list = XFamilyListLayer::create()) {
        // Set before the list is pushed: create() has already requested the families, and the
        // handler of that answer writes the own rank only in view mode.
        list->setViewMode();
        list->push();
    }
}

// --- The actions on a member ---------------------------------------------------------------------------------

XFamilyRoleMenu* XFamilyRoleMenu::create() {
    return createScreen<XFamilyRoleMenu>();
}

XFamilyRoleMenu::XFamilyRoleMenu() {
    setTag(kTagRoleMenu);
}

bool XFamilyRoleMenu::init() {
    if (!XPanel::init()) return false;
    addBackground("data/family/member/30.png");
    _showPos = PANEL_POS_CENTER;
    auto* frame = addPicture("data/role/headframe.png", {20, 285}, 2);
    // Brings the frame to 90 wide whatever the size of its picture: one of 120 is scaled by 0.75.
    frame->setScale(kHeadSize / frame->getContentSize().width);
    _nameLabel = addLabel("", {kLabelX, 345}, {.size = 22});
    _careerLabel = addLabel("", {kLabelX, 315}, {.size = 22});
    struct Look {
        XButtonPictures pictures;
        engine::Vec2 at;
        void (XFamilyRoleMenu::*click)();
    };
    // Each entry becomes _buttons[i], and setup reaches them by kAdd, kFire, kPost and
    // kFullMember, so the order here must agree with those indexes. The post button and the one
    // calling onButtonSetMember share the place {163, 146}.
    const Look looks[8] = {
        {{"data/family/member/16.png", "data/family/member/17.png", ""}, {15, 213}, &XFamilyRoleMenu::onButtonChat},
        {{"data/family/member/20.png", "data/family/member/21.png", ""}, {15, 146}, &XFamilyRoleMenu::onButtonView},
        {{"data/family/member/32.png", "data/family/member/31.png", "data/family/member/46.png"},
         {15, 79},
         &XFamilyRoleMenu::onButtonAdd},
        {{"data/family/member/24.png", "data/family/member/25.png", "data/family/member/44.png"},
         {15, 12},
         &XFamilyRoleMenu::onButtonFire},
        {{"data/family/member/19.png", "data/family/member/18.png", ""}, {163, 213}, &XFamilyRoleMenu::onButtonFlower},
        {{"data/family/member/23.png", "data/family/member/22.png", "data/family/member/45.png"},
         {163, 146},
         &XFamilyRoleMenu::onButtonMemberLevel},
        {{"data/family/member/49.png", "data/family/member/50.png", "data/family/member/51.png"},
         {163, 146},
         &XFamilyRoleMenu::onButtonSetMember},
        {{"data/family/member/33.png", "data/family/member/34.png", ""}, {163, 79}, &XFamilyRoleMenu::onButtonTeam},
    };
    for (int i = 0; i < 8; ++i) _buttons[i] = addButton(looks[i].pictures, looks[i].at, looks[i].click);
    // Hidden at first because it lies on the same spot as the post button; setup then decides the
    // visibility of both.
    _buttons[kFullMember]->setVisible(false);
    return true;
}

// The touch is claimed in each case, so nothing beneath the menu reacts to it. The point is
// converted to the menu's own coordinates, which lets it be compared with the content size
// whatever the menu's position or scale. A touch outside goes to closedByTap; one inside goes on
// to the panel.
bool XFamilyRoleMenu::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    const auto point = convertToNodeSpace(touch->getLocation());
    const auto size = getContentSize();
    if (_closeTap.began(touch->getLocation(), this)) return true;
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height) {
        closedByTap(touch->getLocation());
        return true;
    }
    XPanel::ccxTouchBegan(touch, event);
    return true;
}

void XFamilyRoleMenu::setup(int roleId, const std::string& name, int head, int career, int memberLevel) {
    _roleId = roleId;
    _name = name;
    _head = head;
    _memberLevel = memberLevel;
    // A second call of setup would otherwise leave the former member's head beneath the new one.
    if (_headPicture) _headPicture->removeFromParent();
    _headPicture =
        addPicture(XHeadPicture::headIcon(roleId, head, career), centre(20 + kHeadSize / 2, 285 + kHeadSize / 2), 1);
    // The picture may be missing or have no width, and the scale divides by that width. The head
    // is drawn 82 wide in the frame of 90, which leaves 4 on each side; a picture of 164 is scaled
    // by 0.5.
    if (_headPicture && _headPicture->getContentSize().width > 0) {
        _headPicture->setScale((kHeadSize - 8) / _headPicture->getContentSize().width);
    }
    _nameLabel->setString(name);
    _careerLabel->setString(textOf(TextId{12000060}) + ":" + careerName(career));
    // The class keeps within the menu's plate, set smaller where it is long.
    _nameLabel->shrinkToWidth(getContentSize().width - kLabelX - kLabelMargin, 14);
    _careerLabel->shrinkToWidth(getContentSize().width - kLabelX - kLabelMargin, 14);
    const auto* friends = XFriendCache::Instance()->getFriend(roleId);
    // Merely being in the friend cache is not enough: a record with another relation leaves Add as
    // it is, and so does a null one.
    if (friends && friends->m_relation == kFriendRelation) enable(_buttons[kAdd], false);
    // Compares the own post with the member's. Whether a button is shown and whether it can be
    // tapped are separate answers, so a button may be visible but greyed.
    const auto state = memberMenuState(XFamilyCache::Instance()->getMyMemberLevel(), memberLevel);
    enable(_buttons[kPost], state.postEnabled);
    _buttons[kPost]->setVisible(state.postShown);
    _buttons[kFullMember]->setVisible(state.fullMemberShown);
    if (state.fullMemberShown) enable(_buttons[kFullMember], true);
    enable(_buttons[kFire], state.fireEnabled);
    _buttons[kFire]->setVisible(state.fireShown);
}

// This and the other contact actions use the id, name or head that setup stored, and close the
// menu once the action has been started.
void XFamilyRoleMenu::onButtonChat() {
    chat(_roleId);
    close();
}

void XFamilyRoleMenu::onButtonView() {
    view(_roleId);
    close();
}

void XFamilyRoleMenu::onButtonAdd() {
    add(_name);
    close();
}

void XFamilyRoleMenu::onButtonFlower() {
    flower(_roleId, _name, _head);
    close();
}

void XFamilyRoleMenu::onButtonTeam() {
    team(_roleId);
    close();
}

// The menu stays open beneath the question. Confirming sends the request and closes the menu;
// declining leaves it as it was.
void XFamilyRoleMenu::onButtonFire() {
    const int roleId = _roleId;
    messageBox(
        formatText(kFireQuestion, _name),
        [this, roleId] {
            proto::m_family_fire_tos request;
            request.m_role_id = roleId;
            features::sendMessage(request);
            close();
        },
        [] {});
}

// Sends level 5 through the same request as the post menu, but straight away, without a choice or
// a question.
void XFamilyRoleMenu::onButtonSetMember() {
    proto::m_family_member_change_tos request;
    request.m_role_id = _roleId;
    request.m_member_level = 5;
    features::sendMessage(request);
    close();
}

// Takes the member's level from the held record and not from the one stored at setup, so a post
// changed since the menu opened is taken into account. Nothing opens if the record is gone or the
// member is no longer in it.
void XFamilyRoleMenu::onButtonMemberLevel() {
    const auto* record = heldFamily();
    if (!record) return;
    const auto it = std::find_if(record->m_members.begin(), record->m_members.end(),
                                 [this](const auto& m) { return m.m_role_id == _roleId; });
    if (it == record->m_members.end()) return;
    auto* menu = XFamilyMemberLevelMenu::create();
    if (!menu) return;
    menu->setTarget(_roleId, _name);
    // One entry per post that the own level may grant to a member of this level; where
    // grantablePosts returns none, the menu is shown without entries.
    for (const int level : grantablePosts(XFamilyCache::Instance()->getMyMemberLevel(), it->m_member_level)) {
        menu->addButton(level);
    }
    menu->_showPos = {640, 122};
    menu->show();
}

// --- The post menu -------------------------------------------------------------------------------------------

XFamilyMemberLevelMenu* XFamilyMemberLevelMenu::create() {
    return createScreen<XFamilyMemberLevelMenu>();
}

XFamilyMemberLevelMenu::XFamilyMemberLevelMenu() {
    setTag(kTagPostMenu);
}

// Adds one post as an entry. The level is captured by value, so each entry keeps its own, and
// _levels lists them in the order they were added.
void XFamilyMemberLevelMenu::addButton(int level) {
    auto* entry = XDropDownButton::create();
    entry->setup("data/commonui/tipsba1.png", "data/commonui/tipsba2.png", "");
    entry->setString(postName(level), XFontManager::TTFFont(), 20, XTextFontType::TTF, engine::Color3B::WHITE, {0, 0});
    entry->_callback = [this, level](engine::Node*) {
        onButtonChangeLevel(level);
        return true;
    };
    addMenuItem(entry);
    _levels.push_back(level);
}

// Any post but the head's is sent at once. Making another member the head is asked first, and
// declining sends nothing.
void XFamilyMemberLevelMenu::onButtonChangeLevel(int level) {
    if (level != kFamilyHead) return send_family_member_change(_roleId, level);
    const int roleId = _roleId;
    messageBox(
        formatText(kHeadQuestion, _name),
        [roleId] {
            proto::m_family_member_change_tos request;
            request.m_role_id = roleId;
            request.m_member_level = kFamilyHead;
            features::sendMessage(request);
            if (auto* menu = LayerManager::Instance()->getDialogByTag(kTagRoleMenu)) menu->close();
        },
        [] {});
}

// Closes the role menu after sending, because its buttons were set from the member's former post.
// The lookup by tag may find no menu, and the request goes out all the same.
void XFamilyMemberLevelMenu::send_family_member_change(int roleId, int level) {
    proto::m_family_member_change_tos request;
    request.m_role_id = roleId;
    request.m_member_level = level;
    features::sendMessage(request);
    if (auto* menu = LayerManager::Instance()->getDialogByTag(kTagRoleMenu)) menu->close();
}

}  // namespace family
