#include "app/core/service_requests.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/digest.h"

namespace {

TEST(ServiceRequests, EncodesValuesAndSignsThemAsTyped) {
    const std::string body = accountForm("0123456789abcdef", "a@b.c1", "p&s=s w%", 1700000000);
    char digest[33];
    formatMD5(digest, "0123456789abcdefa@b.c11700000000");
    EXPECT_EQ(body, std::string("account=a%40b.c1&password=p%26s%3Ds%20w%25&time=1700000000&sgin=") + digest);

    XLoginInfo info;
    info._uin = "7";
    info._server.serverId = "1";
    info._appKey = "k&";
    info._channel = "mirewood";
    EXPECT_EQ(gameKeyForm(info, 2),
              "session_id=&uin=7&server_id=1&app_id=&app_key=k%26&token=&sdk=mirewood&version=1.25.0&version1=1.25.2");
}

TEST(ServiceRequests, ReadsAccountRepliesTakingWrongTypesAsMissing) {
    struct Case {
        const char* body;
        std::optional<int> succ;
        bool uin;
        bool token;
    };
    for (const Case c : {Case{R"({"succ":1,"uin":"7","token":"t"})", 1, true, true},
                         Case{R"({"succ":1,"uin":7,"token":"t"})", 1, false, true},
                         Case{R"({"succ":"1"})", std::nullopt, false, false}, Case{R"({"succ":-2})", -2, false, false},
                         Case{"", std::nullopt, false, false}, Case{"[1]", std::nullopt, false, false},
                         Case{"not json", std::nullopt, false, false}}) {
        const auto reply = parseAccountReply(c.body);
        EXPECT_EQ(reply.succ, c.succ) << c.body;
        EXPECT_EQ(reply.uin.has_value(), c.uin) << c.body;
        EXPECT_EQ(reply.token.has_value(), c.token) << c.body;
    }
}

TEST(ServiceRequests, ReadsGameKeyReplies) {
    using Kind = GameKeyReply::Kind;
    struct Case {
        const char* body;
        Kind kind;
        const char* text;
    };
    for (const Case c : {Case{R"({"succ":"ok","line_key":"L","account":"A"})", Kind::Ok, ""},
                         Case{R"({"succ":"ok","line_key":"L"})", Kind::Ok, ""},
                         Case{R"({"succ":"error","code":1,"reason":"no"})", Kind::Fatal, "no"},
                         Case{R"({"succ":"error","reason":"no"})", Kind::Fatal, "no"},
                         Case{R"({"succ":"error","code":"1","reason":"no"})", Kind::Fatal, "no"},
                         Case{R"({"succ":"error","code":2})", Kind::Ignored, ""},
                         Case{R"({"succ":"error","code":5})", Kind::Closed, ""},
                         Case{R"({"succ":"error","code":4,"open_time":"x"})", Kind::Ignored, ""},
                         Case{R"({"succ":"maybe"})", Kind::Fatal, "erlang check error 'succ'"},
                         Case{R"({"succ":1})", Kind::Ignored, ""}}) {
        const auto reply = parseGameKeyReply(c.body);
        EXPECT_EQ(reply.kind, c.kind) << c.body;
        EXPECT_EQ(reply.text, c.text) << c.body;
    }
    const auto opens = parseGameKeyReply(R"({"succ":"error","code":4,"open_time":1700000090})");
    EXPECT_EQ(opens.kind, Kind::OpensAt);
    EXPECT_EQ(opens.openTime, 1700000090);
    EXPECT_EQ(parseGameKeyReply(R"({"succ":"ok","line_key":"L"})").lineKey, "");
}

TEST(ServiceRequests, QuickRegistrationDrawsFreshNames) {
    const auto [account, password] = quickRegistration();
    EXPECT_TRUE(std::regex_match(account, std::regex("qev125[1-9][0-9]{5}")));
    EXPECT_TRUE(std::regex_match(password, std::regex("qev[1-9][0-9]{5}")));
}

}  // namespace
