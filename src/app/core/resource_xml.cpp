/*
 * Turns a resource description in XML into pack lists, digests and tables for sharing, channels
 * and servers, and writes the pack list back out. load and loadText both go through parse, which
 * empties the pack fields, and readSigned, which fills them; loadSignedPart stops there, so a
 * caller can check the signature before the rest is read. The tables are static and shared by all
 * instances, while pack lists, digests and signature belong to one.
 */
#include "app/core/resource_xml.h"

#include <tinyxml2.h>

#include "foundation/string_utils.h"
#include "platform/engine/files/file_utils.h"

std::vector<XServerArea> XResourceXml::_serverAreas;
std::string XResourceXml::_wxshareDescription;
std::string XResourceXml::_wxshareUrl;
std::string XResourceXml::_wxsharePic;
std::vector<XWXSharedReward> XResourceXml::_wxsharedReward;
std::map<std::string, std::string> XResourceXml::_yijieMapping;

namespace {

using tinyxml2::XMLElement;

// A null element reads like a missing attribute, as empty text, so lookups can be chained without
// a check at each level.
std::string text(const XMLElement* e, const char* name) {
    const char* value = e ? e->Attribute(name) : nullptr;
    return value ? value : "";
}

/// The first child of the kind and every element after it in the same parent, as the description's lists are read.
template <class F>
void forEntries(const XMLElement* parent, const char* kind, F each) {
    for (const XMLElement* e = parent ? parent->FirstChildElement(kind) : nullptr; e; e = e->NextSiblingElement()) {
        each(e);
    }
}

}  // namespace

std::string escapeXmlAttribute(const std::string& in) {
    std::string out;
    // Reserves the unescaped length, a lower bound. The single pass matters: replacing one
    // character after another over the whole text would escape the ampersands of escapes already
    // made.
    out.reserve(in.size());
    for (const char c : in) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void XResourceXml::load(const std::string& path) {
    _path = path;
    // Cleared here as well as in parse, which is not reached when the file can't be read. A
    // missing file thus gives an empty list whose path is set, ready for save.
    _pack.clear();
    _packs.clear();
    _digests.clear();
    _signature.clear();
    const auto data = engine::FileUtils::readFileAt(path);
    if (!data) return;
    loadText(*data);
}

const XMLElement* XResourceXml::parse(tinyxml2::XMLDocument& doc, const std::string& data) {
    _pack.clear();
    _packs.clear();
    _digests.clear();
    _signature.clear();
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    // The element belongs to doc, so the caller must keep the document alive while using it. Null
    // stands for text that does not parse or holds no element.
    return doc.FirstChildElement();
}

bool XResourceXml::readSigned(const XMLElement* root) {
    if (const XMLElement* signature = root->FirstChildElement("Signature")) _signature = text(signature, "ed25519");
    if (const XMLElement* resources = root->FirstChildElement("Resources")) {
        const XMLElement* edition = resources->FirstChildElement(kEdition);
        // A description whose pack list lacks the edition is read no further, as the service's clients always did.
        if (!edition) return false;
        // The base pack and the follow-up packs share one digest map keyed by name, so a name
        // listed twice keeps the later digest that is not empty.
        _pack = text(edition, "pack");
        if (const auto digest = text(edition, "sha256"); !digest.empty()) _digests[_pack] = digest;
        forEntries(edition, "SP", [this](const XMLElement* sp) {
            _packs.push_back(text(sp, "pack"));
            if (const auto digest = text(sp, "sha256"); !digest.empty()) _digests[_packs.back()] = digest;
        });
    }
    if (const XMLElement* update = root->FirstChildElement("Update")) {
        const XMLElement* mw = update->FirstChildElement("MireWood");
        // Any missing level below Update yields null, which reads as empty addresses and no forced
        // update.
        const XMLElement* android = mw ? mw->FirstChildElement("Android") : nullptr;
        _updateUrl = text(android, "url");
        _force = android && android->BoolAttribute("force", false);
        _durl = text(android, "durl");
    }
    return true;
}

void XResourceXml::loadSignedPart(const std::string& data) {
    tinyxml2::XMLDocument doc;
    if (const XMLElement* root = parse(doc, data)) readSigned(root);
}

void XResourceXml::loadText(const std::string& data) {
    tinyxml2::XMLDocument doc;
    const XMLElement* root = parse(doc, data);
    // A missing edition stops here too, leaving the shared tables as they were.
    if (!root || !readSigned(root)) return;

    if (const XMLElement* share = root->FirstChildElement("Wxshare")) {
        _wxshareDescription = text(share, "description");
        _wxshareUrl = text(share, "url");
        _wxsharePic = text(share, "android_pic");
        // Each table is replaced only when its element is present. Loading the local list, which
        // save writes with a Resources element alone, therefore leaves the tables from the service
        // in place.
        _wxsharedReward.clear();
        for (const auto& group : split_string(text(share, "reward"), '|')) {
            const auto numbers = split_integer(group, ',');
            // A group needs four numbers: "1,2,3,4|5,6" gives one reward, and the second group is
            // passed over.
            if (numbers.size() < 4) continue;
            _wxsharedReward.push_back(
                {.goodsId = numbers[0], .quality = numbers[1], .subQuality = numbers[2], .amount = numbers[3]});
        }
    }

    if (const XMLElement* yijie = root->FirstChildElement("Yijie")) {
        forEntries(yijie, "Platform",
                   [](const XMLElement* p) { _yijieMapping.emplace(text(p, "value"), text(p, "name")); });
    }

    if (const XMLElement* servers = root->FirstChildElement("Servers")) {
        _serverAreas.clear();
        forEntries(servers, "ServerArea", [](const XMLElement* a) {
            XServerArea area{a->IntAttribute("area_id", 0), text(a, "name"), {}};
            forEntries(a, "Server", [&area](const XMLElement* s) {
                area.servers.push_back({text(s, "name"), text(s, "ip"), text(s, "port"), text(s, "status"),
                                        text(s, "server_key_check_url"), text(s, "server_id"), text(s, "agent")});
            });
            _serverAreas.push_back(std::move(area));
        });
    }
}

bool XResourceXml::save() const {
    // A pack's digest, where it is known, goes beside its name; readers that know none pass over it.
    const auto digest = [this](const std::string& pack) {
        // An unknown digest adds no attribute at all, which readSigned takes the same way as an
        // empty one.
        const std::string known = digestOf(pack);
        return known.empty() ? std::string{} : " sha256=\"" + escapeXmlAttribute(known) + "\"";
    };
    std::string out = "<Config>\n  <Resources>\n";
    out += std::string("    <") + kEdition + " pack = \"" + escapeXmlAttribute(_pack) + "\"" + digest(_pack) + ">\n";
    for (const auto& pack : _packs) {
        out += "\t\t\t<SP pack=\"" + escapeXmlAttribute(pack) + "\"" + digest(pack) + " />\n";
    }
    out += std::string("    </") + kEdition + ">\n  </Resources>\n</Config>\n";
    // Writes to the path that load stored, so load must come before save even for a list that does
    // not exist yet.
    return engine::FileUtils::writeFileAtomically(_path, out);
}

std::string XResourceXml::yijieMapping(const std::string& value) {
    const auto it = _yijieMapping.find(value);
    // A channel without a mapping stands for itself.
    return it == _yijieMapping.end() ? value : it->second;
}

void XResourceXml::getPlatformServers(std::vector<XServer>& servers, const XServerArea& area,
                                      const std::string& channel) {
    const std::string platform = yijieMapping(channel);
    for (const auto& server : area.servers) {
        for (const auto& name : split_string(server.agent, '|')) {
            if (name == platform) {
                // Servers are added to what the caller's list already holds. The break keeps a
                // server from being added twice when its agent text names the platform twice, as
                // in "a|b|a".
                servers.push_back(server);
                break;
            }
        }
    }
}

std::string XResourceXml::digestOf(const std::string& pack) const {
    // Uses find so that asking about an unknown pack adds no entry; callers take the empty text as
    // "no digest listed".
    const auto it = _digests.find(pack);
    return it == _digests.end() ? std::string{} : it->second;
}
