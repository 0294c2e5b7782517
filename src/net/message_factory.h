#pragma once

#include <functional>
#include <string>

#include "foundation/message.h"

// The game-server stream on the network thread: received chunks are joined, cut into frames, inflated, and each
// body's record name picks the message class that reads the rest; the new message goes to the receive queue.
// The protocol hands in how a class is made from its name when the app starts.

namespace proto {

/// Makes a new, unowned message of the named server-to-client class, or null for a name it does not know.
using MessageMaker = std::function<nudol::Message*(const std::string& name)>;

/// Filled by the app at launch (from the protocol's class table), by tests with classes of their own.
void setMessageMaker(MessageMaker maker);

/// A new message for a registered name, or null. Four classes of the protocol are not known here: frames that
/// carry them are dropped.
nudol::Message* g_factory_create(const std::string& name);

class factory {
public:
    /// Appends a chunk and queues the message of every whole frame now buffered. False when the stream is damaged
    /// beyond repair (a length field below 5 or absurdly large): the link must then be dropped as lost.
    bool dispatch(const std::string& chunk);

    /// Forgets the unfinished frame of a closed connection before the next connection's first bytes. Safe from any
    /// thread; it takes effect at the next dispatch.
    static void discardPending();

    static factory& instance();
};

/// Reads the record name at the head of a message body (version byte, tuple header, atom) and leaves the buffer's
/// read index just after it. Empty when the body carries no record (an empty list, a bare atom, nothing).
std::string readRecordName(nudol::ByteArray& body);

}  // namespace proto
