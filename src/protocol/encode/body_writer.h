#pragma once

// Turning a message into the body of a frame.
//
// For sending: call encodeBody. It returns false when the message cannot be written faithfully (a text longer than
// 65,535 bytes, which a 16-bit length would wrap and so corrupt the rest of the term); such a message must not be
// sent. A buffer that ByteArray::writeUTF refused a text for says so through hasOverlongText(), for code that calls a
// message's encode directly.

namespace nudol {
class ByteArray;
class Message;
}  // namespace nudol

namespace proto {

/// Resets out and writes the message's body as the client sends it: the version byte and its record term, every
/// int as INTEGER_EXT, every text as STRING_EXT, every list in list form. False when the body must not be sent.
bool encodeBody(const nudol::Message& message, nudol::ByteArray& out);

/// Resets out and writes the body as an Erlang node's term_to_binary writes the same term: integers 0..255 as
/// SMALL_INTEGER_EXT, other 32-bit values as INTEGER_EXT and larger ones as SMALL_BIG_EXT; a list of integers all in
/// 0..255 as STRING_EXT; empty texts and empty lists as NIL_EXT; bools as atoms. The local game server sends this
/// way, so the client reads the shapes a real server sends. False as for encodeBody.
bool encodeAsNode(const nudol::Message& message, nudol::ByteArray& out);

}  // namespace proto
