#pragma once

#include <string>
#include <string_view>
#include <vector>

// The grammar of command links: a text holding "event:" followed by a command word and its arguments, all
// separated by commas. Links come from server texts, tables and other players, so every piece is read defensively.

namespace event {

inline constexpr std::string_view kMarker = "event:";

/// The tokens after the first "event:": the text cut at every comma with the empty pieces dropped. Nothing when
/// the marker is missing.
std::vector<std::string> linkTokens(std::string_view text, bool* hasMarker = nullptr);

/// A decimal int read the way atoi reads it (blanks, a sign, digits up to the first other character), held to the
/// int range; 0 without a digit.
int linkInt(std::string_view token);

/// True for a script that a link may run: a relative path under "script/" ending in ".lua", without "..", a
/// backslash, a colon or a control character.
bool isLinkScript(std::string_view path);

}  // namespace event
