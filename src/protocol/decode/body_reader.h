#pragma once

#include <string>

#include <boost/intrusive_ptr.hpp>

#include "foundation/message.h"

// Reading a received body: its head (version byte, tuple header, record name), then the fields into an object of
// the named class. Damaged bodies give objects with empty fields, never a crash.

namespace nudol {
class ByteArray;
}

namespace proto {

struct BodyHead {
    enum Shape {
        kRecord,  // a record term: the read index stands at its first field
        kAtom,    // only an atom: the name of a class whose object keeps its defaults
        kOther,   // anything else (the empty list among them): no message
    };
    Shape shape = kOther;
    std::string name;
};

/// Reads the version byte (not checked) and the head of the body's term.
BodyHead readBodyHead(nudol::ByteArray& in);

/// Reads a whole body into a new object of the class it names (any protocol class); null for a name that no class
/// has or a body that is neither a record term nor an atom.
boost::intrusive_ptr<nudol::Message> decodeBody(nudol::ByteArray& in);

}  // namespace proto
