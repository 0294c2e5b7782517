#pragma once

#include <string>

// Command links: texts holding "event:" followed by a command word and its arguments, tapped in chat and rich text,
// behind go-to buttons, in missions, map entries and timer events. `event::parse` walks the own character
// somewhere, opens a screen, sends a request or sets a HUD flag. Links also come from other players, so a link with
// too few arguments, without an own character where one is needed, or one that leads back to itself does nothing,
// and only scripts under "script/" run.

namespace event {

/// Performs the link's command. False when the text holds no command, the command is unknown or refused, or the
/// link lacks what it needs; callers ignore the result.
bool parse(const std::string& text);

}  // namespace event
