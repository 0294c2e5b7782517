// The voice service: storing a clip takes the proof of a player's game link, a clip's id cannot be guessed, and a
// clip is served to its owner and to the roles that heard a line carrying it, never to anyone else.

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <string>

#include "server/core/local_server.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/voice_clips.h"
#include "server/handlers/world_state.h"

namespace {

const std::string kRecording = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(40, '\x80');

class VoiceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    int fetch(const std::string& account, const std::string& clip) {
        const auto result = web->Get("/voice/clip?id=" + clip + "&" + proof(account, proofs[account]));
        return result ? result->status : 0;
    }

    server::LocalServer local{server::LocalServer::Options{}};
    std::unique_ptr<httplib::Client> web;
    std::map<std::string, int> roles;
    std::map<std::string, std::string> proofs;
};

TEST_F(VoiceServiceTest, StoringTakesTheProofOfAGameLink) {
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

}  // namespace
