#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "protocol/messages/field_visitor.h"

// The reader behind every generated class's decode: one cursor over the body's bytes, handed from field to field
// by the class's own reader, so that fields inline and no call goes through a visitor. The kinds the server writes
// (small and 32-bit integers, texts, atoms, record tuples, lists of records) are taken straight from the bytes with
// one check that the whole field is there; anything else, and any field cut short, goes to the general readers of
// terms from the same place, so both give the same values and consume the same bytes. A run of int and bool fields
// is checked once for all of them, and a small record (of such fields only) once with its head. Buffers that are not
// big-endian are read by the general field reader throughout.

// The quick paths go into every class's reader.
#if defined(__GNUC__)
#define MIREWOOD_INLINE [[gnu::always_inline]] inline
#else
#define MIREWOOD_INLINE inline
#endif

namespace proto {

namespace term_words {

// Words of up to eight bytes as memcpy loads them on this machine, for comparing a short term in one step.
constexpr std::uint64_t byteIn(std::size_t i, int b) {
    const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    return std::uint64_t{static_cast<unsigned char>(b)} << shift;
}
constexpr std::uint64_t wordOf(std::initializer_list<int> bytes) {
    std::uint64_t w = 0;
    std::size_t i = 0;
    for (const int b : bytes) w |= byteIn(i++, b);
    return w;
}
constexpr std::uint64_t firstBytes(std::size_t n) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= byteIn(i, 0xff);
    return w;
}
constexpr std::uint64_t kTrueAtom = wordOf({kAtomExt, 0, 4, 't', 'r', 'u', 'e'});
constexpr std::uint64_t kFalseAtom = wordOf({kAtomExt, 0, 5, 'f', 'a', 'l', 's', 'e'});
constexpr std::uint64_t kTrueUtf8Atom = wordOf({kSmallAtomUtf8Ext, 4, 't', 'r', 'u', 'e'});
constexpr std::uint64_t kFalseUtf8Atom = wordOf({kSmallAtomUtf8Ext, 5, 'f', 'a', 'l', 's', 'e'});

}  // namespace term_words

class TermCursor {
public:
    /// Reads from the buffer's read index, which it moves to where the cursor stopped when it ends.
    explicit TermCursor(nudol::ByteArray& in)
        : _in(in), _base(in.getData()), _at(_base + in.getIdx()), _end(_base + in.getSize()) {}
    ~TermCursor() { sync(); }
    TermCursor(const TermCursor&) = delete;
    TermCursor& operator=(const TermCursor&) = delete;

    MIREWOOD_INLINE void field(int& v) {
        if (left() >= 5 && quick(_at, v)) return;
        v = intFallback();
    }
    /// The most bytes that a field of a run takes in a quick form (a 32-bit integer; the atom false), and the
    /// fewest (a small integer; the short UTF-8 atom true); the most that a run of such fields takes.
    template <class T>
    static constexpr std::size_t kMostBytes = std::is_same_v<T, bool> ? 8 : 5;
    template <class T>
    static constexpr std::size_t kFewestBytes = std::is_same_v<T, bool> ? 6 : 2;
    template <class... Fields>
    static constexpr std::size_t kRunBytes = (kMostBytes<Fields> + ...);

    /// A run of int and bool fields: when the bytes of all of them written in full are there (kRunBytes; not
    /// checked again when the caller knows it, Checked false), each is read straight from them up to the first of
    /// another form than the quick ones (a small or 32-bit integer; true or false as an atom). How many were read;
    /// the caller reads the rest with field(), which is what field() would have read for all of them.
    template <bool Checked = true, class... Fields>
    MIREWOOD_INLINE int fixed(Fields&... v) {
        if constexpr (Checked) {
            if (left() < kRunBytes<Fields...>) return 0;
        }
        // The run is read through a pointer of its own, so that it stays in a register between the fields.
        const unsigned char* at = _at;
        return runFrom<0, 0>(at, v...);
    }
    MIREWOOD_INLINE void field(double& v) {
        if (left() >= 5) {
            if (_at[0] == kSmallIntegerExt) {
                v = _at[1];
                _at += 2;
                return;
            }
            if (_at[0] == kIntegerExt) {
                v = int32At(_at + 1);
                _at += 5;
                return;
            }
        }
        v = doubleFallback();
    }
    MIREWOOD_INLINE void field(bool& v) {
        if (left() >= 3 && (_at[0] == kAtomExt || _at[0] == kStringExt)) {
            const std::size_t n = uint16At(_at + 1);
            if (n > 0 && 3 + n <= left()) {
                v = n == 4 && std::memcmp(_at + 3, "true", 4) == 0;
                _at += 3 + n;
                return;
            }
        }
        if (left() >= 2 && _at[0] == kSmallAtomUtf8Ext) {
            const std::size_t n = _at[1];
            if (n > 0 && 2 + n <= left()) {
                v = n == 4 && std::memcmp(_at + 2, "true", 4) == 0;
                _at += 2 + n;
                return;
            }
        }
        v = boolFallback();
    }
    MIREWOOD_INLINE void field(std::string& v) {
        const std::size_t n = left();
        if (n >= 1 && _at[0] == kNilExt) {
            v.clear();
            ++_at;
            return;
        }
        if (n >= 3 && (_at[0] == kStringExt || _at[0] == kAtomExt)) {
            const std::size_t length = uint16At(_at + 1);
            if (3 + length <= n) {
                // The cursor moves first: the text's bytes are written after, and could be any object's.
                const char* text = reinterpret_cast<const char*>(_at) + 3;
                _at += 3 + length;
                // Cleared and appended: the bytes never overlap the text, so the general replacement is not needed.
                v.clear();
                v.append(text, length);
                return;
            }
        }
        stringFallback(v);
    }
    void field(std::vector<int>& v);
    void field(std::vector<bool>& v);
    void field(std::vector<std::string>& v);

    /// What reads a record's fields where no other reader is given: the record's own read().
    struct OwnReader {
        template <class R>
        static void read(TermCursor& c, R& r) {
            r.read(c);
        }
    };

    /// A record term: its head, then its fields; the empty list and an atom leave the record with its defaults.
    /// Reader reads the fields: the record's own read(), or a small record's reader, generated where the record is
    /// held so that it inlines there. A small record's reader (one run of int and bool fields) tells the most bytes
    /// they take, kMostBytes, and reads them without checking again when the head found them there (read<false>).
    template <class Reader = OwnReader, class R>
    MIREWOOD_INLINE void record(R& r) {
        if (const Head head = recordHead<R, Reader>(); head != Head::kNone) {
            ++_depth;
            nestedFields<Reader>(r, _depth, head);
            --_depth;
        } else {
            r.resetFields();
        }
    }

    /// A tuple or list of record terms, which replace what the list held. The records already in the list are read
    /// into again, so that a message decoded anew keeps the storage of its lists, texts and records. Reader as for
    /// record().
    template <class Reader = OwnReader, class R>
    void records(std::vector<R>& list) {
        std::size_t n = 0;
        if constexpr (0 < kReaderBytes<Reader>) {
            listElements<Reader>(list, n);  // a small record's list inlines where it is held
        } else {
            readRecords<Reader>(list, n);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end());
    }

    /// A record that holds no records, read as by record(): its fields nest nothing, so no level is counted for
    /// them, only checked.
    template <class Reader = OwnReader, class R>
    MIREWOOD_INLINE void leafRecord(R& r) {
        if (const Head head = recordHead<R, Reader>(); head != Head::kNone) {
            nestedFields<Reader>(r, _depth + 1, head);
        } else {
            r.resetFields();
        }
    }

    /// The fields of r, the read position standing just after its record name. Records nest at most kMaxTermDepth
    /// deep; a body that goes deeper is damaged and the rest of it is skipped, so that every later field reads as
    /// empty.
    template <class R>
    void fields(R& r) {
        ++_depth;
        nestedFields<OwnReader>(r, _depth, Head::kRecord);
        --_depth;
    }

private:
    /// What a record's head was: none (not a record), a record, or a record whose small reader's bytes are there.
    enum class Head { kNone, kRecord, kRecordAndRun };
    template <class Reader>
    static constexpr std::size_t kReaderBytes = [] {
        if constexpr (requires { Reader::kMostBytes; }) {
            return Reader::kMostBytes;
        } else {
            return std::size_t{0};
        }
    }();

    /// The fields of r at that level of nesting.
    template <class Reader, class R>
    MIREWOOD_INLINE void nestedFields(R& r, int depth, Head head) {
        if (depth > kMaxTermDepth) {
            _at = _end;
            r.resetFields();
        } else if constexpr (0 < kReaderBytes<Reader>) {
            if (head == Head::kRecordAndRun) {
                Reader::template read<false>(*this, r);
            } else {
                Reader::read(*this, r);
            }
        } else {
            Reader::read(*this, r);
        }
    }

    /// Reads the elements into the list from its start; n: how many were read.
    template <class Reader, class R>
    void readRecords(std::vector<R>& list, std::size_t& n) {
        listElements<Reader>(list, n);
    }
    template <class Reader, class R>
    MIREWOOD_INLINE void listElements(std::vector<R>& list, std::size_t& n) {
        int tag = 0;
        std::int64_t count = 0;
        if (left() >= 5 && _at[0] == kListExt) {
            tag = kListExt;
            count = int32At(_at + 1);
            _at += 5;
        } else if (left() >= 2 && _at[0] == kSmallTupleExt) {
            tag = kSmallTupleExt;
            count = _at[1];
            _at += 2;
        } else if (left() >= 1 && _at[0] == kNilExt) {
            ++_at;  // the empty list
            return;
        } else if (!recordsHeadFallback(tag, count)) {
            return;
        }
        // Every element takes at least one byte: elements are read only while bytes remain. The storage for as many
        // as the bytes left could hold is charged to the decoding budget and made at once, before any is read, so
        // that no growth of the list makes more than was charged.
        const std::int64_t most = std::max<std::int64_t>(0, std::min(count, static_cast<std::int64_t>(left())));
        if (!DecodeBudget::charge(static_cast<std::size_t>(most), sizeof(R))) {
            _at = _end;
            return;
        }
        // The records already there are read into, and each further one is added at the end; the count is kept
        // here, not in the caller's variable, so that it stays in a register. The elements' fields all lie one
        // level down: the depth is counted once for the list.
        const std::size_t had = list.size();
        list.reserve(static_cast<std::size_t>(most));
        std::size_t read = 0;
        ++_depth;
        for (; static_cast<std::int64_t>(read) < most && left() > 0; ++read) {
            // A record read into keeps its place; its fields are all written, or reset when it is not a record.
            R& r = read < had ? list[read] : list.emplace_back();
            if (const Head head = recordHead<R, Reader>(); head != Head::kNone) {
                nestedFields<Reader>(r, _depth, head);
            } else {
                r.resetFields();
            }
        }
        --_depth;
        n = read;
        if (tag == kListExt && left() > 0) ++_at;  // the tail
    }

    std::size_t left() const { return static_cast<std::size_t>(_end - _at); }
    /// Reads the run's fields from the one that stands at + Offset: the fields before it took Offset bytes if each
    /// was in its shortest form, and at has moved by what they took beyond that. So a field in its shortest form
    /// (a small integer, above all) is read at a fixed place and moves nothing. Read is how many fields were read
    /// before; the count of all read is returned, and the cursor moved past them.
    template <std::size_t Offset, int Read, class Field, class... Rest>
    MIREWOOD_INLINE int runFrom(const unsigned char*& at, Field& v, Rest&... rest) {
        if (!quick(at, at + Offset, v)) {
            _at = at + Offset;
            return Read;
        }
        if constexpr (sizeof...(Rest) == 0) {
            _at = at + Offset + kFewestBytes<Field>;
            return Read + 1;
        } else {
            return runFrom<Offset + kFewestBytes<Field>, Read + 1>(at, rest...);
        }
    }

    /// An integer of the two kinds the server writes at p, whose five bytes the caller knows are there; at moves by
    /// what it takes beyond the two bytes of a small one.
    MIREWOOD_INLINE static bool quick(const unsigned char*& at, const unsigned char* p, int& v) {
        if (p[0] == kSmallIntegerExt) [[likely]] {
            v = p[1];
            return true;
        }
        if (p[0] == kIntegerExt) {
            v = int32At(p + 1);
            at += 3;
            return true;
        }
        return false;
    }
    /// An integer of the two kinds the server writes, whose five bytes the caller knows are there.
    MIREWOOD_INLINE static bool quick(const unsigned char*& at, int& v) {
        const unsigned char* from = at;
        if (!quick(at, from, v)) return false;
        at += 2;
        return true;
    }
    /// true or false as an atom at p, in the 2-byte length form (7 and 8 bytes) or the short UTF-8 form (6 and 7
    /// bytes), whose eight bytes the caller knows are there; at moves by what it takes beyond six bytes. The bytes
    /// are compared as one word each.
    MIREWOOD_INLINE static bool quick(const unsigned char*& at, const unsigned char* p, bool& v) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & term_words::firstBytes(7)) == term_words::kTrueAtom) {
            v = true;
            at += 1;
            return true;
        }
        if (word == term_words::kFalseAtom) {
            v = false;
            at += 2;
            return true;
        }
        return quickUtf8Bool(at, v, word);
    }
    static bool quickUtf8Bool(const unsigned char*& at, bool& v, std::uint64_t word) {
        if ((word & term_words::firstBytes(6)) == term_words::kTrueUtf8Atom) {
            v = true;
            return true;
        }
        if ((word & term_words::firstBytes(7)) == term_words::kFalseUtf8Atom) {
            v = false;
            at += 1;
            return true;
        }
        return false;
    }
    static std::int32_t int32At(const unsigned char* p) {
        return static_cast<std::int32_t>(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                         std::uint32_t{p[2]} << 8 | p[3]);
    }
    static std::size_t uint16At(const unsigned char* p) { return std::size_t{p[0]} << 8 | p[1]; }

    /// The head of a record term of class R: its tuple, then its name's atom. The head as R's writers make it (a
    /// 2-byte length of R's name), or as Erlang writes it from release 26 on (a short UTF-8 atom), is known by one
    /// comparison of its bytes each; any other is read as by recordHead().
    /// Where Reader tells the most bytes of the fields, one check finds the head and the fields' bytes there.
    template <class R, class Reader>
    MIREWOOD_INLINE Head recordHead() {
        constexpr std::size_t n = std::char_traits<char>::length(R::kName);
        static_assert(n >= 3 && n <= 255, "the word below spans the name's first three bytes");
        constexpr std::size_t run = kReaderBytes<Reader>;
        if (left() >= 5 + n + run) {
            if (!quickHead<n>()) return recordHead() ? Head::kRecord : Head::kNone;
            return run > 0 ? Head::kRecordAndRun : Head::kRecord;
        }
        if (run > 0 && left() >= 5 + n && quickHead<n>()) return Head::kRecord;
        return recordHead() ? Head::kRecord : Head::kNone;
    }
    /// Moves past a head with a name of n letters, in the 2-byte length form or the short UTF-8 form (in which
    /// Erlang writes atoms from release 26 on), whose bytes the caller knows are there; false for any other.
    template <std::size_t n>
    MIREWOOD_INLINE bool quickHead() {
        // Tag, arity (any), atom tag and the name's length.
        constexpr std::uint64_t mask = term_words::firstBytes(5) & ~term_words::byteIn(1, 0xff);
        constexpr std::uint64_t head = term_words::wordOf({kSmallTupleExt, 0, kAtomExt, 0, static_cast<int>(n)});
        constexpr std::uint64_t utf8Mask = term_words::firstBytes(4) & ~term_words::byteIn(1, 0xff);
        constexpr std::uint64_t utf8Head =
            term_words::wordOf({kSmallTupleExt, 0, kSmallAtomUtf8Ext, static_cast<int>(n)});
        std::uint64_t word;
        std::memcpy(&word, _at, sizeof word);
        if ((word & mask) == head) [[likely]] {
            _at += 5 + n;
            return true;
        }
        if ((word & utf8Mask) == utf8Head) {
            _at += 4 + n;
            return true;
        }
        return false;
    }
    MIREWOOD_INLINE bool recordHead() {
        // The name's atom, skipped without being compared: Erlang writes it with a 2-byte length before release
        // 26 and as a short UTF-8 atom from then on.
        if (left() >= 5 && _at[0] == kSmallTupleExt) {
            if (_at[2] == kAtomExt) {
                const std::size_t n = uint16At(_at + 3);
                if (5 + n <= left()) {
                    _at += 5 + n;
                    return true;
                }
            } else if (_at[2] == kSmallAtomUtf8Ext) {
                const std::size_t n = _at[3];
                if (4 + n <= left()) {
                    _at += 4 + n;
                    return true;
                }
            }
        }
        return recordHeadFallback();
    }

    // The general readers, out of line: the buffer's index is moved to the cursor, the reader runs, and the cursor
    // moves to where it stopped.
    void sync();
    void resync();
    int intFallback();
    double doubleFallback();
    bool boolFallback();
    void stringFallback(std::string& v);
    bool recordHeadFallback();
    /// Reads a list head that the quick path did not: false when no elements follow (the empty list or another
    /// kind, which is consumed).
    bool recordsHeadFallback(int& tag, std::int64_t& count);

    nudol::ByteArray& _in;
    const unsigned char* _base;
    const unsigned char* _at;
    const unsigned char* _end;
    int _depth = 0;
};

/// Reads the fields of r from the buffer's read index, which stands just after the record name.
template <class R>
void readBody(nudol::ByteArray& in, R& r) {
    if (in.getEndian() != nudol::BigEndian || in.getData() == nullptr) {
        r.resetFields();  // the general reader appends to lists
        readFields(in, recordRef(r));
        return;
    }
    TermCursor cursor(in);
    cursor.fields(r);
}

}  // namespace proto
