/*
 * Builds a grid of bar slots in rows of three and binds one skill to the slot that is tapped. init
 * sizes the grid from the skills in XSkillCache and then fills it from the world's shortcut list,
 * so it shows the state at creation. Slots count from 0 inside this code and from 1 in p_shortcut
 * and in the event, so 1 is added or compared wherever the two meet.
 */
#include "features/character/skills/equip_skill.h"

#include "data/skill_tree_suit_tables.h"
#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "foundation/message_dispatcher.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "ui/font_manager.h"

namespace character {

namespace {

constexpr int kMostCounted = 9;
constexpr float kColumnStep = 210;
constexpr float kRowStep = 130;

/// The learned skills of the school that the skill panel lists, counted up to nine; a learned skill without a row
/// at its level is not counted.
int learnedListed() {
    // The row is looked up at the learned level, unlike in XSkill::reset, which lists by the row
    // of level 1. Stopping at nine keeps equipSkillRows at three or below, and with it the slot
    // indices inside the nine-element arrays of init and _buttons.
    int count = 0;
    const auto* table = data::XSkillTreeXml::Instance();
    for (const int id : table->categorySkills(XRoleCache::Instance()->_role.m_attr.m_category)) {
        const auto* learned = XSkillCache::Instance()->skillInfo(id);
        if (learned == nullptr) continue;
        const auto* row = table->skillTreeData(id, learned->m_level);
        if (row == nullptr || row->show_in_panel != 1) continue;
        if (++count == kMostCounted) break;
    }
    return count;
}

}  // namespace

int equipSkillRows(int learned) {
    // Integer division rounds toward zero: 4 gives 3 / 3 + 1 = 2, 9 gives 8 / 3 + 1 = 3, and 0
    // gives -1 / 3 + 1 = 1, so a role without skills still gets a row.
    return (learned - 1) / 3 + 1;
}

XEquipSkill* XEquipSkill::create(int skillId) {
    auto* popup = engine::make<XEquipSkill>();
    popup->_skillId = skillId;
    return popup->init() ? popup : nullptr;
}

XEquipSkill::XEquipSkill() {
    setTag(kTag);
}

bool XEquipSkill::init() {
    if (!XPanel::init()) return false;
    const int rows = std::max(1, equipSkillRows(learnedListed()));
    _slots = 3 * rows;
    addBackground("data/skill/equipskill" + std::to_string(rows) + ".png");
    // The first row takes the largest y. With three rows top is 260, so the picture of slot 0 is
    // centred at y 340 and that of slot 8 at x 535, y 80.
    const float top = static_cast<float>(rows - 1) * kRowStep;
    std::array<engine::Sprite*, 9> icons{};
    std::array<XTextNode*, 9> labels{};
    for (int c = 0; c < _slots; ++c) {
        const auto r = static_cast<float>(c / 3);
        const auto k = static_cast<float>(c % 3);
        addPicture("data/skill/di" + std::to_string(c + 1) + ".png",
                   centre(k * kColumnStep + 115, top + 80 - r * kRowStep));
        auto* icon = engine::Sprite::create();
        icon->setAnchorPoint({0, 0});
        icon->setPosition({k * kColumnStep + 70, top + 30 - r * kRowStep});
        addChild(icon, 2);
        const std::string frame = "data/skill/frame" + std::to_string(c / 3 + 1);
        auto* button = addButton({frame + "_1.png", frame + "_2.png", ""},
                                 {k * kColumnStep + 50, top + 10 - r * kRowStep}, [this, c] { onButtonBox(c); });
        button->setTag(c);
        button->setLocalZOrder(3);
        auto* label = XTextNode::create("", XFontManager::TTFFont(), 20);
        label->setTextColor({0, 255, 0, 255});
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition({30, 25});
        button->addChild(label, 5);
        const auto i = static_cast<std::size_t>(c);
        icons[i] = icon;
        labels[i] = label;
        _buttons[i] = button;
    }
    for (const auto& entry : characterWorld().shortcuts()) {
        for (int d = 0; d < _slots; ++d) {
            // An entry whose slot lies beyond the rows shown matches no d and is passed over.
            if (d + 1 != entry.m_slot) continue;
            const auto* row = data::XSkillTreeXml::Instance()->skillTreeData(entry.m_skill_id, 1);
            if (row == nullptr) continue;
            icons[static_cast<std::size_t>(d)]->setTexture("data/uiframe/quickset/" + std::to_string(entry.m_skill_id) +
                                                           ".png");
            labels[static_cast<std::size_t>(d)]->setString(row->skill_attr);
        }
    }
    return true;
}

void XEquipSkill::onButtonBox(int slot) {
    proto::p_shortcut entry;
    entry.m_kind = 1;
    entry.m_skill_id = _skillId;
    entry.m_slot = slot + 1;
    characterWorld().placeShortcut(entry);
    // The event carries the address of this local, so a listener has to read the slot during the
    // dispatch and must not keep the pointer. The shortcut is placed first because XSkill answers
    // the event by reading shortcuts() again.
    int placed = slot + 1;
    CMessageDispatcher::Instance()->dispatchMsg(kEquipSkillEvent, &placed);
    close();
}

}  // namespace character
