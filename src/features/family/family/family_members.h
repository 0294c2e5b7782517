/*
 * Declares the member page and the widgets it works with: a layer that swaps one child page at a
 * time, a list of selectable rows, and two menus for acting on a chosen member. A row holds its
 * own copy of the member's id, name, post, career and level, and the action menu's setup takes the
 * same five values, so it needs neither the row nor the message. The level menu is told its target
 * first and then receives only the chosen level. Changes to the membership reach the list as
 * messages, and each one leads to a full setup.
 */
#pragma once

#include "features/character/role/role_func.h"
#include "features/family/family/family_rules.h"
#include "protocol/messages/family_country/m_family_fire_toc.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "ui/drop_down_menu.h"
#include "ui/panel.h"

// The member screen of a family: three tabs (the members, the applications, the event record) and, for the head
// and the second post, the recruiting button. The member list sorts by five of its columns, opens the actions on a
// tapped member, leaves the family and opens the family ranking; the action menu and the post menu act on one
// member by the own post.

namespace family {

class XFamilyMemberLayer : public XPanel {
public:
    static XFamilyMemberLayer* create();
    XFamilyMemberLayer();
    bool init() override;

    void setChild(int page);
    void updateTips();
    void onButtonClickMemberPage() { setChild(kPageMembers); }
    void onButtonClickApplyPage() { setChild(kPageApplies); }
    void onButtonClickRecordPage() { setChild(kPageRecords); }
    void onButtonClickCall();

    // Starts as kPageNone, with currentPage() null, so a caller that asks before a page has been
    // set must handle both.
    int page() const { return _page; }
    engine::Node* currentPage() const { return _current; }
    XButton* recruitButton() const { return _recruit; }
    XTabButton* applyTab() const { return _tabs[1]; }

private:
    XTabButton* _tabs[3] = {};
    XButton* _recruit = nullptr;
    int _page = kPageNone;
    engine::Node* _current = nullptr;
};

class XFamilyRoleListItem : public XSelectLayer {
public:
    static XFamilyRoleListItem* create();
    bool init() override;
    void setup(const proto::p_role_member_list& member);
    // Uses _select without a null check, so the row's highlight picture must exist before the
    // first call.
    void select(bool on) { _select->setVisible(on); }

    int _roleId = 0;
    std::string _name;
    int _head = 0;
    int _career = 0;
    int _memberLevel = 0;
    // The column is not checked: it must be 0 to 8, the range of _labels.
    XTextNode* label(int column) const { return _labels[column]; }

private:
    engine::Sprite* _select = nullptr;
    XTextNode* _labels[9] = {};
};

class XFamilyRoleList : public XLayer {
public:
    static XFamilyRoleList* create();
    XFamilyRoleList();
    bool init() override;

    void setup();
    // The message content is ignored here and in recv_family_fire. The list is set up afresh
    // instead of being patched, so setup() has to find the new state elsewhere.
    void recv_family_member_change(const proto::m_family_member_change_toc&) { setup(); }
    void recv_family_fire(const proto::m_family_fire_toc&) { setup(); }
    void onListItemSelected(XFamilyRoleListItem* row);
    void onButtonExit();
    void send_family_quit();
    void onButtonClickFamilyPage();

    CCXList* list() const { return _list; }
    XTextNode* onlineLabel() const { return _online; }

private:
    CCXList* _list = nullptr;
    XTextNode* _online = nullptr;
};

class XFamilyRoleMenu : public XPanel, public XRoleFunc {
public:
    static XFamilyRoleMenu* create();
    XFamilyRoleMenu();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void setup(int roleId, const std::string& name, int head, int career, int memberLevel);

    void onButtonChat();
    void onButtonView();
    void onButtonAdd();
    void onButtonFire();
    void onButtonFlower();
    void onButtonMemberLevel();
    void onButtonSetMember();
    void onButtonTeam();

    // The order matters, because button() uses the value as an index into _buttons: kChat is 0 and
    // kTeam is 7, which fills the eight slots. A new entry needs a larger array.
    enum Button { kChat, kView, kAdd, kFire, kFlower, kPost, kFullMember, kTeam };
    XButton* button(Button which) const { return _buttons[which]; }

private:
    int _roleId = 0;
    std::string _name;
    int _head = 0;
    int _memberLevel = 0;
    engine::Sprite* _headPicture = nullptr;
    XTextNode* _nameLabel = nullptr;
    XTextNode* _careerLabel = nullptr;
    XButton* _buttons[8] = {};
};

class XFamilyMemberLevelMenu : public XDropDownMenu {
public:
    static XFamilyMemberLevelMenu* create();
    XFamilyMemberLevelMenu();

    // Call this before a level is picked: onButtonChangeLevel receives only the level, so the
    // member it applies to has to be remembered here.
    void setTarget(int roleId, const std::string& name) {
        _roleId = roleId;
        _name = name;
    }
    void addButton(int level);
    void onButtonChangeLevel(int level);
    void send_family_member_change(int roleId, int level);

    const std::vector<int>& levels() const { return _levels; }

private:
    int _roleId = 0;
    std::string _name;
    std::vector<int> _levels;
};

}  // namespace family
