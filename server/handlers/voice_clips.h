#pragma once

#include <string>
#include <vector>

// Who may fetch a voice clip of the voice service: its owner, and the roles that received a chat line carrying it
// (the chat handlers tell it as they deliver the line).

namespace server::store {
class Database;
}

namespace server::voice_clips {

/// The clip ids of the voice service's links ("/clip?id=ID") in a line's text.
std::vector<std::string> clipsIn(const std::string& text);

/// Lets the roles that heard a line fetch a clip of it, when the speaker owns the clip; another's clip is left alone.
void letHear(store::Database& db, const std::string& clip, int speakerId, const std::vector<int>& hearers);

}  // namespace server::voice_clips
