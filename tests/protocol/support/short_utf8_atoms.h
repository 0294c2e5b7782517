#pragma once

// A body as Erlang writes it from release 26 on: every atom (the record names, true and false) as a short UTF-8
// atom. It rewrites the kinds that encodeAsNode writes and throws at any other.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "foundation/erlang_term.h"

namespace proto::testing {

/// Copies the term at `at` of `in` to `out` with its atoms rewritten; returns the position after the term.
inline std::size_t copyWithShortUtf8Atoms(const std::string& in, std::size_t at, std::string& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in.at(i)); };
    const auto u16 = [&](std::size_t i) { return std::size_t{byte(i)} << 8 | byte(i + 1); };
    const auto u32 = [&](std::size_t i) { return u16(i) << 16 | u16(i + 2); };
    const auto copy = [&](std::size_t n) {
        out.append(in, at, n);
        return at + n;
    };
    switch (byte(at)) {
        case kSmallIntegerExt:
            return copy(2);
        case kIntegerExt:
            return copy(5);
        case kSmallBigExt:
            return copy(3 + byte(at + 1));
        case kNilExt:
            return copy(1);
        case kStringExt:
            return copy(3 + u16(at + 1));
        case kAtomExt: {
            const std::size_t n = u16(at + 1);
            if (n > 255) throw std::runtime_error("an atom too long for the short form");
            out += static_cast<char>(kSmallAtomUtf8Ext);
            out += static_cast<char>(n);
            out.append(in, at + 3, n);
            return at + 3 + n;
        }
        case kSmallTupleExt: {
            const std::size_t n = byte(at + 1);
            at = copy(2);
            for (std::size_t i = 0; i < n; ++i) at = copyWithShortUtf8Atoms(in, at, out);
            return at;
        }
        case kListExt: {
            const std::size_t n = u32(at + 1);
            at = copy(5);
            for (std::size_t i = 0; i <= n; ++i) at = copyWithShortUtf8Atoms(in, at, out);  // with the tail
            return at;
        }
        default:
            throw std::runtime_error("a kind that the node's writer does not make");
    }
}

/// The whole body, its version byte first, with its atoms rewritten.
inline std::string withShortUtf8Atoms(const std::string& body) {
    std::string out(1, body.at(0));
    if (copyWithShortUtf8Atoms(body, 1, out) != body.size()) throw std::runtime_error("bytes after the term");
    return out;
}

}  // namespace proto::testing
