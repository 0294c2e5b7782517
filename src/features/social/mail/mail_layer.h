#pragma once

#include <cstdint>

#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "ui/layer.h"
#include "ui/panel.h"

class XAniButton;
class XTabHost;

// The mailbox: three tabs (system, social, fight letters), the letter rows of the chosen tab, highest id first,
// and beside them the chosen letter. Letters with something to take open as a letter page with its text,
// attachment cells and take button; social letters without content are friend requests, opened with accept and
// refuse. All letters come from the mail cache.

namespace mail {

class XMailItem : public XPanel {
public:
    static constexpr engine::Size kSize{248, 81};

    bool init() override;
    void setLetterInfo(const proto::p_letter_info& letter);
    void setSelect(bool selected);
    bool getSelect() const { return _selected; }
    const proto::p_letter_info& letter() const { return _letter; }
    /// The unread markers visible on the row.
    int markers() const;

private:
    proto::p_letter_info _letter;
    XTextNode* _date = nullptr;
    XTextNode* _title = nullptr;
    engine::Sprite* _selection = nullptr;
    engine::Sprite* _marker = nullptr;
    bool _selected = false;
};

/// The page of a letter with content: text, currency and goods cells and the take button.
class XSystemPage : public XLayer {
public:
    XSystemPage();
    ~XSystemPage() override;
    bool init() override;

    void setLetter(const proto::p_letter_info& letter);
    void OnButtonClickGetAttachment();
    void recv_letter_accept_goods(const proto::m_letter_accept_goods_toc& reply);

    XAniButton* takeButton() const { return _take; }
    bool takenShown() const;
    CCXList* cells() const { return _cells; }
    const proto::p_letter_info& letter() const { return _letter; }

private:
    proto::p_letter_info _letter;
    XRichEdit* _body = nullptr;
    CCXList* _cells = nullptr;
    XAniButton* _take = nullptr;
    engine::Sprite* _taken = nullptr;
};

/// The page of a friend request: its text with accept and refuse.
class XSocialPage : public XLayer {
public:
    XSocialPage();
    bool init() override;

    void setLetter(const proto::p_letter_info& letter);
    void onButtonAccept();
    void onButtonRefuse();
    void recv_friend_accept(const proto::m_friend_accept_toc& reply);
    void recv_friend_refuse(const proto::m_friend_refuse_toc& reply);

    bool answerable() const;
    bool doneShown() const;

private:
    void showAnswered();

    proto::p_letter_info _letter;
    XRichEdit* _body = nullptr;
    XButton* _accept = nullptr;
    XButton* _refuse = nullptr;
    engine::Sprite* _done = nullptr;
};

class XMailLayer : public XPanel {
public:
    static constexpr int kTag = 16030;
    /// The tags of the letter pages on the panel.
    static constexpr int kSystemPageTag = 91;
    static constexpr int kSocialPageTag = 92;
    static constexpr int kOtherPageTag = 93;

    static XMailLayer* create();
    XMailLayer();
    bool init() override;

    void setChild(int page);
    void onListItemSelected(engine::Node* row, int index);
    void UpdataMailTips();
    void onButtonClickOnekey();
    void recv_letter_get(const proto::m_letter_get_toc& reply);

    int page() const { return _page; }
    CCXList* list() const { return _list; }
    XMailItem* selectedRow() const { return _selected; }
    XMailItem* row(int index) const;
    engine::Node* letterPage() const { return _letterPage; }
    XTabHost* tabs() const { return _tabs; }
    bool emptyShown() const;

private:
    void UpDateTipsByMail();

    XTabHost* _tabs = nullptr;
    CCXList* _list = nullptr;
    XMailItem* _selected = nullptr;
    engine::Node* _letterPage = nullptr;
    engine::Sprite* _empty = nullptr;
    int _page = 0;
};

/// XMailLayer::UpdataMailTips of the open mailbox; nothing while none is open.
void redrawOpenMailPanel();

}  // namespace mail
