/*
 * Holds the slow side of the cursor: fields that the inline readers in the header cannot take from
 * the bytes directly. Each fallback moves the buffer's index up to the cursor, lets a general term
 * reader run, and moves the cursor to where that reader stopped. The index lags behind the cursor
 * between these calls, so no general reader may run without sync() before it and resync() after
 * it.
 */
#include "protocol/decode/term_cursor.h"

namespace proto {

void TermCursor::sync() {
    // A read that fits moves the index to its end: reading the byte before the cursor moves the index to it.
    const auto at = static_cast<int>(_at - _base);
    // When the two already agree nothing is read; at the buffer's start that would mean asking for
    // byte -1.
    if (at > _in.getIdx()) _in.readByte(at - 1);
}

void TermCursor::resync() {
    _at = _base + _in.getIdx();
}

// Also reached by a small integer in the last bytes of a body, since the quick path wants five
// bytes there even for a two-byte term.
int TermCursor::intFallback() {
    sync();
    const int v = erlang_decode_int(&_in);
    resync();
    return v;
}

double TermCursor::doubleFallback() {
    sync();
    const double v = erlang_decode_double(&_in);
    resync();
    return v;
}

// Takes the terms that are neither atoms nor strings, and those whose length is zero or runs past
// the end.
bool TermCursor::boolFallback() {
    sync();
    const bool v = erlang_decode_bool(&_in);
    resync();
    return v;
}

void TermCursor::stringFallback(std::string& v) {
    sync();
    v = erlang_decode_string(&_in);
    resync();
}

void TermCursor::field(std::vector<int>& v) {
    // A string term (how Erlang writes small integers) and a list of integers, when complete.
    const std::size_t n = left();
    if (n >= 1 && _at[0] == kNilExt) {
        v.clear();
        ++_at;
        return;
    }
    if (n >= 3 && _at[0] == kStringExt) {
        const std::size_t length = uint16At(_at + 1);
        // Each byte is one value from 0 to 255: length 3 and bytes 1 2 3 give {1, 2, 3} and move
        // the cursor by 6.
        if (length > 0 && 3 + length <= n) {
            v.assign(_at + 3, _at + 3 + length);
            _at += 3 + length;
            return;
        }
    }
    if (n >= 6 && _at[0] == kListExt) {
        const std::int64_t count = int32At(_at + 1);
        // Past the 5-byte head and the tail byte, an element takes at least two bytes. With 20
        // bytes left at most 7 can fit, so a damaged count cannot reserve more than that.
        if (count > 0 && count <= static_cast<std::int64_t>(n - 6) / 2) {
            v.clear();
            v.reserve(static_cast<std::size_t>(count));
            std::size_t i = 5;
            while (static_cast<std::int64_t>(v.size()) < count) {
                if (_at[i] == kSmallIntegerExt && i + 2 <= n) {
                    v.push_back(_at[i + 1]);
                    i += 2;
                } else if (_at[i] == kIntegerExt && i + 5 <= n) {
                    v.push_back(int32At(_at + i + 1));
                    i += 5;
                } else {
                    break;
                }
            }
            // The cursor has not moved during the loop, so a list with another kind of element, or
            // one cut short, is read again from its head by the general reader, which replaces the
            // partial values.
            if (static_cast<std::int64_t>(v.size()) == count && i < n) {
                _at += i + 1;  // with the tail
                return;
            }
        }
    }
    sync();
    v = erlang_decode_ints(&_in);
    resync();
}

void TermCursor::field(std::vector<bool>& v) {
    sync();
    v = erlang_decode_bools(&_in);
    resync();
}

void TermCursor::field(std::vector<std::string>& v) {
    sync();
    v = erlang_decode_strings(&_in);
    resync();
}

bool TermCursor::recordHeadFallback() {
    sync();
    const bool found = readRecordHead(_in);
    resync();
    return found;
}

// The tag goes back to the caller as well, because only a list has a tail to skip after its
// elements.
bool TermCursor::recordsHeadFallback(int& tag, std::int64_t& count) {
    sync();
    tag = erlang_read_tag(&_in);
    bool elements = true;
    switch (tag) {
        case kSmallTupleExt:
            // An arity runs from 0 to 255; the cast keeps one above 127 from counting as negative.
            count = static_cast<std::uint8_t>(_in.readByte());
            break;
        case kLargeTupleExt:
        case kListExt:
            // Large tuples and lists both carry a 4-byte count; the caller limits it to the bytes
            // left, and a negative one to zero.
            count = _in.readInt32();
            break;
        case kNilExt:
        case kNoTag:
            elements = false;
            break;
        default:
            erlang_decode_unknow_type(&_in, tag);
            elements = false;
            break;
    }
    resync();
    return elements;
}

}  // namespace proto
