#pragma once

#include <string>

#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/p_chat_role.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "ui/layer.h"
#include "ui/rich_edit.h"

namespace proto {
class m_role2_head_get_toc;
}  // namespace proto

// The rows of chat lines: `XChatItem2` a channel line of the chat panel, `XChatItem` a private line of the friend
// panel. A row shows the speaker's head beside a bubble with the header (channel label, name, date and time) and
// the text; a voice line shows a play button with its length. Links in another player's text run when tapped,
// except those that no other player may send; the own lines are mirrored to the right.

/// What both rows share: the rich text with its links, the voice button and the speaker animation.
class XChatRowBase : public XLayer, public IEditEvent {
public:
    void onEditClick(XRichEdit* edit, XEditElement* element) override;
    /// The tapped line's tint once the tap has shown.
    void clickEnd(XRichEdit* edit);
    void onButtonVoice();
    void runVoiceAnimal();
    void stopVoiceAnimal();
    const std::string& voiceUrl() const { return _voiceUrl; }
    int voiceSeconds() const { return _voiceSeconds; }
    XRichEdit* text() const { return _richEdit; }
    bool mirrored() const { return _own; }
    engine::Sprite* head() const { return _head; }
    /// A photo that was asked for is drawn when it arrives.
    void recv_role2_head_get(const proto::m_role2_head_get_toc& reply);

protected:
    struct Geometry {
        float width;
        std::string bubble, voice1, voice2;
        float bubbleX, bubbleOwnX, headOwnX, frameOwnX, textOwnX, textWidth;
        engine::Vec2 speaker, speakerOwn;
        float durationSize;
        engine::Vec2 duration, durationOwn;
    };
    /// Builds the row for the header and text (or voice text), with the head picture.
    void build(const Geometry& g, const std::string& header, const std::string& text, const std::string& head,
               std::size_t voicePieces);
    /// Draws the head picture at its place, 52 pixels wide.
    void placeHead(const std::string& picture);
    /// The head is a photo not yet here (its request is sent): it is drawn from the reply.
    void awaitHead(int photoId);

    bool _own = false;
    std::string _voiceUrl;
    int _voiceLengthMs = 0;
    int _voiceSeconds = 0;
    engine::Sprite* _speaker = nullptr;
    engine::Sprite* _bubble = nullptr;
    engine::Sprite* _head = nullptr;
    XRichEdit* _richEdit = nullptr;
    XButton* _voiceButton = nullptr;
    XTextNode* _duration = nullptr;
    engine::Vec2 _headAt;
    int _awaitedHead = 0;
};

class XChatItem2 : public XChatRowBase {
public:
    static XChatItem2* create();
    void setup(const proto::m_chat_in_channel_toc& line);
    void onButtonHead();
    bool isSystem() const { return _system; }
    const proto::p_chat_role& sender() const { return _sender; }

private:
    proto::p_chat_role _sender;
    bool _system = false;
};

class XChatItem : public XChatRowBase {
public:
    static XChatItem* create();
    void setup(const proto::m_chat_in_pairs_toc& line);
};

/// The header label and colour key of a channel row's sign (channel rows label system lines by their channel).
struct XChatRowLabel {
    int text = 0;
    std::string colour;
};
XChatRowLabel chatRowLabel(const std::string& sign);
