// The voice service: storing a clip takes the proof of a player's game link, a clip's id cannot be guessed, and a
// clip is served to its owner and to the roles that heard a line carrying it, never to anyone else; a role's newest
// clips are kept, for a few days.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "server/core/local_server.h"
#include "server/core/world.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/voice_clips.h"
#include "server/handlers/world_state.h"

namespace {

// The length 16 is given because the literal holds zero bytes, which would otherwise end it after
// five characters; with the 40 bytes added, the body is 56 bytes long.
const std::string kRecording = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(40, '\x80');

class VoiceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is in place before the server starts, so the server's time comes from the
        // member `now`, which a test can move forward.
        local.world().setClock([this] { return now.load(); });
        ASSERT_TRUE(local.start());
        web = std::make_unique<httplib::Client>("127.0.0.1", local.web().port());
        auto& keys = server::loginKeys(local.world());
        const auto now = local.world().now();
        int session = 1;
        for (const char* account : {"ann", "bo", "cy"}) {
            const int id = local.world().createRole(account, account);
            roles[account] = id;
            proofs[account] = keys.issueLineKey(account, now);
            ASSERT_TRUE(keys.takeLineKey(account, proofs[account], now, true));
            auto& w = server::world_sim::mapWorld(local.world());
            // The server is already running, so the players are touched only under the map's
            // mutex, taken anew in each turn of the loop.
            std::lock_guard lock(w.mutex);
            w.players[id] = server::world_sim::Player{.roleId = id, .session = session++};
        }
    }
    void TearDown() override { local.stop(); }

    std::string proof(const std::string& account, const std::string& key) {
        return "account=" + account + "&role_id=" + std::to_string(roles[account]) + "&key=" + key;
    }
    httplib::Result store(const std::string& account, const std::string& key) {
        return web->Post("/voice/store?" + proof(account, key), kRecording, "audio/wav");
    }
    // Gives 0 when no answer came at all, which matches none of the statuses the tests expect.
    int fetch(const std::string& account, const std::string& clip) {
        const auto result = web->Get("/voice/clip?id=" + clip + "&" + proof(account, proofs[account]));
        return result ? result->status : 0;
    }

    std::int64_t count(const char* table) {
        server::store::Transaction tx(local.world().database());
        const auto n = tx.prepare(std::string("SELECT COUNT(*) FROM ") + table).oneInteger().value_or(-1);
        tx.commit();
        return n;
    }

    // Atomic, since the server may read it on another thread while a test moves it. It is declared
    // before the server and so destroyed after it, as the clock reads it through `this`.
    std::atomic<std::int64_t> now{1'772'874'300};
    server::LocalServer local{server::LocalServer::Options{}};
    std::unique_ptr<httplib::Client> web;
    std::map<std::string, int> roles;
    std::map<std::string, std::string> proofs;
};

TEST_F(VoiceServiceTest, StoringTakesTheProofOfAGameLink) {
    // An empty key, an invented one, and a key that was properly issued, but to Bo, while the
    // request names Ann's account and role.
    for (const std::string& key : {std::string(), std::string("guessed"), proofs["bo"]}) {
        const auto refused = store("ann", key);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403) << key;
    }
    const auto stored = store("ann", proofs["ann"]);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(stored->body.size(), 32u);
}

TEST_F(VoiceServiceTest, AClipIsServedToItsOwnerAndToTheHearersOfItsLineAlone) {
    const std::string clip = store("ann", proofs["ann"])->body;
    EXPECT_EQ(fetch("ann", clip), 200);
    // A clip that Bo may not hear gets the same 404 as an id that names no clip, so the status
    // does not tell him whether it exists.
    EXPECT_EQ(fetch("bo", clip), 404);
    EXPECT_EQ(fetch("bo", "1"), 404) << "ids are not counted up";
    // Bo passing Ann's clip on lets nobody hear it; Ann's line to Bo lets Bo.
    server::voice_clips::letHear(local.world().database(), clip, roles["bo"], {roles["cy"]});
    EXPECT_EQ(fetch("cy", clip), 404);
    server::voice_clips::letHear(local.world().database(), clip, roles["ann"], {roles["bo"]});
    EXPECT_EQ(fetch("bo", clip), 200);
    EXPECT_EQ(fetch("cy", clip), 404);
    const auto anonymous = web->Get("/voice/clip?id=" + clip);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 404);
}

TEST_F(VoiceServiceTest, ARolesNewestClipsAreKeptForTheirDaysAndWhatFallsOutIsDeletedWithItsHearers) {
    // Bo's clip is the oldest of all, so a bound counted over all roles together would drop it
    // first.
    const std::string old = store("bo", proofs["bo"])->body;
    std::vector<std::string> clips;
    for (int i = 0; i < 25; ++i) {
        clips.push_back(store("ann", proofs["ann"])->body);
        server::voice_clips::letHear(local.world().database(), clips.back(), roles["ann"], {roles["bo"]});
    }
    for (int i = 0; i < 25; ++i) EXPECT_EQ(fetch("ann", clips[i]), i < 5 ? 404 : 200) << i;
    EXPECT_EQ(fetch("bo", clips[0]), 404);
    EXPECT_EQ(fetch("bo", old), 200) << "another's clips are not Ann's to push out";
    // Ann's 25 clips less the 5 oldest leave 20, and Bo's makes 21. Each of her 20 has Bo as its
    // one hearer, hence the 20 rows below.
    EXPECT_EQ(count("voice_clips"), 21);
    EXPECT_EQ(count("voice_hearers"), 20);
    // Three days on, the next clip stored takes every older one with it.
    now += 3 * 86400 + 1;
    // The clock stands 259,201 seconds on, one second past three days. Unlike the bound on their
    // number, the bound on age reaches the clips of other roles.
    const std::string fresh = store("cy", proofs["cy"])->body;
    EXPECT_EQ(fetch("bo", old), 404);
    EXPECT_EQ(fetch("ann", clips[24]), 404);
    EXPECT_EQ(fetch("cy", fresh), 200);
    EXPECT_EQ(count("voice_clips"), 1);
    EXPECT_EQ(count("voice_hearers"), 0);
}

}  // namespace
