#pragma once

#include <optional>

#include "features/character/role/role_func.h"
#include "features/family/family/family_rules.h"
#include "protocol/messages/family_country/m_family_apply_add_toc.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "ui/panel.h"

class XRichEdit;
class XTextField;

// The way into a family for a player without one: the ranked list of families with the search by name, the
// applications (one family or every family of the own country), a private chat with a family's head and the
// founding dialog. A member opens the same list in view mode to see the own family's place.

namespace family {

/// One family of the list: place, name, level, members, head and country, marked when full or applied to.
class XGroupItem : public XLayer {
public:
    static XGroupItem* create();
    bool init() override;
    void setData(int index, const proto::p_family_summary& family);
    void setApplyStatus();
    void setSelect(bool on);
    bool getSelect() const { return _selected; }
    const proto::p_family_summary& summary() const { return _family; }
    engine::Sprite* status() const { return _status; }

private:
    proto::p_family_summary _family;
    XTextNode* _labels[6] = {};
    engine::Sprite* _status = nullptr;
    engine::Sprite* _select = nullptr;
    bool _selected = false;
};

class XFamilyListLayer : public XPanel, public XRoleFunc {
public:
    static XFamilyListLayer* create();
    XFamilyListLayer();
    bool init() override;

    void setViewMode();
    void recv_family_list(const proto::m_family_list_toc& message);
    void recv_family_apply_add(const proto::m_family_apply_add_toc& message);
    void recv_family_info(const proto::m_family_info_toc& message);
    void onListItemSelected(XGroupItem* row);

    void OnButtonClickSearch();
    void OnButtonClickOnekey();
    void OnButtonClickApply();
    void OnButtonClickCreate();
    void onButtonChat();

    const std::optional<proto::m_family_list_toc>& held() const { return _held; }
    CCXList* list() const { return _list; }
    XGroupItem* selected() const { return _selected; }
    XTextField* searchField() const { return _search; }
    XButton* applyButton() const { return _apply; }
    XButton* chatButton() const { return _chat; }
    XRichEdit* noticeLine() const { return _notice; }
    XTextNode* rankLabel() const { return _rank; }

private:
    /// Greys Apply and the talk with the head while no family can be chosen.
    void showChoosable(bool any);
    bool applied(int familyId) const;
    void apply(int familyId);

    std::optional<proto::m_family_list_toc> _held;
    XGroupItem* _selected = nullptr;
    bool _viewMode = false;
    engine::Sprite* _title = nullptr;
    XTextField* _search = nullptr;
    XButton* _onekey = nullptr;
    XButton* _apply = nullptr;
    XButton* _create = nullptr;
    XButton* _chat = nullptr;
    CCXList* _list = nullptr;
    XRichEdit* _notice = nullptr;
    XTextNode* _rank = nullptr;
};

class XFamilyCreateLayer : public XPanel {
public:
    static XFamilyCreateLayer* create();
    XFamilyCreateLayer();
    ~XFamilyCreateLayer() override;
    bool init() override;
    void update(float dt) override;

    void send_family_create(const std::string& name, int value);
    void OnButtonClickCreate();
    void recv_family_create(const proto::m_family_create_toc& message);

    XTextField* nameField() const { return _name; }
    XButton* createButton() const { return _create; }

private:
    XTextField* _name = nullptr;
    XButton* _create = nullptr;
};

}  // namespace family
