/*
 * Runs a local server and talks to it as a player's client does: signed HTTP forms for accounts
 * and line keys, then the game link for authentication and roles. The fixture starts one server
 * per test with known keys, so the tests can sign forms themselves. Registration yields a token,
 * the token buys a line key and the line key opens the game link, so those steps depend on their
 * order. Servers with options of their own cover the settings file written at first start and the
 * update service, which serves a pack list and parts of packs.
 */
#include <ctime>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include "foundation/digest.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_get_role_list_toc.h"
#include "protocol/messages/login_system/m_login_get_role_list_tos.h"
#include "server/core/local_server.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "support/common/temp_folder.h"

using namespace testing_server;

namespace {

// Sixteen characters, the length the first-run test also expects of a generated key. SetUp gives
// it to the server, so forms signed with it here match.
constexpr const char* kSigningKey = "0123456789abcdef";
constexpr const char* kTestLineKey = "TTTTTTTTTTTTTTTTTTTTT";

// Keeps letters, digits and - _ . ~ and writes each other byte as % and two hex digits, so "pa&ss
// w=1" becomes "pa%26ss%20w%3D1". Left as they are, the & and = would be read as the form's own
// separators.
std::string percentEncoded(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // std::isalnum is undefined for negative values other than EOF, and where char is signed a
        // byte such as 0xE5 is negative. The shift below would then give a negative index too.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            // The high half of the byte goes first: '=' is 61, so 61 >> 4 is 3 and 61 & 15 is 13,
            // which gives "%3D".
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// An empty body marks the first field, which takes no & before it. Only values are encoded, so
// names must already be fit for a form: {"a", "x y"}, {"b", "1"} gives "a=x%20y&b=1".
std::string form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + name + "=" + percentEncoded(value);
    return body;
}

// Hashes key, account and time run together with no separator. The time is hashed as text, so the
// form must carry the very same string.
std::string sign(const std::string& key, const std::string& account, const std::string& time) {
    // An MD5 digest is 16 bytes: 32 hex characters and the terminating zero.
    char digest[33];
    formatMD5(digest, (key + account + time).c_str());
    return digest;
}

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

// Decodes a body as message M. The record name stands before the fields, so it has to be read off
// before decode() can start on them. A wrong name marks the test failed but does not stop it, as
// EXPECT_EQ is not fatal, and the body is then still decoded as M.
template <class M>
M reply(const std::string& body) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    EXPECT_EQ(proto::readRecordName(in), M::kName);
    M m;
    m.decode(&in);
    return m;
}

class ShellServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        local.settings().signingKey = kSigningKey;
        local.settings().testLineKey = kTestLineKey;
        local.settings().testLogin = true;
        // A fatal failure here makes GoogleTest skip the test body. The client is made only
        // afterwards because it needs the port of a started server.
        ASSERT_TRUE(local.start());
        web = std::make_unique<httplib::Client>("127.0.0.1", local.web().port());
    }
    // GoogleTest calls this even when SetUp failed, so stop() may follow a start() that returned
    // false.
    void TearDown() override { local.stop(); }

    // Without an answer this records a failure and returns a null document, which has no members
    // to read. That is why the first test checks IsObject() before it looks inside.
    rapidjson::Document post(const std::string& path, const std::string& body) {
        rapidjson::Document doc;
        const auto result = web->Post(path, body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(result) << path;
        if (result) doc.Parse(result->body.c_str());
        return doc;
    }
    // Takes the time from the server's clock, so the form is fresh by the server's own reckoning.
    // One time string goes into both the hash and the form. The signature travels in the field
    // "sgin". Passing another key makes a form that is complete but wrongly signed.
    rapidjson::Document account(const std::string& service, const std::string& name, const std::string& password,
                                const std::string& key = kSigningKey) {
        const std::string time = std::to_string(local.world().now());
        return post("/account/" + service,
                    form({{"account", name}, {"password", password}, {"time", time}, {"sgin", sign(key, name, time)}}));
    }

    // Declared before web, so the client is destroyed before the server it talks to.
    server::LocalServer local{server::LocalServer::Options{}};
    std::unique_ptr<httplib::Client> web;
};

// The cases share one server and build on each other: the first registers player1, which makes the
// next three answer 2 and gives the logins an account to find. As used here, 1 is success, 2 a
// name already taken in whatever letter case, 0 a refused name or wrong password, -1 an unknown
// account and -2 a signature made with another key.
TEST_F(ShellServicesTest, RegistersAndLogsInWithSignedFormsAnsweringSuccAsANumber) {
    struct Case {
        const char* service;
        const char* account;
        const char* password;
        const char* key;
        int succ;
    };
    for (const Case c : {
             // The &, space and = in this password must come through the form intact; the first
             // login case repeats it and expects 1.
             Case{"register.jsp", "player1", "pa&ss w=1", kSigningKey, 1},
             Case{"register.jsp", "player1", "another1", kSigningKey, 2},
             Case{"register.jsp", "PLAYER1", "another1", kSigningKey, 2},
             Case{"register.jsp", "Player1", "another1", kSigningKey, 2},
             Case{"register.jsp", "player2", "another1", "wrongwrongwrong!", -2},
             Case{"register.jsp", "ab_cd1", "another1", kSigningKey, 0},
             Case{"register.jsp", "short", "another1", kSigningKey, 0},
             Case{"logintest.jsp", "player1", "pa&ss w=1", kSigningKey, 1},
             Case{"logintest.jsp", "player1", "pa&ss w=2", kSigningKey, 0},
             Case{"logintest.jsp", "nobody11", "pa&ss w=1", kSigningKey, -1},
             Case{"logintest.jsp", "player1", "pa&ss w=1", "wrongwrongwrong!", -2},
         }) {
        const auto doc = account(c.service, c.account, c.password, c.key);
        // Fatal, because GetInt() on a missing or non-integer member would trip a RapidJSON
        // assertion. IsInt() also rejects a succ sent as the text "1".
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("succ") && doc["succ"].IsInt()) << c.service << c.account;
        EXPECT_EQ(doc["succ"].GetInt(), c.succ) << c.service << " " << c.account << " " << c.password;
        EXPECT_EQ(doc.HasMember("token"), c.succ == 1);
    }
}

TEST_F(ShellServicesTest, GivesALineKeyThatOpensTheGameLinkToRolesAndTheirCreation) {
    auto login = account("register.jsp", "player1", "secret11");
    ASSERT_EQ(login["succ"].GetInt(), 1);
    const std::string uin = login["uin"].GetString();
    const std::string token = login["token"].GetString();
    // Fixes all fields but the two proofs, so a refusal below can be put down to appKey or tok.
    const auto keyRequest = [&](const std::string& appKey, const std::string& tok) {
        return post("/key/get_game_key.php", form({{"session_id", ""},
                                                   {"uin", uin},
                                                   {"server_id", "1"},
                                                   {"app_id", "MOSK"},
                                                   {"app_key", appKey},
                                                   {"token", tok},
                                                   {"sdk", "mirewood"},
                                                   {"version", "1.25.0"},
                                                   {"version1", "1.25.1"}}));
    };
    // Each pair spoils one proof and keeps the other right, which shows that both are checked.
    // Here succ is text, "error" or "ok", not a number as on the account pages.
    for (const auto& [appKey, tok] :
         std::vector<std::pair<std::string, std::string>>{{"not the key", token}, {kSigningKey, "not a token"}}) {
        const auto refused = keyRequest(appKey, tok);
        EXPECT_STREQ(refused["succ"].GetString(), "error");
        EXPECT_EQ(refused["code"].GetInt(), 1);
        EXPECT_TRUE(refused["reason"].IsString());
    }
    const auto key = keyRequest(kSigningKey, token);
    ASSERT_STREQ(key["succ"].GetString(), "ok");
    EXPECT_STREQ(key["account"].GetString(), "player1");
    const std::string lineKey = key["line_key"].GetString();

    WireClient link(local.game().port());
    // The link has not authenticated yet, so even the role list is refused, within the list's own
    // reply type.
    link.sendBody(clientBody(proto::m_login_get_role_list_tos{}));
    EXPECT_FALSE(reply<proto::m_login_get_role_list_toc>(link.nextBody()).m_succ);
    proto::m_auth_key_tos auth;
    auth.m_account = "player1";
    auth.m_key = "forged";
    link.sendBody(clientBody(auth));
    EXPECT_FALSE(reply<proto::m_auth_key_toc>(link.nextBody()).m_succ);
    // The same link tries again: a refused key neither ends the link nor bars a later right one.
    auth.m_key = lineKey;
    link.sendBody(clientBody(auth));
    EXPECT_TRUE(reply<proto::m_auth_key_toc>(link.nextBody()).m_succ);
    link.sendBody(clientBody(proto::m_login_get_role_list_tos{}));
    EXPECT_TRUE(reply<proto::m_login_get_role_list_toc>(link.nextBody()).m_roles.empty());

    struct Create {
        std::string name;
        int sex, category;
        bool succ;
    };
    // Order matters, since an accepted name counts as taken for the cases after it: "Loro" must
    // come before "LORO" and "loro".
    for (const auto& c :
         {Create{"ab cd", 1, 1, false}, Create{"\xe5\xad\x90", 1, 1, false}, Create{"Hero", 2, 1, false},
          Create{"\xe5\xad\x90\xe9\x9b\xa8", 2, 2, true}, Create{"\xe5\xad\x90\xe9\x9b\xa8", 1, 3, false},
          // A name that reads as one taken, in other letter cases.
          Create{"Loro", 2, 2, true}, Create{"LORO", 2, 2, false}, Create{"loro", 2, 2, false},
          // Not text, or text with controls that would play tricks on the others' screens.
          Create{"Hero\xc2\x85x", 1, 1, false}, Create{"He\xc0\xafro", 1, 1, false},
          Create{"Hero\xe5\xad", 1, 1, false}, Create{"Her\x80o", 1, 1, false}, Create{"Hero\x1b[2J", 1, 1, false}}) {
        proto::m_login_create_role_tos create;
        create.m_role_name = c.name;
        create.m_sex = c.sex;
        create.m_create_flag = 1;
        create.m_category = c.category;
        create.m_category_again = c.category;
        link.sendBody(clientBody(create));
        const auto created = reply<proto::m_login_create_role_toc>(link.nextBody());
        EXPECT_EQ(created.m_succ, c.succ) << c.name;
        if (c.succ) {
            EXPECT_GT(created.m_role.m_role_id, 0);
            // Both cases that succeed ask for category 2, so one fixed value fits them.
            EXPECT_EQ(created.m_role.m_category, 2);
        } else {
            EXPECT_FALSE(created.m_reason.empty());
        }
    }
    link.sendBody(clientBody(proto::m_login_get_role_list_tos{}));
    // Two of the thirteen attempts were accepted, so the refused ones left no role behind.
    EXPECT_EQ(reply<proto::m_login_get_role_list_toc>(link.nextBody()).m_roles.size(), 2u);

    // The installation's test line key opens a link only for an account that exists, only while the test login
    // is allowed; a line key only for its own account, once, and only until it expires.
    const auto opens = [&](const std::string& account, const std::string& key) {
        // A new link for each try, so an earlier authentication cannot colour the result.
        WireClient test(local.game().port());
        proto::m_auth_key_tos tried;
        tried.m_account = account;
        tried.m_key = key;
        test.sendBody(clientBody(tried));
        return reply<proto::m_auth_key_toc>(test.nextBody()).m_succ;
    };
    EXPECT_TRUE(opens("player1", kTestLineKey));
    EXPECT_FALSE(opens("tester", kTestLineKey)) << "never registered";
    EXPECT_FALSE(opens("player1", lineKey)) << "it opened a link already";
    // The token is not used up by its first line key; it buys a second one here.
    const std::string fresh = keyRequest(kSigningKey, token)["line_key"].GetString();
    EXPECT_FALSE(opens("admin1", fresh)) << "another account's line key";
    // Moves the server's clock 660 seconds ahead instead of waiting, which is past the life of a
    // line key.
    local.world().setClock([&] { return static_cast<std::int64_t>(std::time(nullptr)) + 11 * 60; });
    EXPECT_FALSE(opens("player1", fresh)) << "expired";
    local.world().setClock({});
    // The refusals for another account and for the late clock did not spend the key. With the
    // clock put back it still opens its one link.
    EXPECT_TRUE(opens("player1", fresh));
    EXPECT_FALSE(opens("player1", fresh)) << "a key opens one link";
    // Both keys stay as they were and only the flag changes, so the refusal below comes from the
    // flag.
    server::loginKeys(local.world()).setKeys(kSigningKey, kTestLineKey, false);
    EXPECT_FALSE(opens("player1", kTestLineKey)) << "the test login is off";
}

// All three forms are rightly signed and differ only in time: 360 seconds either way answers -2,
// 60 seconds ago is accepted. They share one account, so the final 1, rather than 2, also shows
// that the refused requests registered nothing.
TEST_F(ShellServicesTest, RefusesASignedRequestFromLongAgoOrTheFuture) {
    const auto signedAt = [&](std::int64_t time) {
        const std::string t = std::to_string(time);
        return post("/account/register.jsp", form({{"account", "player9"},
                                                   {"password", "secret11"},
                                                   {"time", t},
                                                   {"sgin", sign(kSigningKey, "player9", t)}}))["succ"]
            .GetInt();
    };
    const std::int64_t now = local.world().now();
    EXPECT_EQ(signedAt(now - 6 * 60), -2);
    EXPECT_EQ(signedAt(now + 6 * 60), -2);
    EXPECT_EQ(signedAt(now - 60), 1);
}

// Both servers get the same settings path in a fresh folder. The first finds no file and makes
// one; the second must come up with the same key, or signatures made before a restart would stop
// matching.
TEST_F(ShellServicesTest, FirstRunMakesTheSettingsFileWithARandomSigningKey) {
    const mirewood_test::TempFolder folder("mirewood-srv");
    server::LocalServer::Options options;
    options.settingsPath = (folder / "deployment.conf").string();
    server::LocalServer first(options);
    ASSERT_TRUE(first.start());
    first.stop();
    const std::string key = first.settings().signingKey;
    EXPECT_EQ(key.size(), 16u);
    EXPECT_NE(key, kSigningKey);
    server::LocalServer second(options);
    ASSERT_TRUE(second.start());
    second.stop();
    EXPECT_EQ(second.settings().signingKey, key);
}

}  // namespace

namespace {

// Does without the fixture because filesFolder has to be in the options when the server is built.
TEST(UpdateService, AddsTheListeningGameServerToThePackListAndServesPackRanges) {
    const mirewood_test::TempFolder folder("mirewood-upd");
    // This list names no server. The port and agent found below must therefore be added while it
    // is served, with the pack's own entry kept.
    folder.write("description.xml",
                 "<Config>\n  <Resources>\n    <mirewood pack=\"base_1.dat\" sha256=\"ab\">\n    </mirewood>\n"
                 "  </Resources>\n</Config>\n");
    folder.write("mirewood/base_1.dat", std::string(1000, 'p'));
    server::LocalServer::Options options;
    options.filesFolder = folder.path().string();
    server::LocalServer local(options);
    ASSERT_TRUE(local.start());
    httplib::Client web("127.0.0.1", local.web().port());

    const auto description = web.Get("/update/960X640_1.25.0.php");
    ASSERT_TRUE(description);
    EXPECT_NE(description->body.find("sha256=\"ab\""), std::string::npos);
    EXPECT_NE(description->body.find("port=\"" + std::to_string(local.game().port()) + "\""), std::string::npos);
    EXPECT_NE(description->body.find("agent=\"mirewood\""), std::string::npos);
    EXPECT_NE(description->body.rfind("</Config>"), std::string::npos);

    const auto flags = web.Get("/update/960X640_1.25.0.logo");
    ASSERT_TRUE(flags);
    EXPECT_NE(flags->body.find("<DEFAULT "), std::string::npos);

    // An open-ended range: bytes 900 to 999 of a 1000-byte pack, so 100 bytes and status 206. Had
    // the header been ignored, the answer would be 200 with all 1000.
    const auto part = web.Get("/update/mirewood/base_1.dat", {{"Range", "bytes=900-"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body.size(), 100u);
    local.stop();
}

}  // namespace
