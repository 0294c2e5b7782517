/*
 * Draws the player's team from the cached record and turns taps into requests to the server. A tap
 * on another member's slot makes the team page open its menu for that role, while a tap on an
 * empty slot opens the invitation panel. A request leaves the screen as it is; the server's reply
 * patches the cache first and is then broadcast to the subscriptions made here, which redraw. The
 * outer panel holds one page at a time and decides when the applications tab and its badge show.
 * The page's buttons follow the own role's team id but its slots follow the cached members, so
 * both must be current before a redraw.
 */
#include "features/social/team/team_layer.h"

#include "data/item_table.h"
#include "data/social_tables.h"
#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/team/fast_team.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_requests.h"
#include "features/social/team/team_tags.h"
#include "game/navigation.h"
#include "platform/engine/event_dispatcher.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "protocol/messages/team_ranking/m_team_accept_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_auto_list_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_toc.h"
#include "protocol/messages/team_ranking/m_team_change_leader_tos.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_create_tos.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_tos.h"
#include "protocol/messages/team_ranking/m_team_kick_toc.h"
#include "protocol/messages/team_ranking/m_team_kick_tos.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_tos.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "ui/button.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/tab_button.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace team {

namespace {

constexpr TextId kGoalCaption{11005101};
constexpr TextId kInTeam{11005102};
constexpr TextId kLevel{11005107};
constexpr TextId kRecruit{11005118};
constexpr int kWorldChannel = 1;
constexpr float kMenuStep = 53;
// Added to the slot's position to place the member menu: the first slot stands at (30, 135), so
// its menu opens at (53, 200).
constexpr engine::Vec2 kMenuOffset{23, 65};
// A member's figure fills its cell inside the rim, between the level (y 40) and the name (y 361).
constexpr engine::Rect kFigureBox{14, 54, 147, 291};

const proto::p_role_base& own() {
    return XRoleCache::Instance()->_role.m_base;
}

// Goes by the own role's team id, not by the id in the cached team record; 0 means no team.
bool inTeam() {
    return own().m_team_id >= 1;
}

// Without a leader in the cache the record comes back with role id 0. The test against 0 keeps
// that from matching an own role whose id is still 0, so an empty cache means nobody leads.
bool leads() {
    const int leader = XTeamCache::Instance()->getLeaderInfo().m_role_id;
    return leader != 0 && leader == own().m_role_id;
}

// Gives an empty string for a goal the table lacks, so a recruiting text can still be built.
std::string goalName(int goal) {
    const auto* entry = data::XTeamMubiaoXml::Instance()->getData(goal);
    return entry == nullptr ? std::string() : entry->name;
}

}  // namespace

// --- Member slot ---------------------------------------------------------------------------------------------

bool XTeamItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    _bg = addPicture("data/team/info/2.png", {0, 0});
    // The button starts at y 80 and is stretched to 175 by 313, so it covers the slot up to its
    // top edge at 393 and leaves the strip with the level below it free.
    auto* touch = addButton({"data/commonui/touming.png", "data/commonui/touming.png", "data/commonui/touming.png"},
                            {0, 80}, [this] { onTouched(); });
    touch->setContentSize({kSize.width, kSize.height - 80});
    _nameLabel =
        addLabel("", centre(87, 361), {.size = 22, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    _levelLabel =
        addLabel("", centre(87, 40), {.size = 20, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    return true;
}

// Fills the slot from a cached member. The id and name are copied, because the record belongs to
// the cache and may be gone by the time the slot is tapped; a null member empties the slot
// instead.
void XTeamItem::setData(const proto::p_team_role* member) {
    if (member == nullptr) return setData();
    _roleId = member->m_role_id;
    _name = member->m_role_name;
    _bg->setTexture("data/team/info/1.png");
    _nameLabel->setString(member->m_role_name);
    _levelLabel->setString(formatText(kLevel, member->m_level));
    // The figure shows the member's clothes in its school's sheet; it is made again for every member shown.
    if (_figure != nullptr) _figure->removeFromParent();
    // Cleared before the new figure is asked for: when there is none, the slot must not keep a
    // pointer to the node it has just removed.
    _figure = nullptr;
    if (auto* figure = memberFigure(member->m_skin)) {
        fitFigure(*figure, kFigureBox);
        addChild(figure, 1);
        _figure = figure;
    }
}

// Role id 0 is what marks the slot as an empty place, and onTouched reads it to choose between the
// member menu and the invitation panel.
void XTeamItem::setData() {
    _roleId = 0;
    _name.clear();
    _bg->setTexture("data/team/info/2.png");
    _nameLabel->setString("");
    _levelLabel->setString("");
    if (_figure != nullptr) _figure->removeFromParent();
    _figure = nullptr;
}

void XTeamItem::onTouched() {
    // The own slot does nothing. Ids of 0 are left out of this test, so that an empty slot still
    // leads to the invitation panel while the own id is 0.
    if (_roleId != 0 && _roleId == own().m_role_id) return;
    if (_roleId != 0) {
        // The position is in the page's coordinates, which suits the menu because it is a child of
        // the same page.
        if (_page != nullptr) _page->showMenu(_roleId, _name, getPosition());
        return;
    }
    if (auto* invite = XTeamInviteLayer::create()) invite->show();
}

// --- Team page -----------------------------------------------------------------------------------------------

XTeamInfoLayer::XTeamInfoLayer() {
    // One generic handler serves replies of different types, since it ignores their content and
    // reads the cache again. That works only because the cache has taken in the reply before it is
    // broadcast.
    const auto redraw = [this](const auto&) { updateTeam(); };
    subscriptions().on<proto::m_team_create_toc>(redraw);
    subscriptions().on<proto::m_team_leave_toc>(redraw);
    subscriptions().on<proto::m_team_auto_list_toc>(redraw);
    subscriptions().on<proto::m_team_kick_toc>(redraw);
    subscriptions().on<proto::m_team_accept_toc>(redraw);
    subscriptions().on<proto::m_team_change_leader_toc>(redraw);
    // A goal reply changes nothing but the caption, so it gets a handler of its own instead of a
    // full redraw.
    listen(&XTeamInfoLayer::recv_team_goal);
}

bool XTeamInfoLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    // Slots are 175 wide and stand 180 apart, which leaves a gap of 5: they start at x 30, 210,
    // 390, 570 and 750, and the last one ends at 925, inside the page's 960. If one slot fails to
    // initialise, the whole page does.
    for (int i = 0; i < 5; ++i) {
        auto* slot = engine::make<XTeamItem>();
        if (!slot->init()) return false;
        // The slot reaches back to the page through this plain pointer. It does not own the page;
        // the page is its parent.
        slot->_page = this;
        slot->setPosition({30.0f + 180.0f * static_cast<float>(i), 135});
        addChild(slot, 1);
        _slots[static_cast<std::size_t>(i)] = slot;
    }
    addLabel(kGoalCaption, {50, 55}, {.size = 22});
    _goal = addButton({"data/team/info/10.png", "data/team/info/11.png", "data/dungeon/jhqy3.png"}, {110, 35},
                      &XTeamInfoLayer::onButtonGoal);
    // The text is empty for now; this call sets the font, size and colour, and showGoalName later
    // passes only the words.
    _goal->setString("", XFontManager::TTFFont(), 22, XTextFontType::TTF, engine::Color3B::WHITE, {0, 0});
    // Leave and create share one place, and so do quick and recruit. updateTeam must therefore
    // show no more than one button of each pair.
    _leave = addButton({"data/team/info/3.png", "data/team/info/4.png", ""}, {550, 33}, &XTeamInfoLayer::onButtonLeave);
    _create =
        addButton({"data/team/info/12.png", "data/team/info/13.png", ""}, {550, 33}, &XTeamInfoLayer::onButtonCreate);
    _quick = addButton({"data/team/info/14.png", "data/team/info/15.png", ""}, {750, 33},
                       &XTeamInfoLayer::onButtonQuickTeam);
    _recruit =
        addButton({"data/team/info/5.png", "data/team/info/6.png", ""}, {750, 33}, &XTeamInfoLayer::onButtonRecruit);
    _recruit->setVisible(false);
    // Comes after the slots and buttons are made, because it uses them without a null check.
    updateTeam();
    registerTouchListener(false);
    return true;
}

// A goal that the table does not know leaves the caption as it was.
void XTeamInfoLayer::showGoalName(int goal) {
    if (const auto* entry = data::XTeamMubiaoXml::Instance()->getData(goal)) _goal->setString(entry->name);
}

// Redraws the slots and buttons from the cache and the own role. With three members, the leader
// sees three figures and two empty places to invite into, while another member sees three slots
// and the last two are hidden. With an empty cache nobody leads, so all five slots are hidden.
void XTeamInfoLayer::updateTeam() {
    auto* cache = XTeamCache::Instance();
    const auto& members = cache->_team.m_members;
    const bool leader = leads();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        auto* slot = _slots[i];
        // Shown again first, since an earlier redraw may have hidden the slot.
        slot->setVisible(true);
        if (i < members.size()) {
            slot->setData(&members[i]);
        } else if (leader) {
            slot->setData();
        } else {
            slot->setVisible(false);
        }
    }
    // Here the own role's team id decides, not the number of cached members.
    if (!inTeam()) {
        _create->setVisible(true);
        _quick->setVisible(true);
        _leave->setVisible(false);
        _recruit->setVisible(false);
        showGoalName(0);
    } else {
        _leave->setVisible(true);
        _create->setVisible(false);
        _quick->setVisible(false);
        // Only the leader may recruit; for other members this place stays empty, as the quick
        // button is hidden too.
        _recruit->setVisible(leader);
        showGoalName(cache->_team.m_goal_id);
    }
}

// Takes the goal from the reply itself, so the caption does not depend on the cached goal.
void XTeamInfoLayer::recv_team_goal(const proto::m_team_goal_toc& reply) {
    showGoalName(reply.m_goal_id);
}

// Sends the goal kept in the cache, which onGoalChosen may have set before there was a team. The
// page changes when the reply arrives.
void XTeamInfoLayer::onButtonCreate() {
    if (inTeam()) return features::toastText(kInTeam.value);
    proto::m_team_create_tos create;
    create.m_role_id = own().m_role_id;
    create.m_goal_id = XTeamCache::Instance()->_team.m_goal_id;
    features::sendMessage(create);
}

void XTeamInfoLayer::onButtonLeave() {
    if (!inTeam()) return features::toastText(kInTeam.value);
    proto::m_team_leave_tos leave;
    // The team id is taken from the own role, the same value that inTeam tests.
    leave.m_team_id = own().m_team_id;
    features::sendMessage(leave);
}

void XTeamInfoLayer::onButtonQuickTeam() {
    auto* panel = XFastTeamLayer::create();
    if (panel == nullptr) return;
    // The request goes out before the panel is shown, so the answer is already on its way when it
    // opens.
    panel->send_team_info();
    panel->show();
}

// Posts the recruiting text to the world channel with the goal's name and the leader's role id
// filled in.
void XTeamInfoLayer::onButtonRecruit() {
    const auto text = formatText(kRecruit, goalName(XTeamCache::Instance()->_team.m_goal_id),
                                 XTeamCache::Instance()->getLeaderInfo().m_role_id);
    XChatManager::Instance()->sendChatMessage(text, kWorldChannel);
}

// Opens or closes the goal list. The list is built at the first press and kept, so later presses
// only switch its visibility. A player without a team may choose a goal for the team to come;
// inside a team only the leader may.
void XTeamInfoLayer::onButtonGoal() {
    if (XTeamCache::Instance()->_team.m_team_id > 0 && !leads()) return;
    if (_goals == nullptr) {
        _goals = addList({110, 110, 171, 400}, {171, 57}, 1, {0, 0});
        _goals->setItemBg("data/team/fastteam/33.png", "data/team/fastteam/34.png");
        _goals->setScrollBarVisible(false);
        // Above the slots, which are added at order 1, and below the member menu at 6.
        _goals->setLocalZOrder(5);
        for (const int goal : data::XTeamMubiaoXml::Instance()->getAllID()) {
            auto* item = engine::make<XFastTeamItem>();
            if (!item->init()) continue;
            item->setData(goal);
            _goals->addItem(item);
        }
        // The callback gets a plain node, so the cast picks out goal rows and ignores anything
        // else.
        _goals->setTarget([this](engine::Node* node, int) {
            if (auto* item = dynamic_cast<XFastTeamItem*>(node)) onGoalChosen(item->goal());
        });
        // Hidden here because the switch that follows turns the visibility round: the first press
        // then ends with the list open.
        _goals->setVisible(false);
    }
    _goals->setVisible(!_goals->isVisible());
}

// The right to choose is tested again, as the leader may have changed while the list was open.
void XTeamInfoLayer::onGoalChosen(int goal) {
    auto* cache = XTeamCache::Instance();
    if (cache->_team.m_team_id > 0 && !leads()) return;
    // Stored at once, without waiting for the server, so that onButtonCreate can send it.
    cache->_team.m_goal_id = goal;
    if (_goals != nullptr) _goals->setVisible(false);
    // Without a team there is no one to tell, so the caption changes right here. In a team it
    // waits for the goal reply.
    if (!inTeam()) return showGoalName(goal);
    proto::m_team_goal_tos set;
    set.m_goal_id = goal;
    features::sendMessage(set);
}

// Opens the menu for another member, building it at the first use. The role and name are kept in
// fields because the shared buttons act on whichever member was tapped last.
void XTeamInfoLayer::showMenu(int roleId, const std::string& name, engine::Vec2 position) {
    if (roleId == own().m_role_id) return;
    const auto& members = XTeamCache::Instance()->_team.m_members;
    // The role may have left the team since its slot was drawn; then no menu opens.
    if (std::none_of(members.begin(), members.end(), [&](const auto& m) { return m.m_role_id == roleId; })) return;
    const bool isFriend = XFriendCache::Instance()->getFriend(roleId) != nullptr;
    if (_menu == nullptr) {
        _menu = XLayer::create();
        addChild(_menu, 6);
        const std::array<XButtonPictures, 4> pictures{{
            {"data/team/info/20.png", "data/team/info/21.png", ""},
            {"data/team/info/18.png", "data/team/info/19.png", ""},
            {"data/team/info/16.png", "data/team/info/17.png", ""},
            {"data/team/info/22.png", "data/team/info/23.png", ""},
        }};
        // Must stay in the order of the pictures above, and the indexes 0 to 3 are used again
        // below to show and place the buttons.
        const std::array<void (XTeamInfoLayer::*)(), 4> actions{
            &XTeamInfoLayer::onMenuKick, &XTeamInfoLayer::onMenuLeader, &XTeamInfoLayer::onMenuFriend,
            &XTeamInfoLayer::onMenuView};
        for (std::size_t i = 0; i < 4; ++i) {
            // The member pointer is copied into the callback, since the array it comes from ends
            // with this call.
            _menuButtons[i] = _menu->addButton(pictures[i], {0, 0}, [this, action = actions[i]] {
                _menu->setVisible(false);
                (this->*action)();
            });
        }
    }
    _menuRole = roleId;
    _menuName = name;
    _menu->setPosition(position + kMenuOffset);
    // The height at which the next button goes, counted upwards from the menu's lower edge. A
    // leader tapping someone who is not a friend gets buttons at 0, 53, 106 and 159 and a menu 212
    // high; a plain member tapping a friend gets only the view button at 0 and a height of 53.
    float place = 0;
    const bool leader = leads();
    // The menu is reused, so buttons left over from the previous member are hidden first.
    for (auto* button : _menuButtons) button->setVisible(false);
    if (leader) {
        _menuButtons[0]->setVisible(true), _menuButtons[0]->setPosition({0, 0});
        _menuButtons[1]->setVisible(true), _menuButtons[1]->setPosition({0, kMenuStep});
        place = 2 * kMenuStep;
    }
    if (!isFriend) {
        _menuButtons[2]->setVisible(true), _menuButtons[2]->setPosition({0, place});
        place += kMenuStep;
    }
    _menuButtons[3]->setVisible(true), _menuButtons[3]->setPosition({0, place});
    // The size has to follow the buttons shown, because ccxTouchBegan uses the menu's bounding box
    // to tell whether a touch lies outside it.
    _menu->setContentSize({131, place + kMenuStep});
    _menu->setVisible(true);
}

void XTeamInfoLayer::onMenuKick() {
    proto::m_team_kick_tos kick;
    kick.m_role_id = _menuRole;
    features::sendMessage(kick);
}

// Names the team by the cached id, along with the role and name kept by showMenu.
void XTeamInfoLayer::onMenuLeader() {
    proto::m_team_change_leader_tos change;
    change.m_team_id = XTeamCache::Instance()->_team.m_team_id;
    change.m_role_id = _menuRole;
    change.m_role_name = _menuName;
    features::sendMessage(change);
}

// The request names the player by role name, not by id.
void XTeamInfoLayer::onMenuFriend() {
    proto::m_friend_request_tos request;
    request.m_role_name = _menuName;
    features::sendMessage(request);
}

void XTeamInfoLayer::onMenuView() {
    nav::openOtherRole(_menuRole);
}

bool XTeamInfoLayer::ccxTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A touch outside the open goal list or member menu closes it and goes no further; any other passes on.
    const auto point = touch->getLocation();
    // False for a popup that was never built or is hidden, so such a popup neither closes nor
    // holds back a touch.
    const auto outside = [&](XControl* popup) {
        return popup != nullptr && popup->isVisible() && !popup->getGlobalBoundingBox().containsPoint(point);
    };
    // A quick tap after the click that opened a popup is dropped, not taken for a touch that closes it.
    if ((outside(_goals) || outside(_menu)) && _closeTap.began(point, this)) {
        // The dropped tap is still swallowed, so that it does not reach what lies beneath the
        // popup.
        if (_listener) _listener->setSwallowTouches(true);
        return true;
    }
    const auto closes = [&](XControl* popup) {
        if (!outside(popup)) return false;
        popup->setVisible(false);
        return true;
    };
    // Both popups are tried, so that a touch outside closes either or both.
    const bool goalsClosed = closes(_goals);
    const bool menuClosed = closes(_menu);
    const bool consumed = goalsClosed || menuClosed;
    if (consumed) XTapGuard::clicked(point, this);
    // The listener keeps this setting between touches, so it is written both ways: without the
    // reset, a touch that closed a popup would leave later ones swallowed as well.
    if (_listener) _listener->setSwallowTouches(consumed);
    return consumed;
}

void XTeamInfoLayer::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    _closeTap.ended(touch->getLocation());
}

// --- Panel ---------------------------------------------------------------------------------------------------

XTeamLayer* XTeamLayer::create() {
    return createScreen<XTeamLayer>();
}

XTeamLayer::XTeamLayer() {
    setTag(kTeamPanelTag);
    listen(&XTeamLayer::recv_team_create);
    listen(&XTeamLayer::recv_team_leave);
    listen(&XTeamLayer::recv_team_apply);
}

bool XTeamLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/team/info/9.png");
    addMaskLayer(kMaskColor);
    _tabs = addTabs(
        {{"data/team/create/5.png", "data/team/create/6.png"}, {"data/team/create/7.png", "data/team/create/8.png"}},
        {42, 550}, {140, 0}, [this](int index) { setPage(index); });
    _tabs->tab(1)->bindTips("data/commonui/info.png", {130, 30});
    // The applications tab is for the leader of an existing team; recv_team_create and
    // recv_team_leave change it later.
    _tabs->tab(1)->setVisible(inTeam() && leads());
    showBadge(!XTeamCache::Instance()->_applications.empty());
    // The page index starts at -1, so this first call builds the team page. It needs the tabs in
    // place, since setPage selects one of them.
    setPage(0);
    return true;
}

bool XTeamLayer::requestTabShown() const {
    return _tabs->tab(1)->isVisible();
}

void XTeamLayer::showBadge(bool shown) {
    _badge = shown;
    _tabs->tab(1)->showTips(shown);
}

// Swaps the page: the old one is removed and the new one built from scratch, so it starts from the
// current cache.
void XTeamLayer::setPage(int page) {
    // Both conditions count: if the page could not be created last time, choosing the same tab
    // tries again.
    if (page == _pageIndex && _page != nullptr) return;
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    _pageIndex = page;
    XLayer* shown = nullptr;
    if (page == 0) {
        shown = createScreen<XTeamInfoLayer>();
    } else {
        shown = createScreen<XTeamRequestLayer>();
        // Opening the applications counts as having seen them, so the badge goes.
        showBadge(false);
    }
    if (shown == nullptr) return;
    shown->setPosition({0, 0});
    addChild(shown, 2);
    _page = shown;
    // Focusing the tab calls back here, where the page shown already ends it.
    _tabs->select(page);
}

void XTeamLayer::recv_team_create(const proto::m_team_create_toc& /*reply*/) {
    // The cached record's leader id is compared here, so a team that someone else leads does not
    // bring up the tab.
    if (inTeam() && XTeamCache::Instance()->_team.m_leader_id == own().m_role_id) _tabs->tab(1)->setVisible(true);
}

void XTeamLayer::recv_team_leave(const proto::m_team_leave_toc& /*reply*/) {
    _tabs->tab(1)->setVisible(false);
}

void XTeamLayer::recv_team_apply(const proto::m_team_apply_toc& /*reply*/) {
    // While the applications are on screen their own page updates the list, and a badge would
    // announce nothing new.
    if (_pageIndex == 1) return showBadge(false);
    // A reply can also take the last application off, so the badge needs at least one still
    // waiting, and a player who leads.
    if (!XTeamCache::Instance()->_applications.empty() && leads()) showBadge(true);
}

}  // namespace team

namespace nav {

// Does nothing when the panel cannot be created.
void openTeam() {
    if (auto* panel = team::XTeamLayer::create()) panel->push();
}

}  // namespace nav
