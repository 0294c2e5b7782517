#pragma once

#include "features/family/family/family_rules.h"
#include "protocol/messages/family_country/m_family_fire_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "ui/panel.h"

class XRichEdit;
namespace engine {
class ProgressTimer;
}

// The family panel of a member: four tabs (family, welfare, building and devotion, activities) over one page at a
// time; and its first page, the family's figures, the own post and contribution, the notice and the members online.

namespace family {

class XFamily : public XPanel {
public:
    static XFamily* create();
    XFamily();
    bool init() override;

    /// Shows a page; the sub-page goes to the activity page only. A number without a page shows none.
    void setChild(int page, int subPage = 0);
    /// The red dots of the open hub and of the open member screen.
    void UpDateTipsByGroup();

    void onButtonClickFamily() { setChild(kPageInfo); }
    void onButtonClickFuli() { setChild(kPageWelfare); }
    void onButtonClickDevote() { setChild(kPageDevote); }
    void onButtonActivity() { setChild(kPageActivity); }

    int page() const { return _page; }
    engine::Node* currentPage() const { return _current; }

private:
    XTabButton* _tabs[4] = {};
    int _page = kPageNone;
    engine::Node* _current = nullptr;
};

/// The open family panel's UpDateTipsByGroup; nothing while none is open.
void refreshHubTips();

class XFamilyInfoItem : public XSelectLayer {
public:
    static XFamilyInfoItem* create();
    bool init() override;
    void setup(const proto::p_role_member_list& member);
    void select(bool on) { _select->setVisible(on); }
    bool selected() const { return _select->isVisible(); }

private:
    engine::Sprite* _select = nullptr;
    XTextNode* _labels[4] = {};
};

class XFamilyInfo : public XLayer {
public:
    static XFamilyInfo* create();
    XFamilyInfo();
    bool init() override;

    void send_family_info(int familyId);
    void recv_family_info(const proto::m_family_info_toc& message);
    void recv_m_family_set_notice_toc(const proto::m_family_set_notice_toc& message);
    void recv_family_member_change(const proto::m_family_member_change_toc&) { resetMemberList(); }
    void recv_family_fire(const proto::m_family_fire_toc&) { resetMemberList(); }
    void resetMemberList();
    void updateMoney();
    void updateTips();
    void onListItemSelected(XFamilyInfoItem* row);

    void onButtonClickHelp1();
    void onButtonClickHelp2();
    void onButtonClickChangeNotice();
    void onButtonClickMember();
    void onButtonClickBuild();

    CCXList* onlineList() const { return _list; }
    XTextNode* value(int row) const { return _values[row]; }
    XTextNode* fundsLabel() const { return _funds; }
    XTextNode* onlineLabel() const { return _online; }
    XRichEdit* noticeLine() const { return _notice; }
    engine::ProgressTimer* fundsBar() const { return _bar; }
    XButton* memberButton() const { return _member; }

private:
    void buildFigures();

    XTextNode* _values[10] = {};
    XTextNode* _funds = nullptr;
    XTextNode* _online = nullptr;
    engine::ProgressTimer* _bar = nullptr;
    XRichEdit* _notice = nullptr;
    CCXList* _list = nullptr;
    XButton* _member = nullptr;
    XButton* _build = nullptr;
};

}  // namespace family
