/*
 * Turns an XML tree of packages, modules and methods into two static lookup tables, one keyed by
 * method id and one by lower-cased method name. Loading replaces the contents of both tables
 * together, and lookups hand back copies, so a result stays valid after a reload.
 */
#include "net/server_map.h"

#include <tinyxml2.h>

#include "platform/engine/files/file_utils.h"

std::map<int, ServerMapConfig::Method> ServerMapConfig::s_MethodIDMap;
std::map<std::string, ServerMapConfig::Method> ServerMapConfig::s_MethodMap;

namespace {

// Changes ASCII letters only, whatever the locale; a missing attribute (null) becomes an empty
// string.
std::string lowered(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A missing or non-numeric attribute gives 0, the same id that the empty method carries.
int integer(const tinyxml2::XMLElement* e, const char* name) {
    int value = 0;
    return e->QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS ? value : 0;
}

}  // namespace

void ServerMapConfig::init() {
    const auto text = engine::FileUtils::Instance()->readText("data2/server_map.xml");
    if (!text) return;
    load(*text);
}

void ServerMapConfig::load(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    doc.Parse(xml.data(), xml.size());
    // Cleared before the root is checked, so text without a root element leaves both tables empty.
    s_MethodIDMap.clear();
    s_MethodMap.clear();
    const auto* root = doc.RootElement();
    if (!root) return;
    // After the first element of each kind, every following sibling counts as one, whatever its name.
    for (auto* package = root->FirstChildElement("package"); package; package = package->NextSiblingElement()) {
        const std::string packageName = lowered(package->Attribute("name"));
        for (auto* module = package->FirstChildElement("module"); module; module = module->NextSiblingElement()) {
            const std::string moduleName = lowered(module->Attribute("name"));
            const int moduleId = integer(module, "id");
            for (auto* method = module->FirstChildElement("method"); method; method = method->NextSiblingElement()) {
                Method m{lowered(method->Attribute("name")), integer(method, "id"), moduleName, moduleId, packageName};
                // The first entry wins in each table: a method name repeated in a second module
                // keeps the first module's ids.
                s_MethodIDMap.try_emplace(m.m_method_id, m);
                s_MethodMap.try_emplace(m.m_method_name, m);
            }
        }
    }
}

// The match is exact: frameMessage cuts "m_system_heartbeat_tos" to "system_heartbeat" and looks
// that up.
ServerMapConfig::Method ServerMapConfig::getMethodByName(const std::string& name) {
    const auto it = s_MethodMap.find(name);
    return it == s_MethodMap.end() ? Method{} : it->second;
}

ServerMapConfig::Method ServerMapConfig::getMethodByID(int id) {
    const auto it = s_MethodIDMap.find(id);
    return it == s_MethodIDMap.end() ? Method{} : it->second;
}
