/*
 * Reads plist XML into a tree of PlistValue and offers lookups that tolerate missing or
 * differently typed entries. parsePlist finds the top element and readValue descends from it,
 * filling only the fields that suit each type; the lookups rely on the others staying empty.
 * parseBraces stands apart and pulls the numbers out of a text.
 */
#include "platform/engine/plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

PlistValue readValue(const tinyxml2::XMLElement* e) {
    PlistValue v;
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        v.type = PlistValue::Type::Dict;
        for (const auto* key = e->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            // The value is whatever element follows the key. A repeated key replaces the earlier
            // value, and a last key without a value is dropped.
            const auto* value = key->NextSiblingElement();
            if (!value) break;
            v.dict[key->GetText() ? key->GetText() : ""] = readValue(value);
        }
    } else if (std::strcmp(name, "array") == 0) {
        v.type = PlistValue::Type::Array;
        for (const auto* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
            v.array.push_back(readValue(item));
        }
    } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        v.type = PlistValue::Type::Number;
        // The written form is kept too, so stringAt also works on numbers.
        v.text = e->GetText() ? e->GetText() : "0";
        v.number = std::strtod(v.text.c_str(), nullptr);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        v.type = PlistValue::Type::Bool;
        v.boolean = name[0] == 't';
    } else {
        // Any other element is kept as its text.
        v.type = PlistValue::Type::String;
        v.text = e->GetText() ? e->GetText() : "";
    }
    return v;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double PlistValue::asNumber() const {
    switch (type) {
        case Type::Number:
            return number;
        case Type::Bool:
            return boolean ? 1 : 0;
        case Type::String:
            // Reads the leading number: "12px" gives 12, and text without one gives 0.
            return std::strtod(text.c_str(), nullptr);
        default:
            return 0;
    }
}

double PlistValue::numberAt(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    // The fallback serves only a missing key; an entry that isn't numeric gives 0.
    return v ? v->asNumber() : fallback;
}

std::string PlistValue::stringAt(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->text : std::string{};
}

bool PlistValue::boolAt(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Bool) return v->boolean;
    return v->asNumber() != 0;
}

PlistValue parsePlist(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return {};
    const auto* root = doc.FirstChildElement("plist");
    // A bare dict without the plist wrapper is accepted as well.
    const auto* top = root ? root->FirstChildElement() : doc.FirstChildElement("dict");
    return top ? readValue(top) : PlistValue{};
}

// Ignores the nesting: "{{2,3},{64,32}}" gives 2, 3, 64, 32.
std::vector<float> parseBraces(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            numbers.push_back(std::strtof(p, &end));
            // A lone sign or point converts nothing and leaves end at p; stepping on keeps the
            // loop from standing still.
            if (end == p) {
                ++p;
            } else {
                p = end;
            }
        } else {
            ++p;
        }
    }
    return numbers;
}

}  // namespace engine
