/*
 * Keeps one shortcut layout for the whole program, changes it entry by entry and sends it back to
 * the server in full. The free functions at the end are the pure arithmetic of the group wheel and
 * touch no state.
 */
#include "hud/widgets/shortcut_cache.h"

#include <algorithm>

#include "features/services/game_services.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_shortcut_update_tos.h"
#include "protocol/messages/login_system/p_shortcut.h"

XShortcutCache* XShortcutCache::Instance() {
    static XShortcutCache cache;
    return &cache;
}

void XShortcutCache::recv_shortcut_init(const boost::intrusive_ptr<proto::m_shortcut_init_toc>& message) {
    // The message is shared, not copied, so a later update() edits this same object.
    _layout = message;
}

void XShortcutCache::update(const proto::p_shortcut& entry) {
    if (entry.m_slot < 1 || entry.m_slot > kShortcutSlots) return;
    if (!_layout) _layout = new proto::m_shortcut_init_toc();
    auto& list = _layout->m_shortcuts;
    // Frees both the target slot and the skill's former slot. With skill 7 in slot 2 and skill 9
    // in slot 5, placing 7 in slot 5 drops both.
    std::erase_if(list, [&](const proto::p_shortcut& held) {
        return held.m_slot == entry.m_slot || held.m_skill_id == entry.m_skill_id;
    });
    list.push_back(entry);
    send_shortcut_update();
}

void XShortcutCache::send_shortcut_update() const {
    proto::m_shortcut_update_tos message;
    if (_layout) {
        message.m_shortcuts = _layout->m_shortcuts;
        message.m_token = _layout->m_token;
    }
    features::gameServices().send(message);
}

int shortcutGroupCount(int placeableSkills) {
    if (placeableSkills <= 3) return 1;
    if (placeableSkills <= 6) return 2;
    return 3;
}

bool slotInGroup(int slot, int group) {
    return slot >= 3 * group - 2 && slot <= 3 * group;
}

int nextGroup(int group, int count, bool forward) {
    if (count < 1) return 1;
    if (forward) return group >= count ? 1 : group + 1;
    return group <= 1 ? count : group - 1;
}
