#pragma once

#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The resource description: the edition's ordered pack list (each pack optionally with its SHA-256 digest), the
// full-app update entry, the share texts and rewards, the channel mapping and the server areas. The update service
// sends one; the updater keeps it and writes back the local list of installed packs in the same form.

struct XServer {
    std::string name;
    std::string ip;
    std::string port;
    std::string status;
    std::string keyCheckUrl;
    std::string serverId;
    std::string agent;  // platform names separated by "|"
};

/// One goods of the sharing reward, as the description lists it.
struct XWXSharedReward {
    int goodsId = 0;
    int quality = 0;
    int subQuality = 0;
    int amount = 0;
};

struct XServerArea {
    int id = 0;
    std::string name;
    std::vector<XServer> servers;
};

class XResourceXml {
public:
    /// The edition's folder on the update service and its element in the description.
    static constexpr const char* kEdition = "mirewood";

    /// Reads a description; an unreadable file leaves everything but the pack list as it was.
    void load(const std::string& path);
    /// Reads the text of a description, as load does with a file.
    void loadText(const std::string& text);
    /// Reads only what the publisher signs (the pack list with its digests, the full-app update entry) and the
    /// signature; the server areas, share texts and channel mapping are left as they are.
    void loadSignedPart(const std::string& text);
    /// Writes the local pack list to the path that load read.
    bool save() const;

    /// The platform name that a channel value maps to, or the value itself.
    static std::string yijieMapping(const std::string& value);
    /// The servers of the area whose agent list names the channel's platform as a whole entry.
    static void getPlatformServers(std::vector<XServer>& servers, const XServerArea& area, const std::string& channel);

    /// The SHA-256 digest (lower-case hex) the description gives for a pack; empty when it gives none.
    std::string digestOf(const std::string& pack) const;

    std::string _pack;
    std::vector<std::string> _packs;
    std::map<std::string, std::string> _digests;
    std::string _updateUrl;
    bool _force = false;
    std::string _durl;
    std::string _path;
    /// The publisher's signature as the description gives it (hex); empty when it gives none.
    std::string _signature;

    static std::vector<XServerArea> _serverAreas;
    static std::string _wxshareDescription;
    static std::string _wxshareUrl;
    static std::string _wxsharePic;
    static std::vector<XWXSharedReward> _wxsharedReward;
    static std::map<std::string, std::string> _yijieMapping;

private:
    /// Parses the text with the pack list emptied; the root element, or nothing when the text is no XML.
    const tinyxml2::XMLElement* parse(tinyxml2::XMLDocument& doc, const std::string& text);
    /// Reads the signature, the pack list and the update entry; false when the description is read no further.
    bool readSigned(const tinyxml2::XMLElement* root);
};

/// The text with the five characters that XML gives a meaning escaped, for an attribute value.
std::string escapeXmlAttribute(const std::string& text);
