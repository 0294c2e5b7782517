/*
 * Turns an XML table into typed values: readDocument finds and parses the file and passes its root
 * to a callback, readRecords walks the record elements on top of that, and XmlRow converts
 * attributes through the text helpers. An absent element or attribute reads as zero, false or
 * empty, so loaders need no checks of their own. An XmlRow only points into the document, which is
 * gone when readDocument returns, so a callback must copy out what it keeps.
 */
#include "data/table_reader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/engine/files/file_utils.h"

namespace data {

unsigned hextodec(const char* text) {
    if (!text) return 0;
    const char* at = text;
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    // The prefix is skipped only when a digit follows; a bare "0x" is read as the digit 0 and
    // stops at the x.
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X') && std::isxdigit(static_cast<unsigned char>(at[2]))) at += 2;
    unsigned value = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*at)); ++at) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*at)));
        // 'f' gives 102 - 97 + 10 = 15, so "1F" becomes 1 * 16 + 15 = 31. Too many digits wrap
        // around and lose the highest ones.
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

std::vector<std::string> splitTexts(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min turns into the text's size; the
        // last piece is taken and start then passes the end, which stops the loop.
        const auto end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<int> splitIntegers(std::string_view text, char separator) {
    std::vector<int> values;
    // Like atoi, except that a number beyond the int range stops at its nearest end.
    for (const auto& piece : splitTexts(text, separator)) {
        // Text without a number still takes a place as 0, but an empty piece takes none: "5,x,7"
        // gives 5, 0, 7, while "5,,7" gives 5, 7 and moves the 7 to position 1.
        values.push_back(truncateToInt(static_cast<double>(std::strtoll(piece.c_str(), nullptr, 10))));
    }
    return values;
}

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int valueAt(const std::vector<int>& list, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < list.size() ? list[position] : 0;
}

std::string_view XmlRow::name() const {
    return _element ? _element->Name() : std::string_view{};
}

int XmlRow::integer(const char* name) const {
    int value = 0;
    if (_element) _element->QueryIntAttribute(name, &value);
    return value;
}

int XmlRow::floatAsInt(const char* name) const {
    return truncateToInt(real(name));
}

float XmlRow::real(const char* name) const {
    float value = 0.0f;
    if (_element) _element->QueryFloatAttribute(name, &value);
    return value;
}

bool XmlRow::flag(const char* name) const {
    bool value = false;
    if (_element) _element->QueryBoolAttribute(name, &value);
    return value;
}

std::string XmlRow::text(const char* name) const {
    const char* value = _element ? _element->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string{};
}

std::vector<std::vector<int>> XmlRow::integerLists(const char* name) const {
    std::vector<std::vector<int>> lists;
    for (const auto& piece : splitTexts(text(name), '|')) {
        auto values = splitIntegers(piece, ',');
        // "1,2|3" gives {1, 2} and {3}; a piece of commas alone has no values and is dropped, so
        // later lists move up.
        if (!values.empty()) lists.push_back(std::move(values));
    }
    return lists;
}

XmlRow XmlRow::child(const char* name) const {
    return XmlRow(_element ? _element->FirstChildElement(name) : nullptr);
}

XmlRow XmlRow::next() const {
    return XmlRow(_element ? _element->NextSiblingElement() : nullptr);
}

XmlRows::XmlRows(const XmlRow& parent, const char* first) : _first(parent.child(first)) {}

bool readDocument(const char* name, const std::function<void(const XmlRow& root)>& read) {
    auto* files = engine::FileUtils::Instance();
    const std::string relative = std::string("xmllib/") + name;
    const std::string path = files->fullPathForFilename(relative);
    if (path.empty()) return false;
    const auto content = engine::FileUtils::readFileAt(path);
    if (!content || content->empty()) return false;

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(content->data(), content->size()) != tinyxml2::XML_SUCCESS) return false;
    // FirstChildElement passes over the XML declaration and leading comments to reach the root.
    read(XmlRow(document.FirstChildElement()));
    return true;
}

bool readRecords(const TableFile& file, const std::function<void()>& parsed,
                 const std::function<void(const XmlRow&)>& record) {
    return readDocument(file.name, [&](const XmlRow& root) {
        parsed();
        // If no child has the record name the range is empty, yet `parsed` has already run and the
        // result is true.
        for (const auto& row : rowsFrom(root, file.record)) record(row);
    });
}

}  // namespace data
