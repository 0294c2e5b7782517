#pragma once

#include <cstdint>
#include <string>

#include "foundation/message.h"

// The one way out for client-to-server messages: encode, compress a large body, frame it with the next sequence
// number and the method's ids, and queue it on the game-server link.

namespace proto {

void send(nudol::Message* message);
inline void send(nudol::Message&& message) {
    send(&message);
}

/// The frame that send would queue next for the message (it uses up a sequence number); empty when the message can't
/// be sent: a text too long for its length field, or a body that does not compress.
std::string frameMessage(const nudol::Message& message);

}  // namespace proto
