// The voice service of the local server: a client stores a recorded message (a WAV file) and gets its clip number;
// any client fetches a clip by its number. The clips are kept in the feature's table.

#include <algorithm>
#include <string>

#include "server/core/local_server.h"
#include "server/core/web_features.h"
#include "server/core/world.h"
#include "server/store/schema.h"

namespace server {

namespace {

const store::FeatureSchema voiceTables(
    "voice", {
                 // 1: the stored voice messages
                 "CREATE TABLE voice_clips(id INTEGER PRIMARY KEY, data BLOB NOT NULL, time INTEGER NOT NULL)",
             });

WebReply text(int status, const std::string& body) {
    return {.status = status, .contentType = "text/plain", .body = body};
}

void install(LocalServer& local) {
    World& world = local.world();
    local.web().route("/voice/store", [&world](const WebRequest& r) {
        if (r.body.size() <= 44 || r.body.compare(0, 4, "RIFF") != 0 || r.body.compare(8, 4, "WAVE") != 0)
            return text(400, "not a recording");
        store::Transaction tx(world.database());
        tx.prepare("INSERT INTO voice_clips(data, time) VALUES(?, ?)").bindBlob(1, r.body).bind(2, world.now()).run();
        const auto id = tx.prepare("SELECT last_insert_rowid()").oneInteger();
        tx.commit();
        return text(200, std::to_string(id.value_or(0)));
    });
    local.web().route("/voice/clip", [&world](const WebRequest& r) {
        const auto it = r.params.find("id");
        if (it == r.params.end() || it->second.empty() || it->second.size() > 9 ||
            !std::all_of(it->second.begin(), it->second.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return text(404, "no such clip");
        store::Transaction tx(world.database());
        const auto data =
            tx.prepare("SELECT data FROM voice_clips WHERE id = ?").bind(1, std::stoi(it->second)).oneText();
        tx.commit();
        if (!data) return text(404, "no such clip");
        return WebReply{.status = 200, .contentType = "audio/wav", .body = *data};
    });
}

const WebFeatures registered(install);

}  // namespace

}  // namespace server
