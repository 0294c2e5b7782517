#pragma once

#include "ui/panel.h"

#include "protocol/messages/family_country/m_family_skill_level_up_toc.h"

class XRichEdit;

// The family skills: every skill of the table on the left with its learned level and the markers of a level held
// down by the family (a family level below it, or funds below 1), and the chosen skill's next step on the right
// with its requirement, its cost in contribution and the learn button.

namespace family {

class XFamilySkillItem : public XLayer {
public:
    static XFamilySkillItem* create();
    bool init() override;
    void setSkillInfo(int skillId);
    void setSelect(bool on);
    bool getSelect() const { return _selected; }

    int skillId() const { return _skillId; }
    int level() const { return _level; }
    XTextNode* levelLabel() const { return _levelLabel; }
    bool showsDown() const { return _down != nullptr; }
    bool showsVoid() const { return _void != nullptr; }

private:
    int _skillId = 0;
    int _level = 0;
    engine::Sprite* _icon = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _levelLabel = nullptr;
    engine::Sprite* _select = nullptr;
    engine::Sprite* _down = nullptr;
    engine::Sprite* _void = nullptr;
    bool _selected = false;
};

class XFamilySkillInfoPage : public XLayer {
public:
    static XFamilySkillInfoPage* create();
    XFamilySkillInfoPage();
    bool init() override;
    void setSkillInfo(int skillId, int level);
    void onButtonLearn();
    void recv_m_family_skill_level_up_toc(const proto::m_family_skill_level_up_toc&) {}

    int shownLevel() const { return _shownLevel; }
    XTextNode* warning() const { return _warning; }
    XTextNode* cost() const { return _cost; }
    XButton* learnButton() const { return _learn; }

private:
    int _skillId = 0;
    int _level = 0;
    int _shownLevel = 0;
    XRichEdit* _name = nullptr;
    XRichEdit* _effect = nullptr;
    XTextNode* _warning = nullptr;
    XTextNode* _requirement = nullptr;
    XTextNode* _cost = nullptr;
    XButton* _learn = nullptr;
};

class XFamilySkillLayer : public XPanel {
public:
    static XFamilySkillLayer* create();
    XFamilySkillLayer();
    bool init() override;
    void InitSkillInfo();
    void onListItemSelect(XFamilySkillItem* row);
    void recv_m_family_skill_level_up_toc(const proto::m_family_skill_level_up_toc& reply);

    CCXList* list() const { return _list; }
    XFamilySkillInfoPage* infoPage() const { return _info; }
    XFamilySkillItem* selected() const { return _selected; }

private:
    CCXList* _list = nullptr;
    XFamilySkillInfoPage* _info = nullptr;
    XFamilySkillItem* _selected = nullptr;
    bool _firstBuild = true;
};

}  // namespace family
