#pragma once

#include <string>
#include <vector>

#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "ui/layer.h"

class XEditBox;

namespace engine {
struct HttpResponse;
}

// Page 1 of the phone pages: binding a phone number to the account with a code sent by SMS, and once a number is
// bound, the address book, from which up to five contacts at a time are invited by SMS. The invited numbers are
// reported to the invitation service; the game server tells which of them joined.

namespace phone {

class XFriendInvitedItem : public XLayer {
public:
    static constexpr engine::Size kSize{313, 107};

    bool init() override;
    void setContact(const std::string& name, const std::string& number);
    void setInvitingState();
    void setReciveInviteState();
    void setChecked(bool checked);

    const std::string& number() const { return _number; }
    int state() const { return _state; }
    bool selected() const { return _selected; }
    bool checkShown() const;
    engine::Sprite* stateIcon() const { return _stateIcon; }

private:
    engine::Sprite* _bg = nullptr;
    engine::Sprite* _check = nullptr;
    engine::Sprite* _stateIcon = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _numberLabel = nullptr;
    std::string _number;
    bool _selected = false;
    int _state = 0;
};

class XFriendInvited : public XLayer {
public:
    static XFriendInvited* _instance;
    static constexpr int kCountdownSeconds = 45;
    static constexpr int kMaxSelected = 5;

    XFriendInvited();
    ~XFriendInvited() override;
    bool init() override;

    void initCheck();
    void resetAddressBook();
    void send_phone_info();
    void onButtonGetKey();
    void onButtonBind();
    void onButtonInvite();
    void onContactSelected(XFriendInvitedItem* row);
    static void nativeSendSMSSuccess();
    void recv_phone_info(const proto::m_phone_info_toc& reply);

    /// What the service is posted, for each page.
    static std::string getBindKey(const std::string& number);
    static std::string bindPhone(const std::string& number, const std::string& code);
    static std::string inviteFriend(const std::vector<std::string>& numbers);
    void sendInitCheck();
    void sendGetBindKey(const std::string& body);
    void sendBindPhone(const std::string& body);
    static void sendInviteFriend(const std::string& body);

    engine::Node* bindPanel() const { return _bindPanel; }
    engine::Node* bookPanel() const { return _bookPanel; }
    engine::Node* contactPanel() const { return _contactPanel; }
    XEditBox* numberBox() const { return _number; }
    XEditBox* codeBox() const { return _code; }
    XButton* getKeyButton() const { return _getKey; }
    XTextNode* countdownLabel() const { return _countdownLabel; }
    XTextNode* selectedLabel() const { return _selectedLabel; }
    XTextNode* joinedLabel() const { return _joinedLabel; }
    CCXList* contacts() const { return _list; }
    XFriendInvitedItem* row(int index) const;

private:
    void post(const std::string& page, const std::string& body, void (XFriendInvited::*reply)(const std::string&));
    void checkReply(const std::string& body);
    void bindReply(const std::string& body);
    void startCountdown(long long remaining);
    void countdownStep();
    void showAfterNumber();
    void buildPanels();

    engine::Node* _bindPanel = nullptr;
    engine::Node* _bookPanel = nullptr;
    engine::Node* _contactPanel = nullptr;
    XEditBox* _number = nullptr;
    XEditBox* _code = nullptr;
    XTextNode* _countdownLabel = nullptr;
    XButton* _getKey = nullptr;
    CCXList* _list = nullptr;
    XTextNode* _selectedLabel = nullptr;
    XTextNode* _joinedLabel = nullptr;
    int _selectedCount = 0;
    long long _countdown = 0;
};

/// Posts a body to a page of the invitation service; the reply goes to `done` unless the owner was cancelled.
void postToService(const void* owner, const std::string& page, const std::string& body, const std::string& tag,
                   std::function<void(const engine::HttpResponse&)> done);

}  // namespace phone
