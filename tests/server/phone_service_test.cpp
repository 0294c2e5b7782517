// The invitation service: a form counts only for a role that plays now under the account it names; a number is
// bound with the last code sent for it, once per number; codes go to an account and to a number at a bounded rate,
// and wrong codes count over the day; an inviter is named once, and only one who invited the own number; the rewards
// are granted once each, when earned.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "protocol/messages/chat_friend_mail/m_phone_get_reward_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_tos.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/handler_call.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/phone_store.h"
#include "server/handlers/world_state.h"
#include "support/common/temp_folder.h"

namespace {

using server_testing::CaptureSession;

// The fixture runs a whole local server and reaches it on two ways: forms are posted over HTTP to
// the pages under /invite/, and game messages go straight to a set of handlers. Both work on the
// same world, so a number bound by a form shows in info and counts for claim. SetUp leaves ann and
// bo each with a role in play and a key that proves it.
class PhoneServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_testing::useSampleTables();
        // The server's time is read from the counter at each call, so a test passes a minute or a
        // day by adding to now and never waits.
        local.world().setClock([this] { return now.load(); });
        ASSERT_TRUE(local.start());
        web = std::make_unique<httplib::Client>("127.0.0.1", local.web().port());
        server::FeatureHandlers::installAll(handlers);
        ann.roleId = local.world().createRole("ann", "Ann");
        bo.roleId = local.world().createRole("bo", "Bo");
        // A created role is not yet a playing one: it counts for the forms once it stands among
        // the map's players with a session.
        play(ann, true);
        play(bo, true);
        // Each plays on a link its line key opened: the key is the proof its forms carry.
        auto& keys = server::loginKeys(local.world());
        // This local hides the member of the same name. It is one reading of the world's clock, so
        // each key is issued and taken at the same second.
        const auto now = local.world().now();
        for (const char* account : {"ann", "bo"}) {
            proofs[account] = keys.issueLineKey(account, now);
            // The key is taken as well as issued, as the opening of a link would do. The same
            // string then stays in proofs, since the forms carry it afterwards.
            ASSERT_TRUE(keys.takeLineKey(account, proofs[account], now, true));
        }
    }
    void TearDown() override { local.stop(); }

    // Writes the player's entry anew under the world's mutex, so whatever else the entry held goes
    // back to its defaults. A player who is offline keeps an entry, but with session 0.
    void play(CaptureSession& s, bool online) {
        auto& w = server::world_sim::mapWorld(local.world());
        std::lock_guard lock(w.mutex);
        w.players[s.roleId] = server::world_sim::Player{.roleId = s.roleId, .session = online ? s.id() : 0};
    }
    // Sends the fields each page needs and returns the answer's text. A missing proof means the
    // account's own key, while an explicit empty string is sent as an empty key. The extra fields
    // are appended as they are, so they must begin with & and be already percent-encoded.
    std::string post(const std::string& page, const std::string& account, int roleId, const std::string& extra = {},
                     std::optional<std::string> proof = std::nullopt) {
        const auto body = "role_id=" + std::to_string(roleId) + "&server_id=1&account=" + account +
                          "&key=" + proof.value_or(proofs[account]) + extra;
        const auto result = web->Post("/invite/" + page, body, "application/x-www-form-urlencoded");
        // Without a response the result is null and must not be read; the plain text makes a
        // comparison with an expected answer fail readably.
        return result ? result->body : std::string("no answer");
    }
    // Asks for a code, reads it from the service in place of the phone, and enters it. The answer
    // to the sending is dropped and the answer to the entry returned, so a test that sent a code
    // shortly before moves the clock 60 seconds on first.
    std::string bind(CaptureSession& s, const std::string& account, const std::string& number) {
        post("phone_sendmsg.jsp", account, s.roleId, "&phone_num=" + number);
        const auto code = server::phone_service::lastCode(local.world(), account);
        return post("phone_bd.jsp", account, s.roleId, "&phone_num=" + number + "&code=" + code);
    }
    proto::m_phone_info_toc info(CaptureSession& s) {
        server_testing::callHandler(handlers, local.world(), s, proto::m_phone_info_tos{});
        return s.last<proto::m_phone_info_toc>();
    }
    proto::m_phone_get_reward_toc claim(CaptureSession& s, int id) {
        proto::m_phone_get_reward_tos c;
        c.m_reward_id = id;
        server_testing::callHandler(handlers, local.world(), s, c);
        return s.last<proto::m_phone_get_reward_toc>();
    }

    // The first half of bind, for tests that check the answer to the sending itself.
    std::string sendCode(const std::string& account, CaptureSession& s, const std::string& number) {
        return post("phone_sendmsg.jsp", account, s.roleId, "&phone_num=" + number);
    }
    // The second half of bind, with a code of the test's choice, so that wrong and spent codes can
    // be entered too.
    std::string enter(const std::string& account, CaptureSession& s, const std::string& number,
                      const std::string& code) {
        return post("phone_bd.jsp", account, s.roleId, "&phone_num=" + number + "&code=" + code);
    }

    // Atomic because the web server reads the time on another thread than the one that moves it.
    // It is declared before the server and so destroyed after it, as the server's clock refers to
    // it.
    std::atomic<std::int64_t> now{1'772'874'300};
    server::LocalServer local{server::LocalServer::Options{}};
    std::unique_ptr<httplib::Client> web;
    server::HandlerSet handlers;
    CaptureSession ann{1}, bo{2};
    std::map<std::string, std::string> proofs;
};

TEST_F(PhoneServiceTest, AFormCountsOnlyForARoleThatPlaysUnderItsAccount) {
    // The form carries bo's own valid key, so the refusal comes from the role, which is not one of
    // bo's.
    EXPECT_NE(post("phone_yz.jsp", "bo", ann.roleId).find("\"false\",\"reason\""), std::string::npos);
    play(ann, false);
    EXPECT_NE(post("phone_yz.jsp", "ann", ann.roleId).find("reason"), std::string::npos);
    play(ann, true);
    // With the role back in play the answer has no reason: here false just means that no number is
    // bound yet.
    EXPECT_EQ(post("phone_yz.jsp", "ann", ann.roleId), R"({"succ":"false"})");
}

TEST_F(PhoneServiceTest, AFormWithoutTheProofOfItsRolesLinkRevealsAndBindsNothing) {
    ASSERT_EQ(bind(ann, "ann", "13800138000"), R"({"succ":"ok"})");
    // Three proofs that must fail alike: none, a made-up one, and a real key that belongs to
    // another account.
    for (const std::string& proof : {std::string(), std::string("guessed"), proofs["bo"]}) {
        EXPECT_EQ(post("phone_yz.jsp", "ann", ann.roleId, {}, proof).find("13800138000"), std::string::npos) << proof;
    }
    // The last argument is an explicit empty key, not the default one. No code may come of it,
    // which the empty lastCode shows.
    post("phone_sendmsg.jsp", "bo", bo.roleId, "&phone_num=13900139000", "");
    EXPECT_TRUE(server::phone_service::lastCode(local.world(), "bo").empty());
}

TEST_F(PhoneServiceTest, ACodeAllowsAFewTriesThenANewOneMustBeAskedFor) {
    post("phone_sendmsg.jsp", "ann", ann.roleId, "&phone_num=13800138000");
    const auto code = server::phone_service::lastCode(local.world(), "ann");
    // Picks a code that cannot be the sent one: 1000, or 1001 when the sent one happens to be
    // 1000.
    const std::string wrong = code == "1000" ? "1001" : "1000";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(post("phone_bd.jsp", "ann", ann.roleId, "&phone_num=13800138000&code=" + wrong).find("false"),
                  std::string::npos);
    }
    // The fourth entry brings the right code and still fails, because the three wrong ones used
    // the code up.
    EXPECT_NE(post("phone_bd.jsp", "ann", ann.roleId, "&phone_num=13800138000&code=" + code).find("false"),
              std::string::npos)
        << "the code is spent";
    now += 60;
    EXPECT_EQ(bind(ann, "ann", "13800138000"), R"({"succ":"ok"})");
}

TEST_F(PhoneServiceTest, ANumberIsBoundWithItsCodeOncePerNumber) {
    post("phone_sendmsg.jsp", "ann", ann.roleId, "&phone_num=13800138000");
    EXPECT_NE(post("phone_bd.jsp", "ann", ann.roleId, "&phone_num=13800138000&code=0000").find("false"),
              std::string::npos);
    now += 60;
    EXPECT_EQ(bind(ann, "ann", "13800138000"), R"({"succ":"ok"})");
    EXPECT_EQ(post("phone_yz.jsp", "ann", ann.roleId), R"({"succ":"ok","phone_num":"13800138000"})");
    now += 60;
    // Bo can be sent a code for ann's number; the refusal comes when the code is entered, as bind
    // returns that answer.
    EXPECT_NE(bind(bo, "bo", "13800138000").find("another account"), std::string::npos);
    // Ann's last code is a minute old by now, so it is the letters in the number that are refused
    // and not the pace.
    EXPECT_NE(post("phone_sendmsg.jsp", "ann", ann.roleId, "&phone_num=12ab").find("false"), std::string::npos);
}

TEST_F(PhoneServiceTest, CodesGoToAnAccountAndToANumberOneAMinuteAndAFewADay) {
    mirewood_test::TempFolder folder("mirewood-phone-codes");
    const auto outbox = folder / "outbox.txt";
    // The sent codes are written to this file, which lets the test count what really went out.
    server::phone_service::setSmsOutbox(outbox.string());
    const std::string tooSoon =
        R"({"succ":"false","reason":"A code was sent a moment ago; wait a minute for the next."})";
    const std::string noMore = R"({"succ":"false","reason":"No more codes can be sent today; try again tomorrow."})";
    const std::string target = "13700000000", other = "13600000000";
    EXPECT_EQ(sendCode("ann", ann, target), R"({"succ":"ok"})");
    // Neither this refusal nor the next uses up a place in the day's counts: ann and the number
    // still get their five codes each below.
    EXPECT_EQ(sendCode("ann", ann, other), tooSoon) << "to the account";
    EXPECT_EQ(sendCode("bo", bo, target), tooSoon) << "to the number";
    // Two accounts take turns at the number, a minute apart: five codes reach it in a day.
    for (int i = 1; i < 5; ++i) {
        now += 60;
        // Odd rounds are bo's and even ones ann's. With the first code the number has five after
        // round 4: three asked for by ann, two by bo.
        EXPECT_EQ(sendCode(i % 2 ? "bo" : "ann", i % 2 ? bo : ann, target), R"({"succ":"ok"})") << i;
    }
    now += 60;
    // Bo has had just two codes today, so it is the number's count that stops this one.
    EXPECT_EQ(sendCode("bo", bo, target), noMore) << "the number's day";
    EXPECT_EQ(sendCode("ann", ann, other), R"({"succ":"ok"})");
    now += 60;
    EXPECT_EQ(sendCode("ann", ann, other), R"({"succ":"ok"})");
    now += 60;
    // A number no code went to yet, so ann's own count stops it: three codes to the first number
    // and two to the other make five.
    EXPECT_EQ(sendCode("ann", ann, "13500000000"), noMore) << "the account's day";
    const auto sent = mirewood_test::readFile(outbox);
    const auto messagesTo = [&sent](const std::string& number) {
        std::size_t n = 0;
        // The tabs on both sides keep a number from matching inside a longer one. The search goes
        // on one character after each hit.
        for (auto at = sent.find("\t" + number + "\t"); at != std::string::npos;
             at = sent.find("\t" + number + "\t", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(messagesTo(target), 5u);
    EXPECT_EQ(messagesTo(other), 2u);
    now += 86400;
    EXPECT_EQ(sendCode("bo", bo, target), R"({"succ":"ok"})") << "a day on";
    // The outbox is set for the service and not for one world, so it is cleared before the folder
    // goes out of scope.
    server::phone_service::setSmsOutbox({});
}

TEST_F(PhoneServiceTest, WrongCodesCountOverTheDayWhateverCodesWereAskedFor) {
    const std::string number = "13700000000";
    const auto wrongFor = [](const std::string& code) { return code == "1000" ? "1001" : "1000"; };
    // Three wrong codes spend a code; the account's sixth of the day spends its tries for the day.
    std::vector<std::string> answers;
    for (int code = 0; code < 2; ++code) {
        ASSERT_EQ(sendCode("ann", ann, number), R"({"succ":"ok"})");
        const auto sent = server::phone_service::lastCode(local.world(), "ann");
        // Answers 0 to 2 belong to the first code and 3 to 5 to the second, so index 2 is the
        // entry that spends a code and index 5 the one that spends the day.
        for (int i = 0; i < 3; ++i) answers.push_back(enter("ann", ann, number, wrongFor(sent)));
        now += 60;
    }
    EXPECT_NE(answers[2].find("ask for a new one"), std::string::npos);
    EXPECT_NE(answers[5].find("try again tomorrow"), std::string::npos);
    // The day's wrong tries do not stop the sending: a fresh code still goes out, but even the
    // right entry of it is refused.
    ASSERT_EQ(sendCode("ann", ann, number), R"({"succ":"ok"})");
    const auto right = server::phone_service::lastCode(local.world(), "ann");
    EXPECT_EQ(enter("ann", ann, number, right),
              R"({"succ":"false","reason":"Too many wrong codes today; try again tomorrow."})");
    EXPECT_EQ(post("phone_yz.jsp", "ann", ann.roleId), R"({"succ":"false"})") << "nothing bound";
    now += 86400;
    EXPECT_EQ(bind(ann, "ann", number), R"({"succ":"ok"})");
}

TEST_F(PhoneServiceTest, AnInviterIsNamedOnceAndRewardsAreGrantedOnceWhenEarned) {
    // The two binds need no step of the clock between them, as they share neither account nor
    // number.
    ASSERT_EQ(bind(ann, "ann", "13800138000"), R"({"succ":"ok"})");
    ASSERT_EQ(bind(bo, "bo", "13900139000"), R"({"succ":"ok"})");
    // Bo names Ann before Ann invited him: refused; after the invitation: once.
    EXPECT_NE(
        post("phone_yaoqing.jsp", "bo", bo.roleId, "&phone_num=13900139000&ol_phone_num=13800138000").find("false"),
        std::string::npos);
    // The list holds one number followed by an escaped # sign (%23). This form records the
    // invitation that bo's next form depends on.
    EXPECT_EQ(post("phone_send_yaoqing.jsp", "ann", ann.roleId, "&phone_num=13800138000&phone_num_list=13900139000%23"),
              R"({"succ":"ok"})");
    EXPECT_EQ(post("phone_yaoqing.jsp", "bo", bo.roleId, "&phone_num=13900139000&ol_phone_num=13800138000"),
              R"({"succ":"ok"})");
    // The same form that has just succeeded is refused the second time, since bo's inviter is
    // already set.
    EXPECT_NE(
        post("phone_yaoqing.jsp", "bo", bo.roleId, "&phone_num=13900139000&ol_phone_num=13800138000").find("false"),
        std::string::npos);

    const auto annInfo = info(ann);
    ASSERT_EQ(annInfo.m_invited.size(), 1u);
    EXPECT_EQ(annInfo.m_invited[0].m_phone, "13900139000");
    EXPECT_EQ(info(bo).m_inviter.m_role_id, ann.roleId);

    EXPECT_TRUE(claim(ann, 201).m_succ);   // one friend joined
    EXPECT_FALSE(claim(ann, 201).m_succ);  // once
    EXPECT_FALSE(claim(ann, 202).m_succ);  // three needed
    EXPECT_TRUE(claim(bo, 301).m_succ);
    EXPECT_FALSE(claim(bo, 302).m_succ);  // level 30 needed
    EXPECT_FALSE(claim(bo, 999).m_succ);
    // Refused claims leave no trace: of ann's three tries, the one that was granted is listed.
    EXPECT_EQ(info(ann).m_claimed, std::vector<int>{201});
}

}  // namespace
