#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The small reader that every table of "xmllib/" is built on. A table names its file and record element, says how
// one element becomes a record, and stores it; the reader finds the file through the search paths, parses it and
// walks the records. A missing, empty or malformed file leaves the table as it was.

namespace tinyxml2 {
class XMLElement;
}

namespace data {

/// Text as an unsigned hexadecimal number, like "%x": blanks skipped, an optional 0x, digits up to the first other
/// character. 0 when there is no digit.
unsigned hextodec(const char* text);
/// The non-empty pieces between separators, each converted like atoi.
std::vector<int> splitIntegers(std::string_view text, char separator);
/// The non-empty pieces between separators.
std::vector<std::string> splitTexts(std::string_view text, char separator);

/// A float cut toward zero into an int; beyond the int range it stops at the nearest end, and NaN gives 0.
int truncateToInt(double value);

/// A sum or product worked out wide and brought back into the int range.
inline int clampToInt(long long value) {
    return truncateToInt(static_cast<double>(value));
}

/// The value at a position of a list; 0 outside it. Every per-country list goes through this.
int valueAt(const std::vector<int>& list, int position);

/// The first N values of a list, 0 for the missing ones.
template <std::size_t N>
std::array<int, N> firstValues(const std::vector<int>& list) {
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N && i < list.size(); ++i) values[i] = list[i];
    return values;
}

/// An item of a reward list: four ints, "|" between entries and "," between numbers.
struct XRewardEntry {
    int type_id = 0;
    int quality = 0;
    int sub_quality = 0;
    int amount = 0;
    bool operator==(const XRewardEntry&) const = default;
};

/// One element of a table file. An absent element reads as one without attributes or children.
class XmlRow {
public:
    XmlRow() = default;
    explicit XmlRow(const tinyxml2::XMLElement* element) : _element(element) {}

    bool exists() const { return _element != nullptr; }
    std::string_view name() const;

    int integer(const char* name) const;
    /// A float attribute cut toward zero.
    int floatAsInt(const char* name) const;
    float real(const char* name) const;
    bool flag(const char* name) const;
    std::string text(const char* name) const;
    unsigned hex(const char* name) const { return hextodec(text(name).c_str()); }
    /// Comma-separated ints.
    std::vector<int> integers(const char* name) const { return splitIntegers(text(name), ','); }
    /// "|"-separated lists of comma-separated ints.
    std::vector<std::vector<int>> integerLists(const char* name) const;
    std::vector<std::string> texts(const char* name, char separator) const { return splitTexts(text(name), separator); }
    /// The first N values of an int list, 0 for the missing ones.
    template <std::size_t N>
    std::array<int, N> values(const char* name) const {
        return firstValues<N>(integers(name));
    }
    /// A "|"-separated list of entries of N ints each, cut or padded to N, each made into a T.
    template <class T, std::size_t N>
    std::vector<T> entries(const char* name) const {
        std::vector<T> result;
        for (const auto& list : integerLists(name)) {
            result.push_back(std::apply([](auto... value) { return T{value...}; }, firstValues<N>(list)));
        }
        return result;
    }
    std::vector<XRewardEntry> rewards(const char* name) const { return entries<XRewardEntry, 4>(name); }

    /// The first child element of that name; absent when there is none.
    XmlRow child(const char* name) const;
    /// The next sibling element of any name.
    XmlRow next() const;

    bool operator==(const XmlRow& other) const { return _element == other._element; }

private:
    const tinyxml2::XMLElement* _element = nullptr;
};

/// The first child of a name (nullptr: of any name) and every sibling element after it, whatever its name.
class XmlRows {
public:
    class iterator {
    public:
        iterator() = default;
        explicit iterator(XmlRow row) : _row(row) {}
        const XmlRow& operator*() const { return _row; }
        iterator& operator++() {
            _row = _row.next();
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        XmlRow _row;
    };

    XmlRows(const XmlRow& parent, const char* first);
    iterator begin() const { return iterator(_first); }
    iterator end() const { return iterator(); }

private:
    XmlRow _first;
};

inline XmlRows rowsFrom(const XmlRow& parent, const char* first) {
    return XmlRows(parent, first);
}

/// A table file: its name under "xmllib/" and the name of its first record (nullptr: the first element).
struct TableFile {
    const char* name;
    const char* record = nullptr;
};

/// Reads "xmllib/" + name through the search paths and hands the root element to `read`. Returns false, and calls
/// nothing, when the file is missing, empty or not well-formed.
bool readDocument(const char* name, const std::function<void(const XmlRow& root)>& read);

/// Reads a table file: `parsed` runs once the file has parsed (where a table empties itself), then `record` for
/// every record element. Returns false when the file gave nothing.
bool readRecords(const TableFile& file, const std::function<void()>& parsed,
                 const std::function<void(const XmlRow&)>& record);

/// The usual table: a map filled by `read` under `key` of each record, the first of equal keys staying. A load
/// replaces what an earlier one read.
template <class Key, class Record, class Read, class KeyOf>
bool loadMap(std::map<Key, Record>& map, const TableFile& file, Read read, KeyOf key) {
    return readRecords(
        file, [&] { map.clear(); },
        [&](const XmlRow& row) {
            Record record = read(row);
            auto recordKey = std::invoke(key, record);
            map.try_emplace(std::move(recordKey), std::move(record));
        });
}

/// A pointer to the record of a key, or null.
template <class Map, class Key>
auto findIn(Map& map, const Key& key) -> decltype(&map.begin()->second) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

/// The first record of a map (in key order) for which `matches` holds, or null.
template <class Map, class Pred>
auto firstWhere(Map& map, Pred matches) -> decltype(&map.begin()->second) {
    for (auto& [key, record] : map) {
        if (matches(record)) return &record;
    }
    return nullptr;
}

}  // namespace data
