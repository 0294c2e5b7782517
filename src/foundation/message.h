#pragma once

#include <string>

#include "foundation/ref_counted.h"

// The abstract base of every protocol message and record: its record name and its Erlang-term writing and reading.

namespace nudol {

class ByteArray;

class Message : public iPtr {
public:
    ~Message() override = default;

    /// The record name, as it travels on the wire ("m_auth_key_tos").
    virtual std::string getClassName() const = 0;
    /// Appends the whole body: the version byte, then the record term.
    virtual void encode(ByteArray* out) const = 0;
    /// Reads the fields from the read index, which the caller has left just after the record name.
    virtual void decode(ByteArray* in) = 0;
};

}  // namespace nudol
