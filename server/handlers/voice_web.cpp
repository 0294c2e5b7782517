// The voice service of the local server: a player in the game stores a recorded message (a WAV file) and gets its
// clip id, which nobody can guess; the clip is fetched by its owner and by the roles that received a line carrying
// it, never by anyone else. Both requests carry the proof of the player's game link (web_proof.h). The clips are
// kept in the feature's table: a role's newest ones, for a few days; the others are deleted with their hearers as
// clips are stored.

#include <algorithm>
#include <string>

#include "app/settings/deployment_settings.h"
#include "server/core/local_server.h"
#include "server/core/web_features.h"
#include "server/core/world.h"
#include "server/handlers/voice_clips.h"
#include "server/handlers/web_proof.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr std::size_t kClipIdLength = 32;
constexpr std::size_t kLongestClipId = 64;
constexpr std::string_view kClipLink = "/clip?id=";
/// The clips kept of each role, its newest, and how long any clip is kept: a voice message is heard within days of
/// its line, which lives in the chat of the clients that were online.
constexpr std::int64_t kClipsKept = 20;
constexpr std::int64_t kClipSeconds = 3 * 86400;

const store::FeatureSchema voiceTables(
    "voice", {
                 // 1: the stored voice messages
                 "CREATE TABLE voice_clips(id INTEGER PRIMARY KEY, data BLOB NOT NULL, time INTEGER NOT NULL)",
                 // 2: each clip under an id nobody can guess, with its owner, and the roles that may hear it (clips
                 //    stored before have no such id and are never served again)
                 "ALTER TABLE voice_clips ADD COLUMN clip TEXT;"
                 "ALTER TABLE voice_clips ADD COLUMN owner_id INTEGER NOT NULL DEFAULT 0;"
                 "CREATE UNIQUE INDEX voice_clips_by_clip ON voice_clips(clip);"
                 "CREATE TABLE voice_hearers(clip TEXT NOT NULL, role_id INTEGER NOT NULL, PRIMARY KEY(clip, role_id))",
                 // 3: the clips by owner and by age, which bound what is kept
                 "CREATE INDEX voice_clips_by_owner ON voice_clips(owner_id, id);"
                 "CREATE INDEX voice_clips_by_time ON voice_clips(time)",
             });

bool isAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool validClipId(const std::string& id) {
    return !id.empty() && id.size() <= kLongestClipId && std::all_of(id.begin(), id.end(), isAlphanumeric);
}

WebReply text(int status, const std::string& body) {
    return {.status = status, .contentType = "text/plain", .body = body};
}

void install(LocalServer& local) {
    World& world = local.world();
    local.web().route("/voice/store", [&local, &world](const WebRequest& r) {
        const auto role = provenRole(local, r);
        if (!role) return text(403, "log in first");
        if (r.body.size() <= 44 || r.body.compare(0, 4, "RIFF") != 0 || r.body.compare(8, 4, "WAVE") != 0)
            return text(400, "not a recording");
        const std::string clip = randomKeyText(kClipIdLength);
        const std::int64_t now = world.now();
        store::Transaction tx(world.database());
        tx.prepare("INSERT INTO voice_clips(data, time, clip, owner_id) VALUES(?, ?, ?, ?)")
            .bindBlob(1, r.body)
            .bind(2, now)
            .bind(3, clip)
            .bind(4, role->id)
            .run();
        // What falls out: the role's clips beyond its newest, and every clip past its days.
        tx.prepare(
              "DELETE FROM voice_hearers WHERE clip IN (SELECT clip FROM voice_clips WHERE time < ?3 OR id IN ("
              "SELECT id FROM voice_clips WHERE owner_id = ?1 ORDER BY id DESC LIMIT -1 OFFSET ?2))")
            .bind(1, role->id)
            .bind(2, kClipsKept)
            .bind(3, now - kClipSeconds)
            .run();
        tx.prepare(
              "DELETE FROM voice_clips WHERE time < ?3 OR id IN ("
              "SELECT id FROM voice_clips WHERE owner_id = ?1 ORDER BY id DESC LIMIT -1 OFFSET ?2)")
            .bind(1, role->id)
            .bind(2, kClipsKept)
            .bind(3, now - kClipSeconds)
            .run();
        tx.commit();
        return text(200, clip);
    });
    local.web().route("/voice/clip", [&local, &world](const WebRequest& r) {
        const auto it = r.params.find("id");
        if (it == r.params.end() || !validClipId(it->second)) return text(404, "no such clip");
        const auto role = provenRole(local, r);
        if (!role) return text(404, "no such clip");
        store::Transaction tx(world.database());
        const auto data = tx.prepare(
                                "SELECT data FROM voice_clips WHERE clip = ?1 AND (owner_id = ?2 OR EXISTS("
                                "SELECT 1 FROM voice_hearers WHERE clip = ?1 AND role_id = ?2))")
                              .bind(1, it->second)
                              .bind(2, role->id)
                              .oneText();
        tx.commit();
        if (!data) return text(404, "no such clip");
        return WebReply{.status = 200, .contentType = "audio/wav", .body = *data};
    });
}

const WebFeatures registered(install);

}  // namespace

std::vector<std::string> voice_clips::clipsIn(const std::string& text) {
    std::vector<std::string> clips;
    for (auto at = text.find(kClipLink); at != std::string::npos; at = text.find(kClipLink, at + 1)) {
        auto end = at + kClipLink.size();
        while (end < text.size() && isAlphanumeric(text[end])) ++end;
        const std::string id = text.substr(at + kClipLink.size(), end - at - kClipLink.size());
        if (validClipId(id)) clips.push_back(id);
    }
    return clips;
}

void voice_clips::letHear(store::Database& db, const std::string& clip, int speakerId,
                          const std::vector<int>& hearers) {
    store::Transaction tx(db);
    const bool owned = tx.prepare("SELECT 1 FROM voice_clips WHERE clip = ? AND owner_id = ?")
                           .bind(1, clip)
                           .bind(2, speakerId)
                           .oneInteger()
                           .has_value();
    if (owned) {
        for (const int id : hearers) {
            tx.prepare("INSERT OR IGNORE INTO voice_hearers(clip, role_id) VALUES(?, ?)")
                .bind(1, clip)
                .bind(2, id)
                .run();
        }
    }
    tx.commit();
}

}  // namespace server
