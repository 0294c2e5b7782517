#pragma once

#include <string>
#include <vector>

#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/shared_records/p_stall_history_info.h"
#include "ui/panel.h"

namespace proto {
class m_role_stall_history_toc;
}
class XRichEdit;

// The sales records of the own stall, newest first, as one block of markup.

namespace commerce {

/// The records' markup, from the last record to the first, each stamped with its local time.
std::string stallRecordsText(const std::vector<proto::p_stall_history_info>& records);

/// A plain backing of the stall's screens; nothing shows it yet.
class XStallRefuseLayer : public XLayer {
public:
    static XStallRefuseLayer* create();
    bool init() override;
};

class XStallRecordLayer : public XPanel {
public:
    static XStallRecordLayer* create();
    XStallRecordLayer();
    bool init() override;

    void recv_m_role_stall_history_toc(const proto::m_role_stall_history_toc& reply);
    const std::string& text() const { return _text; }

private:
    XRichEdit* _records = nullptr;
    std::string _text;
};

}  // namespace commerce
