// The shortcut layout: placing skills, the groups of the wheel, and sending the whole layout.

#include <gtest/gtest.h>

#include "features/services/game_services.h"
#include "foundation/message.h"
#include "hud/widgets/shortcut_cache.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_shortcut_update_tos.h"
#include "protocol/messages/login_system/p_shortcut.h"

namespace {

// Records what the cache sends, so that a test can check the layout without a server.
class Captured : public features::GameServices {
public:
    void send(nudol::Message& message) override {
        // The cast drops every other kind of message, so the size of sent counts layout updates
        // alone. A copy is stored because the reference belongs to the caller.
        if (auto* update = dynamic_cast<proto::m_shortcut_update_tos*>(&message)) sent.push_back(*update);
    }
    std::vector<proto::m_shortcut_update_tos> sent;
};

proto::p_shortcut entry(int id, int slot) {
    proto::p_shortcut e;
    e.m_kind = ShortcutSkill;
    e.m_skill_id = id;
    e.m_slot = slot;
    return e;
}

class ShortcutCacheTest : public ::testing::Test {
protected:
    // The cache is a singleton shared by all tests in the process, so it is emptied both before
    // and after each one.
    ShortcutCacheTest() {
        features::setGameServices(&services);
        XShortcutCache::Instance()->clear();
    }
    // This body runs before the member services is destroyed, so the global pointer is cleared
    // while it still points to a live object.
    ~ShortcutCacheTest() override {
        features::setGameServices(nullptr);
        XShortcutCache::Instance()->clear();
    }
    Captured services;
};

}  // namespace

TEST_F(ShortcutCacheTest, AMovedSkillLeavesItsOldSlotAndTheWholeLayoutIsSent) {
    boost::intrusive_ptr<proto::m_shortcut_init_toc> init(new proto::m_shortcut_init_toc());
    init->m_shortcuts = {entry(101, 1), entry(102, 2)};
    init->m_token = 77;
    XShortcutCache::Instance()->recv_shortcut_init(init);
    // Skill 102 already sits in slot 2. The move must replace that entry, not add a third, and
    // must leave skill 101 alone.
    XShortcutCache::Instance()->update(entry(102, 5));
    ASSERT_EQ(services.sent.size(), 1u);
    const auto& sent = services.sent[0];
    // The token that came with the layout goes back with the update.
    EXPECT_EQ(sent.m_token, 77);
    ASSERT_EQ(sent.m_shortcuts.size(), 2u);
    EXPECT_EQ(sent.m_shortcuts[0].m_slot, 1);
    EXPECT_EQ(sent.m_shortcuts[1].m_slot, 5);
    EXPECT_EQ(sent.m_shortcuts[1].m_skill_id, 102);
}

TEST_F(ShortcutCacheTest, ALayoutNotYetHeldOrASlotOutOfRange) {
    // Slots 0 and 10 lie outside the range. Such a placement sends nothing and does not create a
    // layout either, so layout() stays null.
    XShortcutCache::Instance()->update(entry(101, 0));
    XShortcutCache::Instance()->update(entry(101, 10));
    EXPECT_TRUE(services.sent.empty());
    EXPECT_EQ(XShortcutCache::Instance()->layout(), nullptr);
    // A valid slot works even though no layout was received: the cache starts one that holds just
    // this entry.
    XShortcutCache::Instance()->update(entry(101, 3));
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_EQ(services.sent[0].m_shortcuts.size(), 1u);
}

TEST(ShortcutWheel, GroupsFollowThePlaceableSkills) {
    // A group holds three slots and there is at least one group: 0 to 3 skills give 1, 4 to 6 give
    // 2, and 7 gives 3.
    EXPECT_EQ(shortcutGroupCount(0), 1);
    EXPECT_EQ(shortcutGroupCount(3), 1);
    EXPECT_EQ(shortcutGroupCount(4), 2);
    EXPECT_EQ(shortcutGroupCount(6), 2);
    EXPECT_EQ(shortcutGroupCount(7), 3);
    // Groups count from 1, so group 2 starts at slot 4 and slot 3 is the last of group 1.
    EXPECT_TRUE(slotInGroup(4, 2));
    EXPECT_FALSE(slotInGroup(3, 2));
    // Stepping wraps at both ends: forward from 3 of 3 to 1, back from 1 to 3. A single group
    // leads to itself.
    EXPECT_EQ(nextGroup(3, 3, true), 1);
    EXPECT_EQ(nextGroup(1, 3, false), 3);
    EXPECT_EQ(nextGroup(1, 1, true), 1);
}
