#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"

// The player's shortcut layout as the server keeps it: nine slots, each holding a skill or an item. It keeps the
// last layout the server sent and sends the whole layout back after each change.

enum XShortcutType { ShortcutNone = 0, ShortcutSkill = 1, ShortcutItem = 2 };

inline constexpr int kShortcutSlots = 9;

class XShortcutCache {
public:
    static XShortcutCache* Instance();

    void recv_shortcut_init(const boost::intrusive_ptr<proto::m_shortcut_init_toc>& message);
    /// Places one assignment (a skill moved to another slot leaves its old one) and sends the layout. A slot outside
    /// 1..9 is refused; before the server's layout has come, the change starts an empty one.
    void update(const proto::p_shortcut& entry);
    void send_shortcut_update() const;

    /// The held layout; null before the first one.
    const proto::m_shortcut_init_toc* layout() const { return _layout.get(); }
    void clear() { _layout.reset(); }

private:
    boost::intrusive_ptr<proto::m_shortcut_init_toc> _layout;
};

/// The wheel's groups for a number of placeable learned skills: 1 for up to 3, 2 for up to 6, else 3.
int shortcutGroupCount(int placeableSkills);
/// The slots of group g (1..3): 3g-2 .. 3g.
bool slotInGroup(int slot, int group);
/// The group after or before the current one, wrapping.
int nextGroup(int group, int count, bool forward);
