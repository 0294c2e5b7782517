#pragma once

#include <cstdint>
#include <string>

#include "ui/drop_down_menu.h"

// The actions on another player, offered wherever one is shown (the target head, a chat line's head, the friend
// panel, the family member menu, the family list): ask for friendship, remove or black-list a friend, invite to the
// team, send flowers, look at the player's maids or equipment, talk in private. XRoleFunc holds them once, without
// data, and the screens that offer them derive from it. An action with an empty key argument (role id 0, an empty
// name) does nothing.

class XRoleFunc {
public:
    /// Asks the player for friendship; no confirmation.
    void add(const std::string& name) const;
    /// Asks first, then removes the friend.
    void del(std::int32_t roleId, const std::string& name) const;
    /// Asks first, then puts the player on the black list.
    void black(const std::string& name) const;
    /// With a team of its own the role invites the player; without one it asks the server for the player's team
    /// first, and the answer applies to that team or invites the player.
    void team(std::int32_t roleId) const;
    /// The send-flowers dialog for the player.
    void flower(std::int32_t roleId, const std::string& name, std::int32_t head) const;
    /// The player's maids.
    void maid(std::int32_t roleId, const std::string& name) const;
    /// The player's equipment and attributes.
    void view(std::int32_t roleId) const;
    /// Keeps the player among the strangers and opens the private chat with it.
    void chat(std::int32_t roleId, std::int32_t head, const std::string& name, std::int32_t career) const;
    /// The private chat with a friend or a known stranger; anyone else is looked up first, and the answer opens it.
    void chat(std::int32_t roleId) const;
    /// Follows the team leader, unless the own character cannot move now.
    void follow() const;

protected:
    ~XRoleFunc() = default;
};

/// The pop-up menu of actions on another player that the role head and the chat lines open. The opener adds the
/// buttons it offers, places the menu and shows it; each button runs its action and the menu closes as a
/// drop-down does.
class XRoleHeadMenu : public XDropDownMenu, public XRoleFunc {
public:
    static constexpr PanelTag kTag = 54002;
    static XRoleHeadMenu* create();
    XRoleHeadMenu();
    ~XRoleHeadMenu() override;

    void addButtonFlower(std::int32_t roleId, const std::string& name, std::int32_t head);
    void addButtonMaid(std::int32_t roleId, const std::string& name);
    void addButtonView(std::int32_t roleId);
    void addButtonChat(std::int32_t roleId, std::int32_t head, const std::string& name, std::int32_t career);
    void addButtonBlack(const std::string& name);
    void addButtonDelete(std::int32_t roleId, const std::string& name);
    void addButtonAdd(const std::string& name);
    void addButtonFollow();
    void addButtonTeam(std::int32_t roleId);

private:
    void addButton(TextId text, std::function<void()> action);
};
