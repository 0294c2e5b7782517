#pragma once

#include "features/family/family/family_rules.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_member_devote_toc.h"
#include "ui/panel.h"

class XRichEdit;
class XTextField;
namespace engine {
class ProgressTimer;
}

// The family's two buildings and the devotion that pays for them: the building screen with a page for the family
// hall (its level is the family level) and one for the skill building, each raised with the family funds by the
// head and the second post; and the devotion page of the hub, where a member gives silver and gold.

namespace family {

class XFamilyBuildLayer : public XPanel {
public:
    static XFamilyBuildLayer* create();
    XFamilyBuildLayer();
    bool init() override;
    void setChild(int page);
    void onButtonClickFamilyBuild() { setChild(kPageBuildFamily); }
    void onButtonClickSkillBuild() { setChild(kPageBuildSkill); }
    engine::Node* currentPage() const { return _current; }

private:
    engine::Ptr<XTabButtonGroup> _group;
    XTabButton* _tabs[2] = {};
    int _page = kPageNone;
    engine::Node* _current = nullptr;
};

/// A building page; the family hall and the skill building differ in their kind, table and texts.
class XFamilyBuildPage : public XLayer {
public:
    explicit XFamilyBuildPage(int kind);
    bool init() override;

    void updateShow();
    void updateMoney();
    void OnButtonClickBtnLevelup();
    void recv_m_family_build_level_up_toc(const proto::m_family_build_level_up_toc& reply);

    XTextNode* line(int index) const { return _lines[index]; }
    XTextNode* barLabel() const { return _barLabel; }
    engine::ProgressTimer* bar() const { return _bar; }
    XButton* levelUpButton() const { return _levelUp; }
    XTextNode* fundsLabel() const { return _funds; }
    XTextNode* contributionLabel() const { return _contribution; }

private:
    int _kind;
    XTextNode* _lines[3] = {};
    engine::ProgressTimer* _bar = nullptr;
    XTextNode* _barLabel = nullptr;
    XRichEdit* _desc = nullptr;
    XButton* _levelUp = nullptr;
    XTextNode* _funds = nullptr;
    XTextNode* _contribution = nullptr;
};

class XFamilyBuildFamilyLayer : public XFamilyBuildPage {
public:
    static XFamilyBuildFamilyLayer* create();
    XFamilyBuildFamilyLayer() : XFamilyBuildPage(kBuildingHall) {}
};

class XFamilyBuildSkillLayer : public XFamilyBuildPage {
public:
    static XFamilyBuildSkillLayer* create();
    XFamilyBuildSkillLayer() : XFamilyBuildPage(kBuildingSkill) {}
};

class XFamilyBuildDevoteLayer : public XLayer {
public:
    static XFamilyBuildDevoteLayer* create();
    XFamilyBuildDevoteLayer();
    bool init() override;

    void updateMoney();
    void recv_m_family_info_toc(const proto::m_family_info_toc& message);
    void recv_m_family_member_devote_toc(const proto::m_family_member_devote_toc& reply);
    void OnButtonClickSubSilver();
    void OnButtonClickAddSilver();
    void OnButtonClickSubGold();
    void OnButtonClickAddGold();
    void onButtonOK();

    int silver() const { return _silver; }
    XTextField* goldField() const { return _gold; }
    XTextNode* silverLabel() const { return _silverLabel; }

private:
    void showSilver();
    void updateFamilyFigures();

    int _silver = 0;
    int _goldAmount = 0;
    XTextNode* _silverLabel = nullptr;
    XTextField* _gold = nullptr;
    XTextNode* _heldSilver = nullptr;
    XTextNode* _heldGoldBind = nullptr;
    XTextNode* _heldGold = nullptr;
    XTextNode* _funds = nullptr;
    XTextNode* _contribution = nullptr;
};

}  // namespace family
