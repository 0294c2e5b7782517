// The update service: the resource description ("<base>960X640_1.25.0.php"), the feature flags ("...logo") and the
// packs below "<base>mirewood/", served with byte ranges. The packing step of the sample content writes the pack
// list with each pack's SHA-256 digest ("description.xml", signed by the build's publisher key) and the packs into the
// files folder; the description served adds the app-update entry and the server list, naming the game server's
// address as it listens now. The signature covers the pack list and the app-update entry as the app reads them, so
// what is added here leaves it whole.

#include <fstream>
#include <sstream>

#include "server/core/local_server.h"
#include "server/core/web_features.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/welfare_rules.h"

namespace server {

namespace {

constexpr const char* kUpdatePrefix = "/update/";
constexpr const char* kFileStem = "960X640_1.25.0";

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string serverList(const LocalServer& local, std::uint16_t port) {
    std::ostringstream out;
    out << "  <Servers>\n"
        << "    <ServerArea area_id=\"1\" name=\"Mirewood\">\n"
        << "      <Server name=\"Misty Vale\" ip=\"" << local.options().host << "\" port=\"" << port
        << "\" status=\"status_new.png\" server_key_check_url=\"\" server_id=\"" << kGameServerId
        << "\" agent=\"mirewood\" />\n"
        << "    </ServerArea>\n"
        << "  </Servers>\n";
    return out.str();
}

/// The sharing content: what the welfare module pays for a share, as the sharing panel shows it.
std::string shareElement() {
    std::string rewards;
    for (const auto& r : welfare::shareRewards()) {
        if (!rewards.empty()) rewards += "|";
        rewards += std::to_string(r.typeId) + "," + std::to_string(r.quality) + "," + std::to_string(r.subQuality) +
                   "," + std::to_string(r.amount);
    }
    return "  <Wxshare description=\"Come and play Mirewood with me!\" url=\"\" android_pic=\"loading.jpg\" reward=\"" +
           rewards + "\" />\n";
}

std::string description(LocalServer& local) {
    std::string packs = readWhole(local.options().filesFolder + "/description.xml");
    if (packs.empty()) packs = "<Config>\n</Config>\n";
    const auto end = packs.rfind("</Config>");
    if (end == std::string::npos) return packs;
    return packs.insert(end, "  <Update>\n    <MireWood>\n      <Android url=\"\" />\n    </MireWood>\n  </Update>\n" +
                                 serverList(local, local.game().port()) + shareElement());
}

std::string flags(LocalServer& local) {
    std::string text = readWhole(local.options().filesFolder + "/flags.xml");
    if (!text.empty()) return text;
    return "<Config>\n  <Video>\n    <DEFAULT logo_video=\"false\" login_video=\"false\" category_video=\"false\" "
           "friend_invited=\"true\" key_reward=\"true\" guide_book=\"true\" wx_shared=\"true\" />\n  </Video>\n"
           "</Config>\n";
}

void install(LocalServer& local) {
    if (local.options().filesFolder.empty()) return;
    local.web().serveFolder(std::string(kUpdatePrefix) + "mirewood", local.options().filesFolder + "/mirewood");
    local.web().route(std::string(kUpdatePrefix) + kFileStem + ".php", [&local](const WebRequest&) {
        return WebReply{200, "text/xml", description(local)};
    });
    local.web().route(std::string(kUpdatePrefix) + kFileStem + ".logo", [&local](const WebRequest&) {
        return WebReply{200, "text/xml", flags(local)};
    });
}

const WebFeatures registered(install);

}  // namespace

}  // namespace server
