#include "features/social/phone/friend_invited.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/services/game_services.h"
#include "features/social/phone/phone_host.h"
#include "platform/engine/http/http_client.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_tos.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace phone {

namespace {

constexpr TextId kNumberHint{11000440};
constexpr TextId kCodeHint{11000441};
constexpr TextId kCountdown{11000030};
constexpr TextId kSelectedCaption{11000390};
constexpr TextId kJoinedCaption{11000391};
constexpr TextId kTooMany{11000392};
constexpr TextId kNoContacts{11000393};
constexpr TextId kSmsText{11001070};
constexpr const char* kCountdownKey = "phone_countdown";
constexpr engine::Size kBoxSize{335, 63};

long long serverNow() {
    return data::tableContext().serverTime();
}

XEditBox* addBox(XLayer* panel, engine::Vec2 at, TextId hint, int maxLength, float fontSize) {
    auto* box = XEditBox::create(kBoxSize, "data/activity/friendpush/edit.png");
    box->setAnchorPoint({0, 0});
    box->setPosition(at);
    box->setPlaceHolder(textOf(hint));
    box->setFontColor(engine::Color3B::BLACK);
    box->setFont(XFontManager::TTFFont(), fontSize);
    box->setMaxLength(maxLength);
    panel->addChild(box, 2);
    return box;
}

void addDescription(XLayer* panel) {
    panel->addPicture("data/activity/friendpush/desc.png", {15, 25});
    auto* text = panel->addRichEdit({47, 47, 545, 150}, 24);
    text->setString(data::XGameConfigXml::Instance()->phoneBindDesc);
}

bool contains(const std::vector<std::string>& numbers, const std::string& number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

XFriendInvited* XFriendInvited::_instance = nullptr;

void postToService(const void* owner, const std::string& page, const std::string& body, const std::string& tag,
                   std::function<void(const engine::HttpResponse&)> done) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = data::XGameConfigXml::Instance()->friendinvite.url + page;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = body;
    request.tag = tag;
    request.owner = owner;
    engine::HttpClient::Instance()->send(std::move(request), std::move(done));
}

// --- Contact row ---------------------------------------------------------------------------------------------

bool XFriendInvitedItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    _bg = addPicture("data/activity/friendpush/spritem2.png", {0, 0});
    _check = addPicture("data/activity/friendpush/spritem3.png", {0, 0}, 1);
    _check->setVisible(false);
    _name = addLabel("", {20, 60}, {.size = 30});
    _numberLabel = addLabel("", {20, 20}, {.size = 24});
    _stateIcon = addPicture("data/activity/friendpush/sprgou.png", centre(248, 33), 2);
    _stateIcon->setVisible(false);
    return true;
}

void XFriendInvitedItem::setContact(const std::string& name, const std::string& number) {
    _name->setString(name);
    _number = number;
    _numberLabel->setString(number);
}

bool XFriendInvitedItem::checkShown() const {
    return _check->isVisible();
}

void XFriendInvitedItem::setChecked(bool checked) {
    _selected = checked;
    _check->setVisible(checked);
    if (checked) {
        _stateIcon->setTexture("data/activity/friendpush/sprgou.png");
        _stateIcon->setVisible(true);
    } else if (_state == 0) {
        _stateIcon->setVisible(false);
    }
}

void XFriendInvitedItem::setInvitingState() {
    // A state never goes back on the same page.
    if (_state >= 1) return;
    _state = 1;
    _bg->setTexture("data/activity/friendpush/spritem2.png");
    _stateIcon->setTexture("data/activity/friendpush/inviting.png");
    _stateIcon->setVisible(true);
}

void XFriendInvitedItem::setReciveInviteState() {
    _state = 2;
    _bg->setTexture("data/activity/friendpush/spritem1.png");
    _stateIcon->setTexture("data/activity/friendpush/invited.png");
    _stateIcon->setVisible(true);
}

// --- Page ----------------------------------------------------------------------------------------------------

XFriendInvited::XFriendInvited() {
    listen(&XFriendInvited::recv_phone_info);
    _instance = this;
}

XFriendInvited::~XFriendInvited() {
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
    if (_instance == this) _instance = nullptr;
}

void XFriendInvited::buildPanels() {
    auto* bind = XLayer::create();
    addChild(bind, 1);
    _bindPanel = bind;
    _number = addBox(bind, {40, 395}, kNumberHint, 11, kBoxSize.height / 2);
    _countdownLabel =
        bind->addLabel("", centre(508, 480), {.size = 24, .color = engine::Color3B::RED, .anchor = {0.5f, 0.5f}});
    _getKey = bind->addButton({"data/activity/friendpush/getbindkey1.png", "data/activity/friendpush/getbindkey2.png",
                               "data/activity/friendpush/getbindkey3.png"},
                              {420, 395}, [this] { onButtonGetKey(); });
    _code = addBox(bind, {40, 270}, kCodeHint, 4, 36);
    bind->addButton({"data/activity/friendpush/bindphone1.png", "data/activity/friendpush/bindphone2.png", ""},
                    {420, 270}, [this] { onButtonBind(); });
    addDescription(bind);

    auto* book = XLayer::create();
    addChild(book, 1);
    _bookPanel = book;
    book->addButton(
        {"data/activity/friendpush/getaddressbook1.png", "data/activity/friendpush/getaddressbook2.png", ""},
        {212, 315}, [this] { resetAddressBook(); });
    addDescription(book);

    auto* contact = XLayer::create();
    addChild(contact, 1);
    _contactPanel = contact;
    _list = contact->addList({5, 157, 736, 345}, XFriendInvitedItem::kSize, 2, {10, 10});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* node, int) { onContactSelected(dynamic_cast<XFriendInvitedItem*>(node)); });
    contact->addLabel(kSelectedCaption, {42, 80}, {.size = 30});
    contact->addPicture("data/activity/friendpush/kong.png", {243, 81});
    _selectedLabel = contact->addLabel("0/5", centre(280, 97), {.size = 30, .anchor = {0.5f, 0.5f}});
    contact->addLabel(kJoinedCaption, {42, 20}, {.size = 30});
    contact->addPicture("data/activity/friendpush/kong.png", {243, 21});
    _joinedLabel = contact->addLabel("0", centre(280, 40), {.size = 30, .anchor = {0.5f, 0.5f}});
    contact->addButton({"data/activity/friendpush/invited1.png", "data/activity/friendpush/invited2.png", ""},
                       {405, 27}, [this] { onButtonInvite(); });
}

bool XFriendInvited::init() {
    if (!XLayer::init()) return false;
    setContentSize({746, 500});
    buildPanels();
    for (auto* panel : {_bindPanel, _bookPanel, _contactPanel}) panel->setVisible(false);
    initCheck();
    const long long remaining = phoneState()._lastInviteTime + kCountdownSeconds - serverNow();
    if (phoneState()._lastInviteTime > 0 && remaining > 0) {
        startCountdown(remaining);
    } else {
        _countdown = 0;
    }
    return true;
}

XFriendInvitedItem* XFriendInvited::row(int index) const {
    return dynamic_cast<XFriendInvitedItem*>(_list->getItem(index));
}

void XFriendInvited::post(const std::string& page, const std::string& body,
                          void (XFriendInvited::*reply)(const std::string&)) {
    postToService(this, page, body, {}, [reply](const engine::HttpResponse& response) {
        // The page may have closed meanwhile; the client drops the replies of a cancelled owner as well.
        if (_instance == nullptr || reply == nullptr || !response.succeeded) return;
        (_instance->*reply)(response.body);
    });
}

void XFriendInvited::showAfterNumber() {
    _bindPanel->setVisible(false);
    if (phoneHost().contactsCount() > 0) {
        resetAddressBook();
    } else {
        _bookPanel->setVisible(true);
        _contactPanel->setVisible(false);
    }
}

void XFriendInvited::initCheck() {
    if (!phoneState()._localPhoneNum.empty()) return showAfterNumber();
    sendInitCheck();
}

void XFriendInvited::sendInitCheck() {
    post("/phone_yz.jsp", serviceForm(phoneHost().facts(), {}), &XFriendInvited::checkReply);
}

void XFriendInvited::sendGetBindKey(const std::string& body) {
    // The reply of "send code" is not read.
    post("/phone_sendmsg.jsp", body, nullptr);
}

void XFriendInvited::sendBindPhone(const std::string& body) {
    post("/phone_bd.jsp", body, &XFriendInvited::bindReply);
}

void XFriendInvited::sendInviteFriend(const std::string& body) {
    // Nothing is done with the answer.
    postToService(&phoneState(), "/phone_send_yaoqing.jsp", body, {}, [](const engine::HttpResponse&) {});
}

void XFriendInvited::checkReply(const std::string& body) {
    const auto reply = parseServiceReply(body);
    if (!reply) return;
    if (reply->succ == "ok" && reply->phoneNum) {
        phoneState()._localPhoneNum = *reply->phoneNum;
        showAfterNumber();
    } else if (reply->succ == "false") {
        _bindPanel->setVisible(true);
    }
}

std::string XFriendInvited::getBindKey(const std::string& number) {
    return serviceForm(phoneHost().facts(), {{"phone_num", number}});
}

std::string XFriendInvited::bindPhone(const std::string& number, const std::string& code) {
    return serviceForm(phoneHost().facts(), {{"phone_num", number}, {"code", code}});
}

std::string XFriendInvited::inviteFriend(const std::vector<std::string>& numbers) {
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) list += (i == 0 ? "" : "#") + numbers[i];
    return serviceForm(phoneHost().facts(), {{"phone_num", phoneState()._localPhoneNum}, {"phone_num_list", list}});
}

void XFriendInvited::onButtonGetKey() {
    const std::string number = _number->getText();
    if (number.empty()) return;
    sendGetBindKey(getBindKey(number));
    phoneState()._lastInviteTime = serverNow();
    startCountdown(kCountdownSeconds);
}

void XFriendInvited::startCountdown(long long remaining) {
    _countdown = remaining;
    _countdownLabel->setString(formatText(kCountdown, static_cast<int>(remaining)));
    _getKey->setEnable(false);
    unschedule(kCountdownKey);
    schedule([this](float) { countdownStep(); }, kCountdownKey, 1.0f);
}

void XFriendInvited::countdownStep() {
    --_countdown;
    if (_countdown > 0) {
        _countdownLabel->setString(formatText(kCountdown, static_cast<int>(_countdown)));
        _getKey->setEnable(false);
        return;
    }
    _countdownLabel->setString("");
    _getKey->setEnable(true);
    unschedule(kCountdownKey);
}

void XFriendInvited::onButtonBind() {
    const std::string number = _number->getText();
    const std::string code = _code->getText();
    if (number.empty() || code.empty()) return;
    sendBindPhone(bindPhone(number, code));
}

void XFriendInvited::bindReply(const std::string& body) {
    const auto reply = parseServiceReply(body);
    if (!reply) return;
    if (reply->succ == "ok") {
        phoneState()._localPhoneNum = _number->getText();
        _bindPanel->setVisible(false);
        _bookPanel->setVisible(true);
    } else if (reply->succ == "false" && reply->reason) {
        features::gameServices().toast(*reply->reason);
    }
}

void XFriendInvited::resetAddressBook() {
    const int count = phoneHost().contactsCount();
    if (count <= 0) {
        _bookPanel->setVisible(true);
        _contactPanel->setVisible(false);
        return features::toastText(kNoContacts.value);
    }
    _bookPanel->setVisible(false);
    _contactPanel->setVisible(true);
    _list->reset();
    _selectedCount = 0;
    _selectedLabel->setString("0/5");
    for (int i = 0; i < count; ++i) {
        auto* contact = engine::make<XFriendInvitedItem>();
        if (!contact->init()) continue;
        contact->setContact(phoneHost().contactName(i), cleanNumber(phoneHost().contactNumber(i)));
        _list->addItem(contact);
    }
    send_phone_info();
}

void XFriendInvited::send_phone_info() {
    features::sendMessage(proto::m_phone_info_tos{});
}

void XFriendInvited::onContactSelected(XFriendInvitedItem* contact) {
    if (contact == nullptr) return;
    if (contact->checkShown()) {
        contact->setChecked(false);
        --_selectedCount;
    } else if (contact->state() == 0) {
        if (_selectedCount >= kMaxSelected) return features::toastText(kTooMany.value);
        contact->setChecked(true);
        ++_selectedCount;
    }
    _selectedLabel->setString(formatText("%d/5", _selectedCount));
}

void XFriendInvited::onButtonInvite() {
    auto& state = phoneState();
    state._invitingPhoneNumbers.clear();
    for (int i = 0; i < _list->size(); ++i) {
        auto* contact = row(i);
        if (contact == nullptr || !contact->selected() || contact->state() != 0) continue;
        state._invitingPhoneNumbersThisTime.push_back(contact->number());
        state._invitingPhoneNumbers.push_back(contact->number());
    }
    const auto facts = phoneHost().facts();
    const std::string text = formatText(kSmsText, state._localPhoneNum, facts.serverName, facts.packageUrl);
    // Nothing selected still reports an invitation, with an empty list.
    phoneHost().sendSMS(state._invitingPhoneNumbers, text);
    nativeSendSMSSuccess();
}

void XFriendInvited::nativeSendSMSSuccess() {
    const auto& state = phoneState();
    sendInviteFriend(inviteFriend(state._invitingPhoneNumbers));
    auto* page = _instance;
    if (page == nullptr) return;
    for (int i = 0; i < page->_list->size(); ++i) {
        auto* contact = page->row(i);
        if (contact == nullptr) continue;
        if (contains(state._invitingPhoneNumbers, contact->number())) contact->setInvitingState();
        contact->setChecked(false);
    }
    page->_selectedCount = 0;
    page->_selectedLabel->setString("0/5");
}

void XFriendInvited::recv_phone_info(const proto::m_phone_info_toc& reply) {
    _joinedLabel->setString(formatText("%d", static_cast<int>(reply.m_invited.size())));
    for (int i = 0; i < _list->size(); ++i) {
        auto* contact = row(i);
        if (contact == nullptr) continue;
        const bool joined = std::any_of(reply.m_invited.begin(), reply.m_invited.end(),
                                        [&](const auto& invited) { return invited.m_phone == contact->number(); });
        if (joined) {
            contact->setReciveInviteState();
        } else if (contains(phoneState()._invitingPhoneNumbersThisTime, contact->number())) {
            contact->setInvitingState();
        }
    }
}

}  // namespace phone
