#pragma once

#include <array>
#include <memory>
#include <string>

#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_rules.h"
#include "features/social/chat/voice_recorder.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "ui/panel.h"

class XListChat;
class XEditBox;
class XCheckBox;
namespace proto {
class m_goods_show_goods_toc;
class m_nvpu_show_toc;
}  // namespace proto

// The full-screen chat panel: a column of channel tabs, the chosen channel's lines, the text box with inserted
// items, maids, the position, missions and faces, the Send button, the scroll lock and the hold-to-talk button for
// voice messages. The chat manager keeps the lines and appends new ones while the panel is open.

class XChatFullLayer : public XPanel,
                       public XChatPanelPort,
                       public XVoiceHolder,
                       public YVSDK::YVListern::YVFinishPlayListern {
public:
    static constexpr PanelTag kTag = 10012;
    static XChatFullLayer* create();
    XChatFullLayer();
    ~XChatFullLayer() override;
    bool init() override;
    void close() override;

    void changeChannel(int channel);
    void AddMsg(const proto::m_chat_in_channel_toc& line) override;
    void AddSystemMsg(const std::string& text) override;
    void clearInput() override;
    void showTabTips(int channel, bool on) override;

    void onButtonSend();
    void onButtonWidget();
    void onCheckBoxLock();
    /// The insert panel's callback: the display text goes into the box, its markup into the link map.
    void insert(const std::string& display, const std::string& markup);
    void recv_goods_show_goods(const proto::m_goods_show_goods_toc& reply);
    void recv_nvpu_show(const proto::m_nvpu_show_toc& reply);
    /// 102404: playback ended.
    void FinishPlayListern(YVSDK::YVMessage* message);
    /// The rows stop their speakers; a parked message plays.
    void onFinishPlayListern(YVSDK::StartPlayVoiceRespond* respond) override;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    XListChat* messageList() const { return _list; }
    XEditBox* textBox() const { return _edit; }
    XButton* tab(int channel) const { return _tabs[static_cast<std::size_t>(channel)]; }
    XButton* sendButton() const { return _send; }
    CCXList* systemList() const { return _systemList; }
    const chat::LinkMap& links() const { return _links; }

protected:
    void sendVoice(const std::string& text) override;

private:
    void buildTabs();

    bool _locked = false;
    std::array<XButton*, 6> _tabs{};
    engine::Sprite* _indicator = nullptr;
    engine::Sprite* _talk = nullptr;
    XEditBox* _edit = nullptr;
    XButton* _send = nullptr;
    XButton* _widget = nullptr;
    XListChat* _list = nullptr;
    XLayer* _systemPage = nullptr;
    CCXList* _systemList = nullptr;
    XCheckBox* _lock = nullptr;
    chat::LinkMap _links;
    bool _talkTouch = false;
};
