// The rules of chat lines that other players' text reaches: which tapped links run, the voice text's pieces and
// clamped length, the cuts between characters, the link map and the markup of item and maid links.

#include <gtest/gtest.h>

#include "features/social/chat/chat_rules.h"
#include "foundation/text_conversion.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/utf8_text.h"

namespace {

TEST(ChatRules, LinksFromOtherPlayersNeverRunScriptsOrSteerTheClientsOwnPanels) {
    struct Case {
        const char* link;
        bool runs;
    };
    for (const auto& c : std::initializer_list<Case>{
             {"event:viewitem,12", true},
             {"event:maidinfo, 7", true},
             {"event:taskinfo,1,2,Ann,desc", true},
             {"event:gotomap,10101,5,6", true},
             {"event:transfer,1,2,3,4", true},
             {"event:jionteam,3", true},
             {"event:jionfamily,3", true},
             {"event:openui,bag", true},
             {"event:dostory,cache/head/9.jpg", false},
             {"event:showjhlltips,script/a.lua", false},
             {"event:tutorial,4", false},
             {"event:newfunc,2", false},
             {"event:close_panel,10012", false},
             {"event:close_allpanel", false},
             {"event:biaoche_shink,1", false},
             {"event:,dostory,x", false},
             {"xx event: tutorial ,4", false},
             {"no marker", false},
         }) {
        EXPECT_EQ(chat::isPlayerLinkAllowed(c.link), c.runs) << c.link;
    }
}

TEST(ChatRules, AVoiceTextNeedsItsPiecesAndItsLengthIsHeldToTheLongestMessage) {
    const auto channel = chat::readVoiceText("|yv_voice_msg_|http://v/voice/clip?id=3|2500|spoken", 4);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->url, "http://v/voice/clip?id=3");
    EXPECT_EQ(channel->lengthMs, 2500);
    EXPECT_EQ(channel->speech, "spoken");
    EXPECT_EQ(chat::voiceSeconds(channel->lengthMs), 3);
    // The private form reads alike, and a private row takes three pieces.
    const auto pair = chat::readVoiceText("yv_voice_msg_|u|900", 3);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->speech, "");
    EXPECT_FALSE(chat::readVoiceText("yv_voice_msg_|u|900", 4));
    EXPECT_FALSE(chat::readVoiceText("|yv_voice_msg_|u|", 3));
    EXPECT_FALSE(chat::readVoiceText("|yv_voice_msg_|u|12x|s", 4));
    EXPECT_FALSE(chat::readVoiceText("plain|a|b|c", 4));
    // A claimed length of days or below zero never makes the speaker loop for ever.
    EXPECT_EQ(chat::voiceSeconds(2'000'000'000), 20);
    EXPECT_EQ(chat::speakerRepeats(2'000'000'000), 77);
    EXPECT_EQ(chat::speakerRepeats(-5), 0);
    EXPECT_EQ(chat::channelVoiceText("u", 1200, "hi"), "|yv_voice_msg_|u|1200|hi");
    EXPECT_EQ(chat::privateVoiceText("u", 1200, "hi"), "yv_voice_msg_|u|1200|hi");
}

TEST(ChatRules, LongLinesAreCutBetweenCharacters) {
    // 99 ASCII bytes then a three-byte character: byte 100 starts it, so the cut backs off before it.
    const std::string text = std::string(99, 'a') + "江湖" + std::string(40, 'b');
    const std::string cut = chat::cutPrivateLine(text);
    EXPECT_EQ(cut, std::string(99, 'a'));
    EXPECT_EQ(chat::cutPrivateLine(std::string(150, 'c')).size(), 100u);
    EXPECT_EQ(chat::cutPrivateLine("short"), "short");
    // A row keeps header and text within 1023 bytes of GB18030 and never splits a character.
    std::string long_text;
    for (int i = 0; i < 600; ++i) long_text += "江";
    const std::string row = chat::fitRowText("<font color=0xff>A</font>", long_text);
    EXPECT_LE(UTF2GBK(row).size(), 1023u);
    EXPECT_EQ(utf8::cutBytes(row, row.size()).size(), row.size());
    EXPECT_EQ(row.substr(row.size() - 3), "江");
    // A header that alone runs past the row, as a server's 64 KiB name makes it, is cut as well.
    const std::string name = "<font color=0xff>" + std::string(65536, 'n') + "</font>";
    EXPECT_EQ(chat::fitRowText(name, "hi"), name.substr(0, 1023));
    EXPECT_EQ(chat::splitBars("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(ChatRules, TheLinkMapKeepsTheFirstMarkupAndReplacesOnlyTheFirstOccurrence) {
    chat::LinkMap links;
    links.insert("[Iron Sword]", "<a href=\"event:viewitem,1\">[Iron Sword]</a>");
    links.insert("[Iron Sword]", "<a href=\"event:viewitem,2\">[Iron Sword]</a>");
    links.insert("&07", "");
    EXPECT_EQ(links.size(), 1u);
    EXPECT_EQ(links.apply("[Iron Sword] or [Iron Sword]"),
              "<a href=\"event:viewitem,1\">[Iron Sword]</a> or [Iron Sword]");
    EXPECT_TRUE(links.empty());
}

TEST(ChatRules, AnItemLinkTakesItsColourFromTheGoodsQuality) {
    proto::p_goods goods;
    goods.m_id = 42;
    goods.m_display_name = "Jade Ring";
    goods.m_quality = 4;
    goods.m_sub_quality = 2;
    EXPECT_EQ(chat::itemLinkMarkup(goods),
              "<font color=\"0x00f716ff\"><a href=\"event:viewitem,42\">[Jade Ring]</a></font>");
}

}  // namespace
