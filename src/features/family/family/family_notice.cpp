/*
 * Builds the notice editor and the event list. The editor starts with the held family's notice,
 * and the member level decides whether the confirm button works; confirming filters a copy of the
 * text and sends it. The event page draws from the family cache: it asks for the log only when the
 * cache is empty, and otherwise fills its rows at once through the same method that handles the
 * reply.
 */
#include "features/family/family/family_notice.h"

#include "data/table_context.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/services/game_services.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_event_list_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_tos.h"
#include "ui/rich_edit.h"
#include "ui/word_filter.h"

namespace family {

namespace {

constexpr TextId kEventLine{11005034};
constexpr engine::Size kRowSize{885, 44};
// Taken off both sides of the row, so the text is 885 - 2 * 18 = 849 wide.
constexpr float kLineInset = 18;  // the row frame's border and a little air
constexpr int kNoticeKind = 1;

}  // namespace

// --- The notice editor ---------------------------------------------------------------------------------------

XFamilySetNoticeLayer* XFamilySetNoticeLayer::create() {
    return createScreen<XFamilySetNoticeLayer>();
}

XFamilySetNoticeLayer::XFamilySetNoticeLayer() {
    setTag(kTagNotice);
}

bool XFamilySetNoticeLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/family/notice/1.png");
    _showPos = {-1, -1};
    addButton({"data/family/notice/4.png", "data/family/notice/5.png", ""}, {252, 12}, [this] { close(); });
    addLabel(TextId{11000273}, centre(215, 306), {.size = 30, .anchor = {0.5f, 0.5f}});
    const int level = XFamilyCache::Instance()->getMyMemberLevel();
    // The last argument is the exact opposite of the button's condition below: level 2 gives false
    // here and an enabled button, level 3 gives true and a disabled one. Change both limits
    // together.
    _editor = addEditor(this, {{30, 90}, {377, 166}}, 20, 300, level > 2);
    if (const auto* record = heldFamily()) _editor->setString(familyNotice(record->m_summary.m_notices));
    _ok = addButton({"data/family/notice/2.png", "data/family/notice/3.png", "data/family/notice/6.png"}, {100, 12},
                    &XFamilySetNoticeLayer::OnButtonClickChangeNotice);
    enable(_ok, level < 3);
    return true;
}

std::string XFamilySetNoticeLayer::text() const {
    return _editor->getString();
}

void XFamilySetNoticeLayer::OnButtonClickChangeNotice() {
    // The filter gets a copy, so the text in the editor stays as typed while the filtered text is
    // sent. An empty text sends nothing, so a notice cannot be blanked this way.
    std::string copy = _editor->getString();
    if (copy.empty()) return;
    XWordfilterManager::Instance()->checkWordAllowAndReplace(copy);
    proto::m_family_set_notice_tos request;
    request.m_content = copy;
    request.m_type = kNoticeKind;
    features::sendMessage(request);
}

// --- The event record ----------------------------------------------------------------------------------------

XFamilyEventRecordLayer* XFamilyEventRecordLayer::create() {
    return createScreen<XFamilyEventRecordLayer>();
}

XFamilyEventRecordLayer::XFamilyEventRecordLayer() {
    // The payload is dropped because the rows are read from the family cache, which must already
    // hold the events when this runs.
    listen("m_family_event_list_toc", [this](void*) { recv_m_family_event_list_toc(); });
}

bool XFamilyEventRecordLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 550});
    _list = addList({{37, 38}, {885, 487}}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    // This comes after the list is created, since the direct call adds rows to it straight away.
    if (XFamilyCache::Instance()->_events.empty()) {
        features::sendMessage(proto::m_family_event_list_tos{});
    } else {
        recv_m_family_event_list_toc();
    }
    return true;
}

void XFamilyEventRecordLayer::recv_m_family_event_list_toc(const proto::m_family_event_list_toc*) {
    const auto& events = XFamilyCache::Instance()->_events;
    const auto& clock = data::tableContext();
    // Walks the log backwards, so the event stored last becomes the top row.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const auto local = clock.localTime(it->m_time);
        const std::string text =
            formatText(kEventLine, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, it->m_content);
        auto* row = XLayer::create();
        row->setContentSize(kRowSize);
        row->addPicture("data/family/member/rbg.png", {0, 0});
        // The text keeps inside the row's frame, a little in from its border.
        auto* line = row->addRichEdit({{kLineInset, -17}, {885 - 2 * kLineInset, 50}}, 20, 0xFFFFFF);
        line->setString(text);
        _list->addItem(row);
        // Kept in step with the list, so index 0 is the text of the top row.
        _rows.push_back(text);
    }
}

}  // namespace family
