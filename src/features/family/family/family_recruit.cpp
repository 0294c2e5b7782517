/*
 * Both screens here work by request and reply. The application page asks for the list as it opens,
 * rebuilds its rows from the reply and keeps that reply in _held, which the two buttons for all
 * applicants walk through. A decision changes nothing on the page by itself: its reply asks for
 * the list and the family record again. The recruiting panel checks its text, then sends it both
 * as a chat line and as a stored notice; its draft lives in the family cache and the time of the
 * last broadcast in a static, so both outlast the panel.
 */
#include "features/family/family/family_recruit.h"

#include "data/table_context.h"
#include "features/character/head_picture.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_manager.h"
#include "foundation/saturating.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_tos.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_tos.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_tos.h"
#include "protocol/messages/family_country/p_family_apply_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "ui/rich_edit.h"
#include "ui/toast.h"
#include "ui/word_filter.h"

namespace family {

namespace {

constexpr TextId kApplicants{11000128};
constexpr TextId kNoRight{11000745};
constexpr TextId kEmptyText{11005032};
constexpr TextId kRefusedWord{11000159};
constexpr TextId kTooSoon{11005026};
constexpr TextId kFamilyLine{11005024};
constexpr TextId kLineEnd{11005028};
constexpr int kWorldChannel = 1;
// Limits the rows only. With 250 applicants the page shows 100 rows, while the count label says
// 250 and the buttons for all of them send 250 decisions.
constexpr std::size_t kMostShownApplicants = 100;
constexpr int kRecruitKind = 2;
constexpr float kHeadSize = 145;
constexpr engine::Size kRowSize{568, 46};
constexpr engine::Color3B kDimmed{110, 110, 110};

// Gives 0 when no family record is held, and the requests below then carry that 0.
int familyId() {
    const auto* record = heldFamily();
    return record ? record->m_summary.m_family_id : 0;
}

int myLevel() {
    return XFamilyCache::Instance()->getMyMemberLevel();
}

}  // namespace

// Starting at 0 lets the first broadcast of a run through, because the server's clock is then far
// more than 500 past it.
std::int64_t XFamilyZhaorenLayer::_lastSent = 0;

// --- An applicant --------------------------------------------------------------------------------------------

XGroupApplyListItemLayer* XGroupApplyListItemLayer::create() {
    return createScreen<XGroupApplyListItemLayer>();
}

bool XGroupApplyListItemLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRowSize);
    addPicture("data/rank/line.png", {0, 0});
    const float xs[4] = {90, 240, 370, 495};
    for (int i = 0; i < 4; ++i) {
        _labels[i] = addLabel("", centre(xs[i], 23), {.size = 18, .anchor = {0.5f, 0.5f}});
        // Keeps the texts above the selection picture, which setSelect adds at order 1.
        _labels[i]->setLocalZOrder(3);
    }
    return true;
}

// The row keeps its own copy of the applicant, so a selection can read the role id and the head
// from the row without looking into the reply again.
void XGroupApplyListItemLayer::setData(const proto::p_family_apply_info& applicant) {
    _applicant = applicant;
    _labels[0]->setString(applicant.m_role_name);
    _labels[1]->setString(formatText("%d", applicant.m_level));
    _labels[2]->setString(careerName(applicant.m_category));
    _labels[3]->setString(countryName(applicant.m_faction_id));
}

// The picture is made the first time the row is selected and only shown or hidden afterwards.
// Clearing a row that was never selected therefore creates nothing.
void XGroupApplyListItemLayer::setSelect(bool on) {
    _selected = on;
    if (!_select && on) _select = addPicture("data/family/request/24.png", {0, 0}, 1);
    if (_select) _select->setVisible(on);
}

// --- The applications ----------------------------------------------------------------------------------------

XGroupRequestListLayer* XGroupRequestListLayer::create() {
    return createScreen<XGroupRequestListLayer>();
}

// The handlers are registered in the constructor, before init sends the first request, so they are
// in place when its reply arrives.
XGroupRequestListLayer::XGroupRequestListLayer() {
    listen(&XGroupRequestListLayer::recv_m_family_apply_info_toc);
    listen(&XGroupRequestListLayer::recv_m_family_apply_deal_toc);
}

bool XGroupRequestListLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addPicture("data/family/request/1.png", {28, 123});
    const int captions[4] = {11000252, 11000299, 12000060, 11005011};
    const float xs[4] = {118, 268, 398, 523};
    for (int i = 0; i < 4; ++i) addLabel(TextId{captions[i]}, centre(xs[i], 513), {.size = 22, .anchor = {0.5f, 0.5f}});
    _list = addList({{28, 133}, {568, 353}}, kRowSize);
    // A row of another type becomes null in the cast, and onListItemSelected ignores null.
    _list->setTarget(
        [this](engine::Node* row, int) { onListItemSelected(dynamic_cast<XGroupApplyListItemLayer*>(row)); });
    _count = addLabel("", {40, 45}, {.size = 24});
    // The frame lies at order 2 and the head at order 1, so the frame's border covers the edge of
    // the head picture.
    addPicture("data/role/headframe.png", centre(760, 420), 2);
    _head = engine::Sprite::create();
    _head->setPosition({760, 420});
    addChild(_head, 1);
    _accept = addButton({"data/family/request/12.png", "data/family/request/11.png", ""}, {685, 250},
                        &XGroupRequestListLayer::onButtonClickOK);
    _refuse = addButton({"data/family/request/9.png", "data/family/request/10.png", ""}, {685, 150},
                        &XGroupRequestListLayer::onButtonClickRefuse);
    addButton({"data/family/request/13.png", "data/family/request/14.png", ""}, {420, 35},
              &XGroupRequestListLayer::onButtonClickRefesh);
    _acceptAll = addButton({"data/family/request/16.png", "data/family/request/15.png", ""}, {590, 35},
                           &XGroupRequestListLayer::onButtonClickAllOK);
    _refuseAll = addButton({"data/family/request/17.png", "data/family/request/18.png", ""}, {760, 35},
                           &XGroupRequestListLayer::onButtonClickClear);
    // Must follow the creation of all four buttons, which showActable uses without a null check.
    // They stay greyed until a reply brings at least one applicant.
    showActable(false);
    onButtonClickRefesh();
    return true;
}

void XGroupRequestListLayer::showActable(bool any) {
    // Accept, Refuse and the two buttons for all of them act on the waiting applicants: without one they are greyed
    // rather than taking a tap that does nothing. Their pictures have no greyed form, so the buttons are dimmed.
    for (auto* button : {_accept, _refuse, _acceptAll, _refuseAll}) {
        enable(button, any);
        // Without the cascade the colour would stop at the button node and not reach the pictures
        // that are its children.
        button->setCascadeColorEnabled(true);
        button->setColor(any ? engine::Color3B::WHITE : kDimmed);
    }
}

void XGroupRequestListLayer::onButtonClickRefesh() {
    proto::m_family_apply_info_tos request;
    request.m_family_id = familyId();
    features::sendMessage(request);
}

void XGroupRequestListLayer::send_family_info_of(int id) {
    proto::m_family_info_tos request;
    request.m_family_id = id;
    features::sendMessage(request);
}

// Replaces the whole page state with the reply. The selection goes back to the first applicant
// after each refresh, even if another row was chosen before. An empty reply hides the head and
// sets the role to -1, which makes decide do nothing.
void XGroupRequestListLayer::recv_m_family_apply_info_toc(const proto::m_family_apply_info_toc& reply) {
    _held = reply;
    _list->reset();
    // One row an applicant: a server's list of thousands would stall the page, so it shows the first of them.
    const auto shown = sat::firstOf(reply.m_applies, kMostShownApplicants);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* row = XGroupApplyListItemLayer::create();
        row->setData(shown[i]);
        _list->addItem(row);
        if (i == 0) onListItemSelected(row);
    }
    _count->setString(formatText(kApplicants, static_cast<int>(reply.m_applies.size())));
    showActable(!reply.m_applies.empty());
    if (reply.m_applies.empty()) {
        _head->setVisible(false);
        _selectedRole = -1;
    }
}

// Clears the mark on every row before setting the new one, so at most one row is marked. The role
// id stored here is the one that accept and refuse send.
void XGroupRequestListLayer::onListItemSelected(XGroupApplyListItemLayer* row) {
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XGroupApplyListItemLayer*>(_list->getItem(i))) item->setSelect(false);
    }
    row->setSelect(true);
    const auto& applicant = row->applicant();
    _selectedRole = applicant.m_role_id;
    _selectedName = applicant.m_role_name;
    // The role id is already stored, so the decision buttons still act on this row; only the head
    // picture stays as it was.
    if (_selectedRole == ownRoleId()) return;
    _head->setTexture(XHeadPicture::headIcon(applicant.m_role_id, applicant.m_head, applicant.m_category));
    const auto size = _head->getContentSize();
    // Each axis is scaled by itself to 145: a picture of 290 by 145 gets 0.5 and 1. The size test
    // avoids dividing by zero when the texture has no size.
    if (size.width > 0 && size.height > 0) _head->setScale(kHeadSize / size.width, kHeadSize / size.height);
    _head->setVisible(true);
}

// A decision of 1 accepts and 2 refuses. Only posts below 3 may decide, as smaller numbers rank
// higher; others get a toast and nothing is sent.
void XGroupRequestListLayer::decide(int decision) {
    if (_selectedRole == -1) return;
    if (myLevel() >= 3) return toast(kNoRight);
    proto::m_family_apply_deal_tos request;
    request.m_role_id = _selectedRole;
    request.m_deal = decision;
    features::sendMessage(request);
}

// Sends one message for each applicant of the last reply, including those beyond the rows shown.
// Until a first reply has come _held is empty and there is nothing to send.
void XGroupRequestListLayer::decideAll(int decision) {
    if (myLevel() >= 3) return toast(kNoRight);
    if (!_held) return;
    for (const auto& applicant : _held->m_applies) {
        proto::m_family_apply_deal_tos request;
        request.m_role_id = applicant.m_role_id;
        request.m_deal = decision;
        features::sendMessage(request);
    }
}

// The reply's content is not read: whatever the outcome, the list and the family record are
// fetched again, so the page shows what the server now holds.
void XGroupRequestListLayer::recv_m_family_apply_deal_toc(const proto::m_family_apply_deal_toc&) {
    onButtonClickRefesh();
    send_family_info_of(familyId());
}

// --- Recruiting ----------------------------------------------------------------------------------------------

XFamilyZhaorenLayer* XFamilyZhaorenLayer::create() {
    return createScreen<XFamilyZhaorenLayer>();
}

XFamilyZhaorenLayer::XFamilyZhaorenLayer() {
    setTag(kTagRecruit);
}

bool XFamilyZhaorenLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/family/zhaoren/1.png");
    _showPos = {-1, -1};
    addButton({"data/family/notice/4.png", "data/family/notice/5.png", ""}, {305, 20}, [this] { close(); });
    addLabel(TextId{11005023}, centre(264, 306), {.size = 30, .anchor = {0.5f, 0.5f}});
    const auto* record = heldFamily();
    // Without a held record the line is built from an empty summary. Both branches give a
    // temporary copy, which the reference keeps alive until init ends.
    const auto& summary = record ? record->m_summary : proto::p_family_summary{};
    _line = addLabel(formatText(kFamilyLine, summary.m_level, summary.m_family_name, summary.m_member_num), {18, 242},
                     {.size = 16});
    const bool officer = myLevel() < 3;
    // The last argument is the opposite of officer: it is true from post 3 on, for the same
    // members whose send button is disabled below.
    _editor = addEditor(this, {{30, 125}, {470, 95}}, 20, 300, myLevel() > 2);
    _editor->setString(XFamilyCache::Instance()->_recruitText);
    addLabel(TextId{11005025}, {18, 86}, {.size = 18});
    _send = addButton({"data/family/notice/2.png", "data/family/notice/3.png", "data/family/notice/6.png"}, {150, 20},
                      &XFamilyZhaorenLayer::OnButtonClickChangeNotice);
    enable(_send, officer);
    return true;
}

// The checks run in a fixed order: empty text, refused words, then the pause. A refused text is
// wiped from the editor and never reaches the cache.
void XFamilyZhaorenLayer::OnButtonClickChangeNotice() {
    const std::string text = _editor->getString();
    if (text.empty()) return toast(kEmptyText);
    if (!XWordfilterManager::Instance()->checkWordAllow(text)) {
        toast(kRefusedWord);
        _editor->setString("");
        return;
    }
    // Stored before the pause is checked, so a text sent too early is still there when the panel
    // is opened again.
    XFamilyCache::Instance()->_recruitText = text;
    const auto now = static_cast<std::int64_t>(data::tableContext().serverTime());
    if (!recruitMayGo(now, _lastSent)) return toast(kTooSoon);
    // Only an attempt that passed every check moves the time; a refused one does not lengthen the
    // wait.
    _lastSent = now;
    // The world channel's own pause and level gate do not hold back a family's recruiting line.
    XChatManager::Instance()->send_chat_in_channel(kWorldChannel, _line->getString() + text + textOf(kLineEnd));
    // The chat line carries the family line and the ending around the text, while the notice
    // stores the bare text under kind 2.
    proto::m_family_set_notice_tos request;
    request.m_content = text;
    request.m_type = kRecruitKind;
    features::sendMessage(request);
    close();
}

}  // namespace family
