#pragma once

#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "ui/panel.h"

namespace proto {
class m_skill_category_learn_toc;
}
namespace items {
class XBagItem;
}
class XRichEdit;
namespace data {
struct XSkillTreeData;
}

// The skill panel: the skills of the role's school down the left, and on the right the chosen skill at its learned
// level with what the next level needs; the player learns a skill, raises it a level, looks at the next level and
// puts it on the shortcut bar. The school is the role's career.

namespace character {

class XSkillInfo;

class XSkill : public XPanel {
public:
    static constexpr PanelTag kTag = 14060;
    static XSkill* create();
    XSkill();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void close() override;

    /// Lists the school's skills again and shows the chosen one.
    void reset();
    void onListItemSelect(engine::Node* row, int index);

    CCXList* list() const { return _list; }
    XSkillInfo* info() const { return _info; }

private:
    CCXList* _list = nullptr;
    XSkillInfo* _info = nullptr;
    int _chosen = 0;
};

/// One skill of the list: icon, type, name, learned level, the mark of a skill on the bar and the arrow of one that
/// can be raised now.
class XSkillItem : public XSelectLayer {
public:
    static XSkillItem* create();
    bool init() override;
    void setup(int skillId);

    int skillId() const { return _skillId; }
    /// 0 while not learned.
    int shownLevel() const { return _level; }
    void choose(bool chosen) { _select->setVisible(chosen); }
    XTextNode* levelLabel() const { return _levelLabel; }
    engine::Sprite* equippedMark() const { return _equipped; }
    engine::Sprite* levelUpArrow() const { return _arrow; }

private:
    int _skillId = 0;
    int _level = 0;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _icon = nullptr;
    XTextNode* _type = nullptr;
    engine::Sprite* _equipped = nullptr;
    engine::Sprite* _arrow = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _levelLabel = nullptr;
};

/// The right-hand part: the skill's values at its level (or the next one), what the level after needs, and the
/// learn, equip, next and help buttons.
class XSkillInfo : public XLayer {
public:
    static XSkillInfo* create();
    XSkillInfo();
    bool init() override;
    void setup(int skillId, int level, bool showNext);

    void onButtonLearn();
    void onButtonNext();
    void onButtonEquipSkill();
    void onButtonHelp();
    void onBagItemSelect(items::XBagItem* cell);
    void recv_skill_category_learn(const proto::m_skill_category_learn_toc& reply);
    void event_equip_skill(int slot);

    bool showsNext() const { return _showNext; }
    XButton* learnButton() const { return _learn; }
    XButton* equipButton() const { return _equip; }
    XButton* nextButton() const { return _next; }
    XTextNode* levelValue() const { return _levelValue; }
    XTextNode* roleLevelValue() const { return _needLevel; }
    XTextNode* itemNameValue() const { return _itemName; }
    engine::Sprite* mark() const { return _mark; }

private:
    int buttonsSection(int skillId, int level, bool showNext);
    void upperSection(const data::XSkillTreeData& row, int level);
    void masteredSection();
    void needSection(const data::XSkillTreeData& need);
    void setLearnPictures(const XButtonPictures& pictures);

    int _skillId = 0;
    int _level = 0;
    bool _showNext = false;
    engine::Sprite* _icon = nullptr;
    XTextNode* _levelValue = nullptr;
    XTextNode* _cooldown = nullptr;
    XTextNode* _distance = nullptr;
    XTextNode* _mp = nullptr;
    XRichEdit* _desc = nullptr;
    XTextNode* _needLevel = nullptr;
    XTextNode* _needCount = nullptr;
    XTextNode* _itemName = nullptr;
    XTextNode* _needSilver = nullptr;
    engine::Sprite* _ratePicture = nullptr;
    XTextNode* _rate = nullptr;
    engine::Sprite* _itemFrame = nullptr;
    engine::Sprite* _mark = nullptr;
    items::XBagItem* _cell = nullptr;
    XTextNode* _owned = nullptr;
    XTextNode* _needed = nullptr;
    XButton* _learn = nullptr;
    XButton* _equip = nullptr;
    XButton* _next = nullptr;
};

}  // namespace character
