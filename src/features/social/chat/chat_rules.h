#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

// The rules of chat lines, kept apart from the screens: which links of another player's text may run, the voice
// text's pieces, the cuts of long lines, the link map that turns bracketed names into links, and the markup of item
// and maid links. Text from other players reaches every client, so each reader is defensive.

namespace chat {

inline constexpr std::string_view kVoiceMark = "yv_voice_msg_";

/// True when a link tapped in a chat row may run: every command but those that run scripts or steer the client's
/// own guidance and panels ("dostory", "showjhlltips", "tutorial", "newfunc", "close_panel", "close_allpanel",
/// "biaoche_shink"), which another player could plant in a line.
bool isPlayerLinkAllowed(std::string_view link);

/// The pieces of a voice text, cut at every '|' with the empty pieces dropped: URL, length and speech text.
struct VoiceText {
    std::string url;
    int lengthMs = 0;
    std::string speech;
};
/// Reads a voice text that holds at least `leastPieces` pieces (4 for a channel row, 3 for a private one); a
/// missing speech text is empty. Nothing for other texts, and for a length that is no decimal number.
std::optional<VoiceText> readVoiceText(const std::string& text, std::size_t leastPieces);
/// The longest voice message a client records, in milliseconds; longer claimed lengths are held to it.
inline constexpr int kLongestVoiceMs = 20'000;
/// Whole seconds shown for a length, rounded up; the length held to 0 .. the longest message.
int voiceSeconds(int lengthMs);
/// How often the speaker animation repeats while a message of the length plays.
int speakerRepeats(int lengthMs);

/// The channel voice text ("|yv_voice_msg_|URL|length|speech") and the private one, without the leading bar.
std::string channelVoiceText(const std::string& url, int lengthMs, const std::string& speech);
std::string privateVoiceText(const std::string& url, int lengthMs, const std::string& speech);

/// The row header and text in at most `limit` bytes of GB18030, as the row's buffer held them: the text is cut
/// between two characters so that the whole fits, and the result is UTF-8 again.
std::string fitRowText(const std::string& header, const std::string& text, std::size_t limit = 1023);
/// A private line of more than 100 bytes cut to its first 100, backing off to the start of a character.
std::string cutPrivateLine(const std::string& text);
/// The text split at every '|' in UTF-8, keeping the empty pieces.
std::vector<std::string> splitBars(const std::string& text);

/// Display texts (bracketed names) and the markup that replaces each when the line is sent; the first markup given
/// for a display text stays.
class LinkMap {
public:
    void insert(const std::string& display, const std::string& markup);
    /// Replaces the first occurrence of every display text, in key order, and empties the map.
    std::string apply(std::string line);
    bool empty() const { return _links.empty(); }
    std::size_t size() const { return _links.size(); }
    void clear() { _links.clear(); }

private:
    std::map<std::string, std::string> _links;
};

/// "[" + name + "]".
std::string bracketed(const std::string& name);
/// An item link: its quality colour, the item id, the name.
std::string itemLinkMarkup(const proto::p_goods& goods);
/// A maid link; nothing when the maid's kind or level has no record.
std::optional<std::string> maidLinkMarkup(const proto::p_nvpu_info& maid, std::string* name = nullptr);

}  // namespace chat
