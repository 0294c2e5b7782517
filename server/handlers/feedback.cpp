// The feedback service ("/feedback"): the game's form of "title", "content", "pwd" (the form password of the
// deployment settings) and "fid" (42 a bug, 43 anything else). A post with the wrong password, an unknown kind or
// an empty text is refused and kept nowhere; an accepted one is kept beside the saved state, one line a post, until
// the file holds 4 MiB (503 after that).

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "server/core/local_server.h"
#include "server/core/web_features.h"
#include "server/handlers/login_keys.h"

namespace server {

namespace {

constexpr std::size_t kMostBytes = 4096;
constexpr const char* kFileName = "/feedback.txt";
// The file stops taking posts at this size, until someone reads and empties it.
constexpr std::uintmax_t kMostFileBytes = 4 * 1024 * 1024;

std::string param(const WebRequest& r, const char* name) {
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string{} : it->second;
}

/// One line whatever the text holds.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

void install(LocalServer& local) {
    local.web().route("/feedback", [&local](const WebRequest& r) {
        const std::string& password = local.settings().feedbackPassword;
        if (password.empty() || !sameSecret(param(r, "pwd"), password)) return WebReply{403, "text/plain", "refused"};
        const std::string kind = param(r, "fid");
        const std::string title = param(r, "title");
        const std::string content = param(r, "content");
        if ((kind != "42" && kind != "43") || title.empty() || content.empty() || title.size() > kMostBytes ||
            content.size() > kMostBytes) {
            return WebReply{400, "text/plain", "bad form"};
        }
        if (!local.options().dataFolder.empty()) {
            static std::mutex writing;
            std::lock_guard lock(writing);
            const std::string path = local.options().dataFolder + kFileName;
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            if (!ec && size + title.size() + content.size() > kMostFileBytes)
                return WebReply{503, "text/plain", "feedback is full"};
            std::ofstream out(path, std::ios::app);
            out << local.world().now() << '\t' << kind << '\t' << oneLine(title) << '\t' << oneLine(content) << '\n';
            if (!out) return WebReply{500, "text/plain", "not kept"};
        }
        return WebReply{200, "text/plain", "ok"};
    });
}

const WebFeatures registered(install);

}  // namespace

}  // namespace server
