// The screen functions of the character feature: each screen is made, given what it shows and opened the way its
// callers expect.

#include "features/character/role/equip_group.h"
#include "features/character/role/other_role.h"
#include "features/character/role/role_func.h"
#include "features/character/role/role_screen.h"
#include "features/character/skills/skill_panel.h"
#include "features/character/titles/title_panel.h"
#include "features/social/friends/friend_cache.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"

namespace nav {

namespace {
// Relation codes as the friend cache holds them; openTargetMenu uses 0 for a role the cache does
// not know.
constexpr int kRelationFriend = 1;
constexpr int kRelationEnemy = 2;
}  // namespace

void openRoleScreen() {
    if (auto* role = character::XRoleLayer::create()) role->push();
}

// The role screen is pushed first so that the suit dialog comes up over it, and the dialog gets
// its data before it is shown.
void openRoleEquipGroup() {
    openRoleScreen();
    if (auto* suits = character::XRoleEquipGroup::create()) {
        suits->setData();
        suits->show();
    }
}

void openSkills() {
    if (auto* skills = character::XSkill::create()) skills->push();
}

void openTitles() {
    if (auto* titles = character::XTitle::create()) titles->push();
}

void openOtherRole(int roleId) {
    if (auto* other = character::XOtherRoleLayer::create()) {
        // Only the id is known here, so the screen asks the server for the role's attributes as it
        // opens.
        other->send_role2_getroleattr(roleId);
        other->push();
    }
}

// Builds the menu by relation, in the order the buttons are added. An enemy gets no flower, team
// or blacklist button, and delete is offered only for a friend or an enemy, add only for a role
// that is neither.
void openTargetMenu(int roleId, const std::string& name, int head, int career, float x, float y) {
    auto* menu = XRoleHeadMenu::create();
    if (menu == nullptr) return;
    const auto* known = XFriendCache::Instance()->getFriend(roleId);
    // A role missing from the cache gets 0 and so falls to the last branch, as does a relation
    // code other than the two named above.
    const int relation = known ? known->m_relation : 0;
    if (relation == kRelationFriend) {
        menu->addButtonFlower(roleId, name, head);
        menu->addButtonMaid(roleId, name);
        menu->addButtonView(roleId);
        menu->addButtonTeam(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonBlack(name);
        menu->addButtonDelete(roleId, name);
        menu->addButtonFollow();
    } else if (relation == kRelationEnemy) {
        menu->addButtonView(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonDelete(roleId, name);
        menu->addButtonFollow();
    } else {
        menu->addButtonFlower(roleId, name, head);
        menu->addButtonAdd(name);
        menu->addButtonView(roleId);
        menu->addButtonTeam(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonBlack(name);
        menu->addButtonFollow();
    }
    // Set after the buttons are in and before show(): the y given by the caller is lowered by the
    // menu's button height.
    menu->_showPos = {x, y - menu->getMenuButtonHeight()};
    menu->_touchClose = true;
    menu->show();
}

}  // namespace nav
