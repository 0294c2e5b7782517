#pragma once

#include <cstdint>
#include <optional>

#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/p_family_apply_info.h"
#include "ui/panel.h"

class XRichEdit;

// The family's recruiting side: the page of the players who asked to join, answered one by one or all at once by
// the head and the second post; and the recruiting panel, whose text goes out on the world channel with a line
// about the family, at most once every 500 seconds of the server's clock.

namespace family {

class XGroupApplyListItemLayer : public XLayer {
public:
    static XGroupApplyListItemLayer* create();
    bool init() override;
    void setData(const proto::p_family_apply_info& applicant);
    void setSelect(bool on);
    bool getSelect() const { return _selected; }
    const proto::p_family_apply_info& applicant() const { return _applicant; }

private:
    proto::p_family_apply_info _applicant;
    XTextNode* _labels[4] = {};
    engine::Sprite* _select = nullptr;
    bool _selected = false;
};

class XGroupRequestListLayer : public XLayer {
public:
    static XGroupRequestListLayer* create();
    XGroupRequestListLayer();
    bool init() override;

    void recv_m_family_apply_info_toc(const proto::m_family_apply_info_toc& reply);
    void recv_m_family_apply_deal_toc(const proto::m_family_apply_deal_toc& reply);
    void onListItemSelected(XGroupApplyListItemLayer* row);
    void onButtonClickOK() { decide(1); }
    void onButtonClickRefuse() { decide(2); }
    void onButtonClickRefesh();
    void onButtonClickAllOK() { decideAll(1); }
    void onButtonClickClear() { decideAll(2); }

    int selectedRole() const { return _selectedRole; }
    CCXList* list() const { return _list; }
    XTextNode* countLabel() const { return _count; }
    XButton* acceptButton() const { return _accept; }
    XButton* refuseButton() const { return _refuse; }
    XButton* acceptAllButton() const { return _acceptAll; }
    XButton* refuseAllButton() const { return _refuseAll; }

private:
    /// Greys the buttons that act on applicants while there is none.
    void showActable(bool any);
    void decide(int decision);
    void decideAll(int decision);
    void send_family_info_of(int familyId);

    CCXList* _list = nullptr;
    XTextNode* _count = nullptr;
    engine::Sprite* _head = nullptr;
    XButton* _accept = nullptr;
    XButton* _refuse = nullptr;
    XButton* _acceptAll = nullptr;
    XButton* _refuseAll = nullptr;
    int _selectedRole = -1;
    std::string _selectedName;
    std::optional<proto::m_family_apply_info_toc> _held;
};

class XFamilyZhaorenLayer : public XPanel {
public:
    static XFamilyZhaorenLayer* create();
    XFamilyZhaorenLayer();
    bool init() override;
    void OnButtonClickChangeNotice();

    XRichEdit* editor() const { return _editor; }
    XTextNode* familyLine() const { return _line; }
    XButton* sendButton() const { return _send; }

    /// The server time of the last broadcast, shared by every recruiting panel.
    static std::int64_t _lastSent;

private:
    XTextNode* _line = nullptr;
    XRichEdit* _editor = nullptr;
    XButton* _send = nullptr;
};

}  // namespace family
