#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// A reader of XML property lists (dict, array, string, integer, real, true, false, data), as sprite sheets and
// particle systems are written.

namespace engine {

struct PlistValue {
    enum class Type { None, Dict, Array, String, Number, Bool };
    Type type = Type::None;
    std::string text;  // strings and data (as written), numbers as written
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    /// The value of a key as a number (strings are parsed, true is 1); `fallback` when missing.
    double numberAt(const std::string& key, double fallback = 0) const;
    std::string stringAt(const std::string& key) const;
    bool boolAt(const std::string& key, bool fallback = false) const;
    double asNumber() const;
};

/// The top value of a property list; a value of type None when the text is no property list.
PlistValue parsePlist(const std::string& xml);

/// Numbers out of texts such as "{{1,2},{3,4}}" or "{5,6}", in order.
std::vector<float> parseBraces(const std::string& text);

}  // namespace engine
