#pragma once

#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "ui/panel.h"

// The king's appointment dialog: the job chosen on the country info page and the name of the role to appoint. The
// server decides; the dialog closes when the appointment is broadcast (only successful ones are).

class XEditBox;
class XRichEdit;
class XTextNode;

namespace country {

class XCountryAppoint : public XPanel {
public:
    static constexpr PanelTag kTag = 60003;
    static XCountryAppoint* create();
    XCountryAppoint();
    bool init() override;

    void setCurJob(int job);
    void OnButtonClickSet();
    void send_set(const std::string& name);
    void recv_set(const proto::m_faction_appointed_toc& reply);

    int job() const { return _job; }
    XEditBox* nameBox() const { return _name; }
    XTextNode* titleLabel() const { return _title; }

private:
    int _job = 0;
    XTextNode* _title = nullptr;
    XEditBox* _name = nullptr;
    XRichEdit* _explain = nullptr;
};

}  // namespace country
