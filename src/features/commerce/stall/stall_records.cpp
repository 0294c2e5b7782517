/*
 * Fetches the stall's sales history and shows it as one block of markup. The record screen
 * registers its reply handler in the constructor and sends the request at the end of init, and the
 * handler turns the reply into text for the rich edit. A simple background layer is defined beside
 * it.
 */
#include "features/commerce/stall/stall_records.h"

#include "data/table_context.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/services/game_services.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_history_tos.h"
#include "protocol/messages/shared_records/p_stall_history_info.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

constexpr TextId kTitle{17000029};
constexpr TextId kRecordLine{11004001};

}  // namespace

std::string stallRecordsText(const std::vector<proto::p_stall_history_info>& records) {
    std::string text;
    const auto& clock = data::tableContext();
    // Walking backwards puts the reply's last record at the top. No separator is added between
    // records, so a line break has to come from the kRecordLine text. An empty list gives an empty
    // string.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const auto stamp = stallRecordStamp(clock.localTime(it->m_time));
        text += formatText(kRecordLine, stamp, it->m_buyer, it->m_goods_name, it->m_amount, it->m_gold);
    }
    return text;
}

XStallRefuseLayer* XStallRefuseLayer::create() {
    return createScreen<XStallRefuseLayer>();
}

bool XStallRefuseLayer::init() {
    if (!XLayer::init()) return false;
    addBackground("data/commonui/banping_mc.png");
    return true;
}

XStallRecordLayer* XStallRecordLayer::create() {
    return createScreen<XStallRecordLayer>();
}

XStallRecordLayer::XStallRecordLayer() {
    listen(&XStallRecordLayer::recv_m_role_stall_history_toc);
}

bool XStallRecordLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/stall/recordbg.png");
    addButton({"data/commonui/close1.png", "data/commonui/close2.png", ""}, {600, 350}, [this] { close(); });
    addLabel(kTitle, centre(325, 378), {.size = 22, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    addPicture("data/stall/fg.png", {9, 90});
    _records = addRichEdit({{26, 95}, {600, 240}}, 18, 0xFFFFFF);
    addButton({"data/stall/close1.png", "data/stall/close2.png", ""}, {238, 15}, [this] { close(); });
    // The request goes out last because the reply handler writes to _records without testing it,
    // so the rich edit must exist by then.
    features::sendMessage(proto::m_role_stall_history_tos{});
    return true;
}

void XStallRecordLayer::recv_m_role_stall_history_toc(const proto::m_role_stall_history_toc& reply) {
    // The text is replaced, not appended, so a repeated reply doesn't show its records twice.
    _text = stallRecordsText(reply.m_history);
    _records->setString(_text);
}

}  // namespace commerce
