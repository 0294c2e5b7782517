#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"

// The store and post office of channel chat: sends the player's lines on one of five channels, files every line the
// server delivers under its channel (the last 100 of each, and of all channels together), keeps the local system
// texts, writes the newest line onto the HUD, plays fresh voice messages of others when the settings ask for it and
// marks channels with unseen lines while the chat panel is closed. Main thread only.

/// Chat channels; the numbers are stored and compared. `All` only clears lists.
enum XChatChannel : int {
    kChatSystem = 0,
    kChatWorld = 1,
    kChatMap = 2,
    kChatFamily = 3,
    kChatTeam = 4,
    kChatFaction = 5,
    kChatAll = 6,
};

/// The chat panel (tag 10012) as the manager uses it while it is open.
class XChatPanelPort {
public:
    virtual ~XChatPanelPort() = default;
    virtual void AddMsg(const proto::m_chat_in_channel_toc& /*line*/) {}
    virtual void AddSystemMsg(const std::string& /*text*/) {}
    /// Empties the text box.
    virtual void clearInput() {}
    /// Switches the badge of a channel's tab; a tab that the panel did not build is left alone.
    virtual void showTabTips(int /*channel*/, bool /*on*/) {}
};

/// The player's auto-play switches for voice messages (SystemConfig).
enum class XVoiceAutoPlay { World, Family, Team, Map };

/// What the manager asks of the HUD, the chat panel, the settings and the voice SDK.
class XChatEvents {
public:
    virtual ~XChatEvents() = default;
    /// The open chat panel, or null.
    virtual XChatPanelPort* chatPanel() { return nullptr; }
    /// Replaces the HUD's chat line.
    virtual void setHudLine(const std::string& /*markup*/) {}
    virtual bool autoPlay(XVoiceAutoPlay /*which*/) const { return false; }
    /// Stops any playback and plays the voice message at the URL.
    virtual void playVoice(const std::string& /*url*/) {}
};

class XChatManager {
public:
    using Line = proto::m_chat_in_channel_toc;
    static constexpr std::size_t kMaxLines = 100;

    static XChatManager* Instance();

    XChatManager(const XChatManager&) = delete;
    XChatManager& operator=(const XChatManager&) = delete;

    void setEvents(XChatEvents* events);

    /// The sign sent for a channel, with the own family, team or faction id; "channel_world" for any other value.
    static std::string getChannelSign(int channel);
    /// Sends a line after the channel's checks (level and pause for the world, membership for the others); a
    /// refusal is a toast.
    void sendChatMessage(std::string text, int channel);
    /// Sends at once, without checks.
    void send_chat_in_channel(int channel, const std::string& text);
    /// Files and shows one received line.
    void recv_chat_in_channel(const Line& line);
    /// Files one map line.
    void addMapMessage(const Line& line);
    /// Adds one local system text, stamped with the server time.
    void addSystemMessage(std::string text);
    /// 1 to 5 empty that channel, 0 the system texts, 6 everything.
    void MessageClear(int channel);
    /// A copy of channel 1 to 5; of the world list for any other value.
    std::vector<Line> getChatMessage(int channel) const;
    std::vector<Line> getChatMessageWorldAll() const;
    const std::deque<std::string>& systemMessages() const { return _systemTexts; }

    /// The tab the chat panel shows and sends to.
    int _currentChannel = kChatWorld;
    /// A tapped voice message waiting for the playback in progress to end.
    std::string _pendingVoiceUrl;

private:
    XChatManager() = default;
    ~XChatManager() = default;

    static void file(std::deque<Line>& list, const Line& line);
    XChatEvents& events() const;

    std::deque<Line> _all;
    std::deque<Line> _channels[6];
    std::deque<std::string> _systemTexts;
    XChatEvents* _events = nullptr;
    std::int64_t _lastWorldSend = 0;
};
