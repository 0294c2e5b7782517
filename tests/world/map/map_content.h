/*
 * Builds a map's bytes by chained appends to one vector, and packs them with zlib when a test
 * needs the file form. The whole-map builder writes the header, the mask columns, the elements and
 * the jumps in that order, taking each count from the vector it was given.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Builds the inflated content and the file of a map for the tests.
class MapContent {
public:
    MapContent& integer(std::int32_t value) {
        // The highest byte goes first: 10101, which is 0x2775, becomes 00 00 27 75.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
        return *this;
    }
    MapContent& text(const std::string& value, std::size_t size) {
        std::string padded = value;
        // Pads a short text with zero bytes and cuts a long one, so the field takes exactly the
        // given size.
        padded.resize(size, '\0');
        bytes.insert(bytes.end(), padded.begin(), padded.end());
        return *this;
    }
    MapContent& raw(const std::vector<unsigned char>& value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }

    /// A whole map: the masks given [x][y], the elements and jumps given as (id, x, y, kind or target, text).
    struct Record {
        int id, x, y, value;
        std::string text;
    };
    static MapContent map(int id, std::int8_t kind, const std::vector<std::vector<unsigned char>>& masks,
                          const std::vector<Record>& elements = {}, const std::vector<Record>& jumps = {},
                          int originX = 10000000, int originY = 10000000) {
        MapContent c;
        const int nx = static_cast<int>(masks.size());
        // The first column gives the height, so the columns must be equally long. The check for no
        // columns keeps masks[0] from being read in an empty list.
        const int ny = nx ? static_cast<int>(masks[0].size()) : 0;
        c.integer(id).raw({0x7f, 0x7f, 0x7f, static_cast<unsigned char>(kind)});
        c.text("first", 32).text("second", 32);
        c.integer(nx).integer(ny).integer(static_cast<int>(elements.size())).integer(static_cast<int>(jumps.size()));
        c.integer(originX).integer(originY).integer((nx + ny) * 44).integer((nx + ny) * 22);
        for (const auto& column : masks) c.raw(column);
        for (const Record& e : elements) {
            c.integer(e.id).integer(e.x).integer(e.y).integer(e.value).integer(static_cast<int>(e.text.size()));
            c.text(e.text, e.text.size());
        }
        for (const Record& j : jumps) {
            c.integer(j.id).integer(j.x).integer(j.y).integer(j.value);
            // Seven fields get the different values 105 to 111, so a loader that swaps or skips
            // one is noticed.
            for (int i = 5; i <= 11; ++i) c.integer(100 + i);
            c.integer(static_cast<int>(j.text.size())).text(j.text, j.text.size());
        }
        return c;
    }

    std::vector<unsigned char> compressed() const {
        // This is only the upper limit for the packed size. compress() replaces it with the real
        // size, to which the buffer is then cut.
        uLongf size = compressBound(bytes.size());
        std::vector<unsigned char> out(size);
        compress(out.data(), &size, bytes.data(), bytes.size());
        out.resize(size);
        return out;
    }

    std::vector<unsigned char> bytes;
};

/// An nx by ny grid of one mask.
inline std::vector<std::vector<unsigned char>> filled(int nx, int ny, unsigned char mask = 1) {
    return std::vector<std::vector<unsigned char>>(nx, std::vector<unsigned char>(ny, mask));
}
