#pragma once

#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "ui/panel.h"

class XRichEdit;

// The family notice editor, where the head and the second post write the notice of the family page (others read
// it), and the event record page of the member screen: the family's events, newest first, each with its date.

namespace family {

class XFamilySetNoticeLayer : public XPanel {
public:
    static XFamilySetNoticeLayer* create();
    XFamilySetNoticeLayer();
    bool init() override;
    void OnButtonClickChangeNotice();

    std::string text() const;
    XRichEdit* editor() const { return _editor; }
    XButton* okButton() const { return _ok; }

private:
    XRichEdit* _editor = nullptr;
    XButton* _ok = nullptr;
};

class XFamilyEventRecordLayer : public XLayer {
public:
    static XFamilyEventRecordLayer* create();
    XFamilyEventRecordLayer();
    bool init() override;
    /// Adds a row per event of the family cache's log, the last first; the message itself is not read.
    void recv_m_family_event_list_toc(const proto::m_family_event_list_toc* message = nullptr);

    CCXList* list() const { return _list; }
    /// The text of each row, top down.
    const std::vector<std::string>& rows() const { return _rows; }

private:
    CCXList* _list = nullptr;
    std::vector<std::string> _rows;
};

}  // namespace family
