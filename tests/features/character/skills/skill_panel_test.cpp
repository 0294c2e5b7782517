// The skill panel and its shortcut popup with the sample role's skills, on the headless driver.

#include <gtest/gtest.h>

#include "features/character/character_world.h"
#include "features/character/sample_role.h"
#include "features/character/skills/equip_skill.h"
#include "features/character/skills/skill_panel.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_tos.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"

namespace {

using namespace character;

/// The bar as the popup and the panel see it.
class BarWorld : public XCharacterWorld {
public:
    // Hands out a copy, so a caller cannot change the bar except through placeShortcut.
    std::vector<proto::p_shortcut> shortcuts() const override { return bar; }
    void placeShortcut(const proto::p_shortcut& entry) override {
        // Clears both the target slot and the skill's old place, so that a slot holds one skill
        // and a skill sits in one slot.
        std::erase_if(bar, [&](const auto& e) { return e.m_slot == entry.m_slot || e.m_skill_id == entry.m_skill_id; });
        bar.push_back(entry);
    }
    // Public so that a test can set the bar before opening the panel and look at it afterwards.
    std::vector<proto::p_shortcut> bar;
};

// Opens the real panel through the game's navigation, with the services, the world and the items
// host replaced by members of the fixture. Their addresses are registered globally, so they have
// to stay registered as long as a panel is open and be taken out before the members die.
class SkillPanelTest : public ::testing::Test {
protected:
    SkillPanelTest() {
        features::setGameServices(&services);
        setCharacterWorld(&world);
    }
    ~SkillPanelTest() override {
        // The popup and the panels close first, while the world and the services they may still
        // call are registered.
        LayerManager::Instance()->closePanel(XEquipSkill::kTag);
        LayerManager::Instance()->closeAllPanel();
        setCharacterWorld(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // Fills role, bag and skills before the panel opens, because the panel is built from them.
    // Returns null when no dialog with the panel's tag is open, or when it is of another type.
    XSkill* open(int school = 1) {
        driver.show([this, school](engine::Scene&) {
            character_sample::fillRoleAndBag(host, school);
            character_sample::fillSkills(school);
            nav::openSkills();
        });
        return dynamic_cast<XSkill*>(LayerManager::Instance()->getDialogByTag(XSkill::kTag));
    }
    static XSkillItem* item(XSkill* panel, int index) {
        return dynamic_cast<XSkillItem*>(panel->list()->getItem(index));
    }

    mirewood_test::Driver driver;
    FakeServices services;
    BarWorld world;
    items::XItemsUiHost host;
};

TEST_F(SkillPanelTest, TheSlotRowsFollowTheLearnedListedSkills) {
    // Three slots to a row, rounded up, and never less than one row: 0 gives 1, 3 gives 1, 4 gives
    // 2 and 7 gives 3.
    const std::pair<int, int> cases[] = {{0, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}};
    for (const auto& [learned, rows] : cases) EXPECT_EQ(equipSkillRows(learned), rows) << learned;
}

TEST_F(SkillPanelTest, TheListShowsTheSchoolsListedSkillsLearnedOrNot) {
    auto* panel = open(2);
    ASSERT_NE(panel, nullptr);
    // The school's attack (x101) is not listed in the panel; x102 to x104 are.
    ASSERT_EQ(panel->list()->size(), 3);
    // Skill ids are the school times 1000 plus an offset, so school 2 starts the list at 2102,
    // which the sample teaches at level 3.
    EXPECT_EQ(item(panel, 0)->skillId(), 2102);
    EXPECT_EQ(item(panel, 0)->shownLevel(), 3);
    auto* unlearned = item(panel, 2);
    EXPECT_EQ(unlearned->skillId(), 2104);
    EXPECT_EQ(unlearned->shownLevel(), 0);
    EXPECT_EQ(unlearned->levelLabel()->getString(), textOf(TextId{11002000}));
    // The text for a skill not learned is red.
    EXPECT_EQ(unlearned->levelLabel()->getTextColor().r, 255);
    EXPECT_EQ(unlearned->levelLabel()->getTextColor().g, 0);

    panel->onListItemSelect(unlearned, 2);
    auto* info = panel->info();
    EXPECT_FALSE(info->equipButton()->isVisible());
    EXPECT_FALSE(info->nextButton()->isVisible());
    // The row shows level 0, but the detail describes the level that would come first.
    EXPECT_EQ(info->levelValue()->getString(), "1");
    // Its first level needs no item: it comes by itself, without a learn button.
    EXPECT_FALSE(info->learnButton()->isVisible());
    EXPECT_EQ(info->itemNameValue()->getString(), textOf(TextId{11002061}));
}

TEST_F(SkillPanelTest, TheNextViewShowsTheLevelAfterAndTheLastLevelShowsTheMaximum) {
    auto* panel = open(1);
    auto* info = panel->info();
    // Whirlwind at 3 of 5: raising it needs scrolls and silver the sample role has.
    EXPECT_TRUE(info->learnButton()->isVisible());
    EXPECT_TRUE(info->learnButton()->isEnabled());
    // The next view is for reading only: it shows level 4 and hides the learn and equip buttons.
    info->onButtonNext();
    EXPECT_TRUE(info->showsNext());
    EXPECT_EQ(info->levelValue()->getString(), "4");
    EXPECT_FALSE(info->learnButton()->isVisible());
    EXPECT_FALSE(info->equipButton()->isVisible());

    info->setup(1102, 4, true);  // the next view of level 4 is the last level
    EXPECT_EQ(info->levelValue()->getString(), "5");
    // The last level has no level after it, so the role level it would need shows the same text as
    // a missing item.
    EXPECT_EQ(info->roleLevelValue()->getString(), textOf(TextId{11002061}));
    info->setup(1102, 5, false);
    EXPECT_FALSE(info->nextButton()->isVisible());
    // At the maximum the learn button is only disabled, not hidden, and the mark appears.
    EXPECT_FALSE(info->learnButton()->isEnabled());
    EXPECT_TRUE(info->mark()->isVisible());

    // Back to level 3, since the setup above left the detail at the maximum, where learning is
    // disabled.
    info->setup(1102, 3, false);
    info->onButtonLearn();
    ASSERT_EQ(services.sentOf<proto::m_skill_category_learn_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_skill_category_learn_tos>()[0].m_skill_id, 1102);
}

TEST_F(SkillPanelTest, TheNextArrowKeepsClearOfTheBarsAndTheTexts) {
    auto* panel = open(1);
    auto* info = panel->info();
    // Rectangle on the screen, so that nodes with different parents can be compared.
    auto box = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    // True for the ancestor itself and everything below it; used to leave out the arrow's own
    // parts, which would overlap it.
    auto within = [](const engine::Node* node, const engine::Node* ancestor) {
        for (; node; node = node->getParent()) {
            if (node == ancestor) return true;
        }
        return false;
    };
    // Both views are checked in turn; the second round switches the detail over first.
    for (const bool next : {false, true}) {
        if (next) info->onButtonNext();
        auto* arrow = info->nextButton();
        ASSERT_TRUE(arrow->isVisible());
        const auto arrowBox = box(*arrow);
        mirewood_test::forEachNode(*info, [&](engine::Node& node) {
            if (within(&node, arrow) || !mirewood_test::isShown(node)) return;
            const bool bar = mirewood_test::drawsPicture(node, "data/skill/lanmu.png") ||
                             mirewood_test::drawsPicture(node, "data/skill/line.png");
            const auto text = mirewood_test::textOf(node);
            // Only the two bar pictures and texts that are not empty count; other pictures, such
            // as backgrounds, may lie under the arrow.
            if (!bar && !(text && !text->empty())) return;
            EXPECT_FALSE(arrowBox.intersectsRect(box(node)))
                << (text ? *text : *mirewood_test::pictureFileOf(node)) << (next ? " (next view)" : "");
        });
    }
}

TEST_F(SkillPanelTest, PlacingASkillMovesItToItsSlotAndTellsThePanel) {
    // Another skill already sits in slot 5, so the placing below has to push it out.
    proto::p_shortcut other;
    other.m_kind = 1;
    other.m_skill_id = 1103;
    other.m_slot = 5;
    world.bar = {other};
    auto* panel = open(1);
    panel->info()->onButtonEquipSkill();
    auto* popup = dynamic_cast<XEquipSkill*>(LayerManager::Instance()->getDialogByTag(XEquipSkill::kTag));
    ASSERT_NE(popup, nullptr);
    // The sample learns 1101, 1102 and 1103, but 1101 is not listed; two skills need one row,
    // which is three slots.
    EXPECT_EQ(popup->slotCount(), 3);  // two learned listed skills
    // Boxes count from 0 and slots from 1, so box 4 is slot 5.
    popup->onButtonBox(4);
    ASSERT_EQ(world.bar.size(), 1u);
    EXPECT_EQ(world.bar[0].m_skill_id, 1102);
    EXPECT_EQ(world.bar[0].m_slot, 5);
    EXPECT_EQ(panel->info()->equipButton()->getLabel()->getString(), textOf(TextId{11000475}));
    // The popup is looked for after a step of the driver, not straight after the press.
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XEquipSkill::kTag), nullptr);
}

TEST_F(SkillPanelTest, ALearnReplyRebuildsTheListKeepingTheChosenSkill) {
    auto* panel = open(1);
    panel->onListItemSelect(item(panel, 1), 1);
    XRoleCache::Instance()->_role.m_attr.m_level = 45;
    proto::m_skill_category_learn_toc reply;
    reply.m_skill.m_skill_id = 1103;
    reply.m_skill.m_level = 2;
    // The cache takes the reply before it is broadcast, so that the panel finds level 2 when it
    // rebuilds its list.
    XSkillCache::Instance()->recv_skill_category_learn(reply);
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_skill_category_learn_toc::kName, &reply);
    // The row is fetched again by its index, because a pointer from before may belong to the old
    // list.
    EXPECT_EQ(item(panel, 1)->shownLevel(), 2);
    // The detail still shows 1103: had the choice gone back to the first skill, 1102, it would
    // read 3.
    EXPECT_EQ(panel->info()->levelValue()->getString(), "2");
}

}  // namespace
