// Channel chat: sending with its checks, filing received lines, the HUD line, voice auto-play and the tab badges.

#include <gtest/gtest.h>

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/social/chat/chat_manager.h"
#include "features/support/model_fixture.h"
#include "foundation/time_utils.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"

namespace {

// Role id of the player. Lines built by the helper below come from sender 9 unless told otherwise,
// so they count as someone else's.
constexpr int kOwnId = 7;

// Records calls in order. Each badge keeps its on or off flag, because switching a badge off is a
// call of its own that the tests expect.
class Panel : public XChatPanelPort {
public:
    void AddMsg(const proto::m_chat_in_channel_toc& line) override { added.push_back(line.m_content); }
    void AddSystemMsg(const std::string& text) override { systemTexts.push_back(text); }
    void clearInput() override { ++cleared; }
    void showTabTips(int channel, bool on) override { badges.emplace_back(channel, on); }
    std::vector<std::string> added, systemTexts;
    std::vector<std::pair<int, bool>> badges;
    int cleared = 0;
};

// A null chatPanel stands for the closed chat window, which is how each test starts. Auto-play is
// refused for Team alone.
class Events : public XChatEvents {
public:
    XChatPanelPort* chatPanel() override { return open ? &panel : nullptr; }
    void setHudLine(const std::string& markup) override { hud = markup; }
    bool autoPlay(XVoiceAutoPlay which) const override { return which != XVoiceAutoPlay::Team; }
    void playVoice(const std::string& url) override { played.push_back(url); }
    bool open = false;
    Panel panel;
    std::string hud;
    std::vector<std::string> played;
};

class ChatManagerTest : public ModelTest {
protected:
    // The family, team and faction ids set here decide which signs count as the player's own, such
    // as channel_family_8. Chat lists and the current channel survive between tests and are put
    // back to a known state. The worldcd of 5000 is the pause in milliseconds between two world
    // messages.
    ChatManagerTest() {
        files.write("game_config.xml", R"(<config><Chat worldColor="W" familyColor="F" teamColor="T" nearColor="N"
            systemColor="S" factionColor="X" worldcd="5000"/></config>)");
        data::XGameConfigXml::Instance()->loadXml();
        auto& role = XRoleCache::Instance()->_role;
        role = {};
        role.m_base.m_role_id = kOwnId;
        role.m_base.m_family_id = 8;
        role.m_base.m_team_id = 3;
        role.m_base.m_faction_id = 2;
        role.m_attr.m_level = 10;
        XRoleCache::Instance()->reset();
        chat().MessageClear(kChatAll);
        chat()._currentChannel = kChatWorld;
        chat().setEvents(&events);
        game.now = 1'000'000;
    }
    // The events member is about to be destroyed while the chat singleton stays, so the pointer is
    // withdrawn. Passing nullopt drops the faked clock, which would otherwise leak into later
    // tests.
    ~ChatManagerTest() override {
        chat().setEvents(nullptr);
        setCurrentTimeMillis(std::nullopt);
    }
    static XChatManager& chat() { return *XChatManager::Instance(); }

    static proto::m_chat_in_channel_toc line(const std::string& sign, const std::string& text, int sender = 9,
                                             int sendTime = 0) {
        proto::m_chat_in_channel_toc message;
        message.m_channel = sign;
        message.m_content = text;
        message.m_sender.m_role_id = sender;
        message.m_sender.m_role_name = "name";
        message.m_send_time = sendTime;
        return message;
    }
    static std::size_t count(int channel) { return chat().getChatMessage(channel).size(); }

    Events events;
};

// The list and the label are chosen separately. channel_family_9 is not the player's family, so
// its line is filed under world but keeps the family label and colour. An unknown sign also lands
// in world, with both left empty.
TEST_F(ChatManagerTest, SignsPickTheChannelLabelAndColour) {
    struct Case {
        std::string sign;
        int channel;
        std::string hud;
    };
    const Case cases[] = {
        {"channel_world", 1, "<font color=W>T11000305</font><font color=0x00ff00>name</font>:hi"},
        {"channel_family_8", 3, "<font color=F>T11000307</font><font color=0x00ff00>name</font>:hi"},
        {"channel_family_9", 1, "<font color=F>T11000307</font><font color=0x00ff00>name</font>:hi"},
        {"channel_team_3", 4, "<font color=T>T11000308</font><font color=0x00ff00>name</font>:hi"},
        {"channel_team_system", 4, "<font color=S>T11000306</font><font color=0x00ff00>name</font>:hi"},
        {"channel_faction_system", 5, "<font color=X>T11000309</font><font color=0x00ff00>name</font>:hi"},
        {"channel_world_system", 1, "<font color=S>T11000306</font><font color=0x00ff00>name</font>:hi"},
        {"channel_map", 1, "<font color=N>T11002510</font><font color=0x00ff00>name</font>:hi"},
        {"something", 1, "<font color=></font><font color=0x00ff00>name</font>:hi"},
    };
    for (const auto& c : cases) {
        chat().MessageClear(kChatAll);
        chat().recv_chat_in_channel(line(c.sign, "hi"));
        EXPECT_EQ(count(c.channel), 1u) << c.sign;
        EXPECT_EQ(chat().getChatMessageWorldAll().size(), 1u);
        EXPECT_EQ(events.hud, c.hud) << c.sign;
    }
    chat().recv_chat_in_channel(line("channel_faction_2", "x"));
    EXPECT_EQ(chat().getChatMessage(kChatFaction).back().m_send_time, 0);  // only the announcements take the clock
    chat().recv_chat_in_channel(line("channel_faction_system", "x"));
    EXPECT_EQ(chat().getChatMessage(kChatFaction).back().m_send_time, 1'000'000);
}

TEST_F(ChatManagerTest, ListsKeepTheLastHundredLines) {
    for (int i = 0; i < 100; ++i) chat().recv_chat_in_channel(line("channel_team_3", std::to_string(i)));
    chat().recv_chat_in_channel(line("channel_team_3", "new"));
    auto team = chat().getChatMessage(kChatTeam);
    ASSERT_EQ(team.size(), 100u);
    EXPECT_EQ(team.front().m_content, "1");
    chat().recv_chat_in_channel(line("channel_world", "w"));
    EXPECT_EQ(chat().getChatMessageWorldAll().size(), 100u);
    EXPECT_EQ(count(kChatTeam), 100u);
    EXPECT_EQ(chat().getChatMessage(kChatSystem).size(), 1u);  // the world list

    // This sign goes to the system texts and not into the world list, which still holds one line
    // at the end.
    chat().recv_chat_in_channel(line("channel_record_system", "notice"));
    EXPECT_EQ(chat().systemMessages().size(), 1u);
    chat().MessageClear(kChatTeam);
    EXPECT_EQ(count(kChatTeam), 0u);
    EXPECT_EQ(chat().systemMessages().size(), 1u);
    // Channel 9 does not exist and clearing it changes nothing. Clearing kChatSystem empties the
    // system texts alone, although reading that channel returns the world list.
    chat().MessageClear(9);
    chat().MessageClear(kChatSystem);
    EXPECT_TRUE(chat().systemMessages().empty());
    EXPECT_EQ(count(kChatWorld), 1u);
}

// The pause is tested on both sides of its edge: 4999 ms after "a" the text "b" is refused, at
// 5000 ms "d" goes out. Family text "c" passes in between, so the pause holds for world only. The
// six toasts belong, in order, to b, f, g, h, i and j.
TEST_F(ChatManagerTest, SendsCheckTheChannelFirst) {
    setCurrentTimeMillis(100'000'000);
    chat().sendChatMessage("a", kChatWorld);
    setCurrentTimeMillis(100'004'999);
    chat().sendChatMessage("b", kChatWorld);  // the world pause still runs
    chat().sendChatMessage("c", kChatFamily);
    setCurrentTimeMillis(100'005'000);
    chat().sendChatMessage("d", kChatWorld);
    // Map text travels in a different message, which is why it is missing from the channel list
    // checked below.
    chat().sendChatMessage("e", kChatMap);
    chat().sendChatMessage("f", 0);
    chat().sendChatMessage("g", 7);
    auto& base = XRoleCache::Instance()->_role.m_base;
    // An id of 0 means no team or no faction, and each case has its own toast.
    base.m_team_id = 0;
    base.m_faction_id = 0;
    chat().sendChatMessage("h", kChatTeam);
    chat().sendChatMessage("i", kChatFaction);
    XRoleCache::Instance()->_role.m_attr.m_level = 0;
    // Moves far past the world pause, so the refusal of "j" can only come from level 0.
    setCurrentTimeMillis(200'000'000);
    chat().sendChatMessage("j", kChatWorld);

    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& message : services.sentOf<proto::m_chat_in_channel_tos>()) {
        sent.emplace_back(message.m_channel, message.m_content);
    }
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                        {"channel_world", "a"}, {"channel_family_8", "c"}, {"channel_world", "d"}}));
    const auto map = services.sentOf<proto::m_role2_datou_tos>();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].m_content, "e");
    EXPECT_EQ(map[0].m_type, 2);
    EXPECT_EQ(services.toasts,
              (std::vector<std::string>{"T11000154", "T11000158", "T11000158", "T11000157", "T11001060", "T11000153"}));
}

// With the clock at 1'000'000, a line stamped 4 ahead plays and one stamped 5 behind does not. The
// player's own line stays silent however fresh, and so do the team and faction rows.
TEST_F(ChatManagerTest, VoiceMessagesOfOthersPlayWhileFresh) {
    const std::string voice = "yv_voice_msg_|http://v/1|3|spoken";
    struct Case {
        std::string sign;
        int sender;
        int sendTime;
        bool played;
    };
    const Case cases[] = {
        {"channel_world", 9, 1'000'004, true},       {"channel_world", 9, 999'995, false},
        {"channel_world", kOwnId, 1'000'000, false}, {"channel_team_3", 9, 1'000'000, false},
        {"channel_family_8", 9, 1'000'000, true},    {"channel_faction_2", 9, 1'000'000, false},
    };
    for (const auto& c : cases) {
        events.played.clear();
        chat().recv_chat_in_channel(line(c.sign, voice, c.sender, c.sendTime));
        EXPECT_EQ(events.played, c.played ? std::vector<std::string>{"http://v/1"} : std::vector<std::string>{})
            << c.sign << " " << c.sender << " " << c.sendTime;
        // The spoken text reaches the HUD whether or not the sound was played.
        EXPECT_NE(events.hud.find(":spoken"), std::string::npos);
    }
    // Emptied first, since the text of the last case would hide the result. The next message lacks
    // its fourth part, the spoken text, and must leave the HUD line alone.
    events.hud.clear();
    chat().recv_chat_in_channel(line("channel_world", "yv_voice_msg_|http://v/1|3", 9, 1'000'000));
    EXPECT_EQ(events.hud, "");
}

// While the panel is closed, a family line just sets the flag in the role cache. With the team tab
// open, a family line raises a badge and is not shown, a team line is shown and its badge switched
// off, and a map line is filed without either.
TEST_F(ChatManagerTest, TheOpenPanelShowsItsChannelAndBadgesTheOthers) {
    chat().recv_chat_in_channel(line("channel_family_8", "closed"));
    EXPECT_TRUE(XRoleCache::Instance()->_tipChat[kChatFamily]);

    events.open = true;
    chat()._currentChannel = kChatTeam;
    chat().recv_chat_in_channel(line("channel_family_8", "f"));
    chat().recv_chat_in_channel(line("channel_team_3", "t"));
    chat().addMapMessage(line("channel_map", "m"));
    // The world tab also shows lines of other channels: the faction line appears and its badge
    // goes off, and the map line now appears too.
    chat()._currentChannel = kChatWorld;
    chat().recv_chat_in_channel(line("channel_faction_2", "x"));
    chat().addMapMessage(line("channel_map", "m2"));
    EXPECT_EQ(events.panel.added, (std::vector<std::string>{"t", "x", "m2"}));
    EXPECT_EQ(events.panel.badges,
              (std::vector<std::pair<int, bool>>{{kChatFamily, true}, {kChatTeam, false}, {kChatFaction, false}}));
    EXPECT_EQ(count(kChatMap), 2u);

    chat().sendChatMessage("hello", kChatTeam);
    EXPECT_EQ(events.panel.cleared, 1);
}

// The empty text is dropped, leaving one entry. Month and day are written without padding, hour
// and minute with it: 7 March, 9:05 becomes 3-7 and 09:05, two spaces apart. The open system tab
// receives the same finished markup that is stored.
TEST_F(ChatManagerTest, SystemTextsCarryTheServerTimeStamp) {
    game.at(2026, 3, 7, 9, 5, 0);
    events.open = true;
    chat()._currentChannel = kChatSystem;
    chat().addSystemMessage("");
    chat().addSystemMessage("gained");
    const std::string expected =
        "<font color=\"0xFF0000\">T11000306</font><font color=\"0x00FF00\">[3-7  09:05]</font> gained";
    ASSERT_EQ(chat().systemMessages().size(), 1u);
    EXPECT_EQ(chat().systemMessages()[0], expected);
    EXPECT_EQ(events.panel.systemTexts, std::vector<std::string>{expected});
}

}  // namespace
