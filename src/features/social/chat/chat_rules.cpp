/*
 * Holds the text rules that the chat rows and the insert panel call: judging a tapped link,
 * reading and writing voice texts, cutting lines by bytes and turning display names into link
 * markup. The free functions keep no state; LinkMap holds pending links between insert and apply,
 * and the item and maid links look up colours and records. Writers and readers must agree on the
 * order of mark, URL, length and speech.
 */
#include "features/social/chat/chat_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "data/maid_tables.h"
#include "features/items/bag_cache.h"
#include "foundation/text_conversion.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/utf8_text.h"

namespace chat {

namespace {

// Commands that run a script file (a head photo another player planted on the disk would do) or steer the client's
// own guidance and panels: never from another player's line.
constexpr std::array kRefusedCommands{std::string_view{"dostory"},      std::string_view{"showjhlltips"},
                                      std::string_view{"tutorial"},     std::string_view{"newfunc"},
                                      std::string_view{"close_panel"},  std::string_view{"close_allpanel"},
                                      std::string_view{"biaoche_shink"}};

constexpr std::string_view kLinkMarker = "event:";
constexpr std::size_t kPrivateLimit = 100;
// Seconds taken as one pass of the speaker animation when speakerRepeats counts the passes.
constexpr double kSpeakerStep = 0.26;

std::string trimmed(std::string_view word) {
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
    return std::string(word);
}

/// The length of a GB18030 character starting at `pos` (1, 2 or 4 bytes), cut short at the end.
std::size_t gbCharLength(std::string_view text, std::size_t pos) {
    // Unsigned, since a plain char may be negative and would fail the range tests below.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size()) return 1;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    // A second byte from 0x30 to 0x39 marks the four-byte form; in two-byte characters the second
    // byte starts at 0x40.
    const std::size_t n = second >= 0x30 && second <= 0x39 ? 4 : 2;
    return std::min(n, text.size() - pos);
}

}  // namespace

bool isPlayerLinkAllowed(std::string_view link) {
    const auto at = link.find(kLinkMarker);
    if (at == std::string_view::npos) return false;
    std::string_view rest = link.substr(at + kLinkMarker.size());
    // The command word is the first non-empty piece between commas, as the link reader takes it.
    while (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
    // Commas before the word are gone by now: "event:,, dostory ,3" comes down to "dostory" and is
    // refused. A command not in the list passes, so a new one that steers panels has to be added
    // there.
    const std::string word = trimmed(rest.substr(0, rest.find(',')));
    if (word.empty()) return false;
    return std::find(kRefusedCommands.begin(), kRefusedCommands.end(), word) == kRefusedCommands.end();
}

std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto bar = text.find('|', start);
        // An empty text gives one empty piece, and "a||b" gives three.
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return pieces;
        start = bar + 1;
    }
}

std::optional<VoiceText> readVoiceText(const std::string& text, std::size_t leastPieces) {
    if (text.find(kVoiceMark) == std::string::npos) return std::nullopt;
    std::vector<std::string> pieces;
    for (auto& piece : splitBars(text)) {
        // Dropping empty pieces makes the channel form, with its leading bar, line up with the
        // private one: URL at 1, length at 2.
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    if (pieces.size() < leastPieces || pieces.size() < 3) return std::nullopt;
    const std::string& length = pieces[2];
    // Nine digits are at most 999999999, which fits an int, so stoi below cannot throw.
    if (length.empty() || length.size() > 9 ||
        !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    VoiceText voice{.url = pieces[1], .lengthMs = std::stoi(length)};
    if (pieces.size() >= 4) voice.speech = pieces[3];
    return voice;
}

int voiceSeconds(int lengthMs) {
    // Held first, then rounded up: 1001 ms shows 2, 25000 shows 20, a negative length 0.
    const int held = std::clamp(lengthMs, 0, kLongestVoiceMs);
    return static_cast<int>(std::ceil(held / 1000.0));
}

int speakerRepeats(int lengthMs) {
    const double seconds = std::clamp(lengthMs, 0, kLongestVoiceMs) / 1000.0;
    return static_cast<int>(std::ceil(seconds / kSpeakerStep));
}

std::string channelVoiceText(const std::string& url, int lengthMs, const std::string& speech) {
    return fmt::format("|{}|{}|{}|{}", kVoiceMark, url, lengthMs, speech);
}

std::string privateVoiceText(const std::string& url, int lengthMs, const std::string& speech) {
    return fmt::format("{}|{}|{}|{}", kVoiceMark, url, lengthMs, speech);
}

std::string fitRowText(const std::string& header, const std::string& text, std::size_t limit) {
    const std::string head = UTF2GBK(header);
    const std::string body = UTF2GBK(text);
    // A header that fills the row alone (a name far longer than any role's) is cut too, between characters.
    if (head.size() >= limit) return std::string(utf8::cutBytes(header, limit));
    const std::size_t room = limit - head.size();
    std::size_t end = 0;
    while (end < body.size()) {
        const std::size_t n = gbCharLength(body, end);
        // With 983 bytes of room, 491 two-byte characters fill 982 and the next would end at 984,
        // so the cut falls before it.
        if (end + n > room) break;
        end += n;
    }
    return header + GBK2UTF(body.substr(0, end));
}

std::string cutPrivateLine(const std::string& text) {
    if (text.size() <= kPrivateLimit) return text;
    return std::string(utf8::cutBytes(text, kPrivateLimit));
}

void LinkMap::insert(const std::string& display, const std::string& markup) {
    // No markup means nothing to replace when the line is sent.
    if (markup.empty()) return;
    _links.try_emplace(display, markup);
}

std::string LinkMap::apply(std::string line) {
    for (const auto& [display, markup] : _links) {
        // A display text no longer in the line is skipped, and its link is lost with the rest
        // below.
        const auto at = line.find(display);
        if (at != std::string::npos) line.replace(at, display.size(), markup);
    }
    _links.clear();
    return line;
}

std::string bracketed(const std::string& name) {
    return "[" + name + "]";
}

std::string itemLinkMarkup(const proto::p_goods& goods) {
    // Unsigned for the hex format: 0xFF0000 comes out as 0x00ff0000.
    const auto colour = static_cast<unsigned>(items::XBagCache::qualityColor(goods.m_quality));
    return fmt::format("<font color=\"0x{:08x}\"><a href=\"event:viewitem,{}\">[{}]</a></font>", colour, goods.m_id,
                       goods.m_display_name);
}

std::optional<std::string> maidLinkMarkup(const proto::p_nvpu_info& maid, std::string* name) {
    const auto* kind = data::XMaidXml::Instance()->getData(maid.m_nvpu_id);
    const auto* level = data::XMaidLevelXml::Instance()->getData(maid.m_level);
    if (!kind || !level) return std::nullopt;
    // Written only once both records are found; on failure name keeps its old value.
    if (name) *name = kind->name;
    // "maidinfo, %d" keeps its space: the readers of these links expect it.
    return fmt::format("<a href=\"event:maidinfo, {}\"><font color={}>[{}]</font></a>", maid.m_id,
                       items::XBagCache::qualityColor(level->quality), kind->name);
}

}  // namespace chat
