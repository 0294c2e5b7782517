#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/messages/field_visitor.h"

// A record of every field type, independent of the catalogue, for checking the codec byte by byte.

namespace proto::testing {

struct Inner {
    static constexpr const char* kName = "p_in";
    static constexpr int kFieldCount = 2;
    int number = 7;
    std::string text = "x";
    void visit(FieldVisitor& v) {
        v.field(1, number);
        v.field(2, text);
    }
};

struct Sample {
    static constexpr const char* kName = "p_s";
    static constexpr int kFieldCount = 9;
    int number = 0;
    bool flag = false;
    double big = 0;
    std::string text;
    std::vector<int> numbers;
    std::vector<bool> flags;
    std::vector<std::string> texts;
    Inner inner;
    std::vector<Inner> inners;
    void visit(FieldVisitor& v) {
        v.field(1, number);
        v.field(2, flag);
        v.field(3, big);
        v.field(4, text);
        v.field(5, numbers);
        v.field(6, flags);
        v.field(7, texts);
        v.record(8, recordRef(inner));
        v.records(9, recordListRef(inners));
    }
};

inline std::vector<unsigned char> bytesOf(const nudol::ByteArray& b) {
    return {b.getData(), b.getData() + b.getSize()};
}

inline nudol::ByteArray bufferOf(const std::vector<unsigned char>& bytes) {
    nudol::ByteArray b;
    b.setData(bytes.data(), static_cast<int>(bytes.size()));
    return b;
}

inline std::vector<unsigned char> atomBytes(const std::string& text) {
    std::vector<unsigned char> out{100, 0, static_cast<unsigned char>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

/// The parts one after the other.
inline std::vector<unsigned char> concat(std::initializer_list<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

/// The head of the sample's record term: a tuple of ten, the atom p_s first.
inline const std::vector<unsigned char> kSampleHead = {104, 10, 100, 0, 3, 'p', '_', 's'};

}  // namespace proto::testing
