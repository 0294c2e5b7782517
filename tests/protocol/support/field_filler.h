/*
 * Visits a protocol object and overwrites its fields with values drawn from a small generator, so
 * a test can rebuild the same object from the same seed. All draws share one state, in the order
 * in which the fields are visited; an extra draw anywhere changes all that follows. Nested records
 * are filled by the same visitor, with a depth counter that limits lists of records.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/messages/field_visitor.h"

// Fills every field of a protocol object with varied values from a seed: small and large, negative, whole doubles
// beyond 32 bits, empty and non-ASCII texts, empty and mixed lists, nested records a few levels deep.

namespace proto::testing {

class FieldFiller final : public FieldVisitor {
public:
    // The added 1 lets seed 0 start from state 1; from state 0, next() would give nothing but
    // zeros.
    explicit FieldFiller(std::uint32_t seed, int maxDepth = 2) : _state(seed * 2654435761u + 1), _maxDepth(maxDepth) {}

    void field(int, int& v) override { v = anInt(); }
    void field(int, bool& v) override { v = next() % 2 == 0; }
    void field(int, double& v) override {
        static constexpr double kDoubles[] = {0.0,
                                              7.0,
                                              -3.0,
                                              2147483646.0,
                                              2147483647.0,
                                              -2147483648.0,
                                              4294967296.0,
                                              -1099511627776.0,
                                              123456789012.0,
                                              9007199254740992.0};
        v = kDoubles[next() % std::size(kDoubles)];
    }
    void field(int, std::string& v) override { v = aText(); }
    void field(int, std::vector<int>& v) override {
        v.clear();
        // Half of the lists hold just 0 to 255, which Erlang's term format can pack as a string,
        // so both list encodings get used.
        const bool small = next() % 2 == 0;
        for (int n = next() % 4; n > 0; --n) v.push_back(small ? static_cast<int>(next() % 256) : anInt());
    }
    void field(int, std::vector<bool>& v) override {
        v.clear();
        for (int n = next() % 4; n > 0; --n) v.push_back(next() % 2 == 0);
    }
    void field(int, std::vector<std::string>& v) override {
        v.clear();
        for (int n = next() % 4; n > 0; --n) v.push_back(aText());
    }
    void record(int, RecordRef r) override {
        ++_depth;
        r.visit(r.object, *this);
        --_depth;
    }
    void records(int, RecordListRef r) override {
        // With the default of 2, lists at depth 0 and 1 get up to two records and deeper ones are
        // left as they are. This ends the recursion for records that list their own type.
        if (_depth >= _maxDepth) return;
        // Each record is filled before the next is appended, so a growing list cannot move one
        // that is being visited.
        for (int n = next() % 3; n > 0; --n) record(0, r.append(r.list));
    }

private:
    std::uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    int anInt() {
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
        static constexpr int kInts[] = {0, 1, 255, 256, -1, -256, 65536, 2147483647, -2147483647 - 1};
        return next() % 2 ? kInts[next() % std::size(kInts)] : static_cast<int>(next() % 100000);
    }
    std::string aText() {
        static const std::string kTexts[] = {"",
                                             "a",
                                             "line",
                                             "ffffff",
                                             "\xe6\x9d\x8e\xe5\x9b\x9b",
                                             "a text longer than the small-string buffer",
                                             std::string(3, '\0')};
        return kTexts[next() % std::size(kTexts)];
    }

    std::uint32_t _state;
    int _maxDepth;
    int _depth = 0;
};

}  // namespace proto::testing
