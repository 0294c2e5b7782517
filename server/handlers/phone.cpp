// The invitation service of the phone pages, on the web port under "/invite": whether the account has a bound
// number, a code sent by SMS, the binding with that code, the numbers a role invited by SMS, and the number of the
// friend who invited it. A form counts only for a role that plays on the game server now under the account the form
// names, and carries the proof of that role's game link (web_proof.h). A code allows a few tries; then it is spent
// and a new one must be asked for. Codes go to an account and to a number one a minute and a few a day, and the
// wrong codes an account enters are counted over the day, whatever codes it asked for: an SMS is a message to
// somebody's phone, and a code is guessed only a few times. The game server reports the progress and grants the
// rewards.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#include "data/social_tables.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_tos.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_tos.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "server/core/game_server.h"
#include "server/core/local_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/web_features.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/handlers/phone_store.h"
#include "server/handlers/web_proof.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace phone_service {

namespace {

// Compared with the time of sending in bindPhone. The SMS text in sendCodeSms says "ten minutes"
// in words, so the two must change together.
constexpr std::int64_t kCodeSeconds = 600;
/// Wrong codes a code allows; the last one spends it.
constexpr int kCodeTries = 3;
// A sliding span of 24 hours counted back from now, not a calendar day: it bounds both the codes
// sent and the wrong codes entered.
constexpr std::int64_t kDay = 86400;
/// The least time between two codes to an account or to a number, and the most codes to either within a day.
constexpr std::int64_t kCodeGapSeconds = 60;
// Counted once by account and once by number; reaching it on either side refuses the next code.
constexpr std::int64_t kCodesPerDay = 5;
/// The wrong codes an account may enter within a day, over all of its codes.
constexpr std::int64_t kMissesPerDay = 6;
// Applied by invite to the distinct, well-formed numbers of one form.
constexpr std::size_t kMostInvited = 5;
// These two type ids mark reward entries that are money: claim adds their amount to the purse, and
// they take no bag cells. Any other id is granted as an item.
constexpr int kGoodsSilver = 91000001;
constexpr int kGoodsGoldBind = 91000002;
// The texts below go to the web pages through refused and, for some, to the game client through
// claim and info. The web reply puts them into JSON unescaped, so none may hold a quote or a
// backslash.
constexpr const char* kNotPlaying = "Log in to the game first.";
constexpr const char* kBadNumber = "Enter an 11-digit phone number.";
constexpr const char* kBadCode = "The code is wrong or has expired.";
constexpr const char* kCodeSpent = "The code was entered wrong too often; ask for a new one.";
constexpr const char* kTooSoon = "A code was sent a moment ago; wait a minute for the next.";
constexpr const char* kNoMoreCodes = "No more codes can be sent today; try again tomorrow.";
constexpr const char* kNoMoreTries = "Too many wrong codes today; try again tomorrow.";
constexpr const char* kTaken = "That number is bound to another account.";
constexpr const char* kNotBound = "Bind your phone first.";
constexpr const char* kNoInviter = "No player has invited that number.";
constexpr const char* kHasInviter = "You have named your inviter already.";
constexpr const char* kUnknownReward = "There is no such reward.";
constexpr const char* kNotEarned = "That reward is not earned yet.";
constexpr const char* kClaimed = "That reward was taken already.";
constexpr const char* kBagFull = "Your bag is full.";

// The steps build on each other: the second alters a table the first creates. The keys carry rules
// the handlers lean on: an account has one number and a number one account, an account has one
// open code, and a role has one inviter and takes a reward once. Because phone_codes keeps just
// the latest code, the daily limits need the separate rows of phone_sends and phone_misses.
const store::FeatureSchema phoneTables(
    "phone", {
                 // 1: bound numbers, codes sent, invitations by SMS, inviters and claimed rewards
                 "CREATE TABLE phone_binds(account TEXT PRIMARY KEY, phone TEXT NOT NULL UNIQUE);"
                 "CREATE TABLE phone_codes(account TEXT PRIMARY KEY, phone TEXT NOT NULL, code TEXT NOT NULL,"
                 "                         sent INTEGER NOT NULL);"
                 "CREATE TABLE phone_invites(role_id INTEGER NOT NULL, phone TEXT NOT NULL,"
                 "                           PRIMARY KEY(role_id, phone));"
                 "CREATE TABLE phone_inviters(role_id INTEGER PRIMARY KEY, inviter INTEGER NOT NULL);"
                 "CREATE TABLE phone_claims(role_id INTEGER NOT NULL, reward_id INTEGER NOT NULL,"
                 "                          PRIMARY KEY(role_id, reward_id))",
                 // 2: the wrong codes entered against a code sent
                 "ALTER TABLE phone_codes ADD COLUMN tries INTEGER NOT NULL DEFAULT 0",
                 // 3: the codes sent and the wrong codes entered within the last day, which bound the next ones
                 "CREATE TABLE phone_sends(account TEXT NOT NULL, phone TEXT NOT NULL, sent INTEGER NOT NULL);"
                 "CREATE INDEX phone_sends_by_account ON phone_sends(account, sent);"
                 "CREATE INDEX phone_sends_by_phone ON phone_sends(phone, sent);"
                 "CREATE TABLE phone_misses(account TEXT NOT NULL, tried INTEGER NOT NULL);"
                 "CREATE INDEX phone_misses_by_account ON phone_misses(account, tried)",
             });

// Guards g_outbox, which setSmsOutbox writes and outboxPath reads.
std::mutex g_outboxMutex;
// Null until a path is set, and again after an empty one is set; sendCodeSms then writes nothing.
std::optional<std::string> g_outbox;

// A field the form lacks reads as an empty string, the same as one sent empty. The callers need no
// separate case: an empty number fails validNumber and equals no stored number.
std::string param(const WebRequest& r, const char* name) {
    const auto it = r.params.find(name);
    return it == r.params.end() ? std::string{} : it->second;
}

// Builds a flat object of one or two text fields, with succ always first. With an empty key the
// second field is left out, so json("ok") gives {"succ":"ok"}.
WebReply json(const std::string& succ, const std::string& key = {}, const std::string& value = {}) {
    // The values are digits or the server's own texts: nothing to escape.
    std::string body = "{\"succ\":\"" + succ + "\"";
    if (!key.empty()) body += ",\"" + key + "\":\"" + value + "\"";
    return WebReply{200, "application/json", body + "}"};
}

// A refusal is still an HTTP 200: the page tells it from success by succ being "false" and shows
// the reason.
WebReply refused(const char* reason) {
    return json("false", "reason", reason);
}

// Takes exactly eleven ASCII digits, with no spaces, plus sign or dashes. Since sendCode lets no
// other number into phone_codes, and bindPhone binds what is stored there, a bound number can be
// put into JSON as it is.
bool validNumber(const std::string& number) {
    return number.size() == 11 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Null when the account has no number bound. The web handlers and the game handlers both ask here,
// so a binding made on the page counts in the game at the next request.
std::optional<std::string> boundPhone(store::Database& db, const std::string& account) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT phone FROM phone_binds WHERE account = ?");
    read.bind(1, account);
    auto phone = read.oneText();
    tx.commit();
    return phone;
}

// The reverse of boundPhone; the UNIQUE phone column means there is one owner at most. Null when
// nobody has bound the number.
std::optional<std::string> accountOfPhone(store::Database& db, const std::string& phone) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT account FROM phone_binds WHERE phone = ?");
    read.bind(1, phone);
    auto account = read.oneText();
    tx.commit();
    return account;
}

// Returns a copy taken under the lock, so that the file is opened and written without holding it.
std::string outboxPath() {
    std::lock_guard lock(g_outboxMutex);
    return g_outbox.value_or(std::string());
}

// Appends one line of four tab-separated fields: the world's time, "sms-in", the number and the
// text. It runs after sendCode has committed, so the code in the database does not depend on this
// file; with no outbox set it returns at once.
void sendCodeSms(LocalServer& local, const std::string& phone, const std::string& code) {
    const std::string path = outboxPath();
    if (path.empty()) return;
    const std::string line = std::to_string(local.world().now()) + "\tsms-in\t" + phone + "\tYour Mirewood code is " +
                             code + ". It is good for ten minutes.\n";
    // The code is the player's own: the outbox is readable by its user alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    // The whole line goes out in one write, and O_APPEND places it at the end of the file as it is
    // at that moment.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

// Gives four digits with no leading zero: a remainder of 0 becomes 1000 and one of 8999 becomes
// 9999. The generator is shared and changes with each draw, hence the lock.
std::string freshCode() {
    static std::mutex m;
    static std::mt19937 draw{std::random_device{}()};
    std::lock_guard lock(m);
    return std::to_string(1000 + static_cast<int>(draw() % 9000));
}

// An account without a number gets "false" with no reason, which sets it apart from a refusal,
// where a reason is given.
WebReply reportBoundPhone(LocalServer& local, const WebRequest& r) {
    const auto role = provenRole(local, r);
    if (!role) return refused(kNotPlaying);
    const auto phone = boundPhone(local.world().database(), role->account);
    return phone ? json("ok", "phone_num", *phone) : json("false");
}

/// Why no code may go to the account or to the number now; null when one may.
const char* codeRefusal(store::Transaction& tx, const std::string& account, const std::string& phone,
                        std::int64_t now) {
    // The rows of a day ago bound nothing any more.
    tx.prepare("DELETE FROM phone_sends WHERE sent <= ?").bind(1, now - kDay).run();
    // Each statement passed in takes the account or number first and the earliest time second.
    const auto sentSince = [&](const char* sql, const std::string& value, std::int64_t since) {
        return tx.prepare(sql).bind(1, value).bind(2, since).oneInteger().value_or(0);
    };
    // The comparison is strict. With a code sent at 1000, a request at 1059 looks for rows after
    // 999 and is refused; at 1060 it looks for rows after 1000, finds none and passes the gap.
    const char* const toAccount = "SELECT COUNT(*) FROM phone_sends WHERE account = ? AND sent > ?";
    const char* const toPhone = "SELECT COUNT(*) FROM phone_sends WHERE phone = ? AND sent > ?";
    if (sentSince(toAccount, account, now - kCodeGapSeconds) > 0 ||
        sentSince(toPhone, phone, now - kCodeGapSeconds) > 0)
        return kTooSoon;
    // The gap is tested first, so a form sent within a minute of the last code is told to wait
    // even if the day's codes are used up. Five rows on either side are enough to refuse the sixth
    // code.
    if (sentSince(toAccount, account, now - kDay) >= kCodesPerDay ||
        sentSince(toPhone, phone, now - kDay) >= kCodesPerDay)
        return kNoMoreCodes;
    // Nothing is recorded here: the caller adds the phone_sends row in the same transaction once
    // it has a code.
    return nullptr;
}

/// The wrong codes the account entered within the last day.
std::int64_t missesOf(store::Transaction& tx, const std::string& account, std::int64_t now) {
    // With the old rows gone, the count below needs no time condition. The two statements belong
    // together: without the deletion, old mistakes would count for good.
    tx.prepare("DELETE FROM phone_misses WHERE tried <= ?").bind(1, now - kDay).run();
    return tx.prepare("SELECT COUNT(*) FROM phone_misses WHERE account = ?").bind(1, account).oneInteger().value_or(0);
}

// Proves the role, checks the number's form, then applies the limits; only a form that passes all
// three draws a code. Whether another account holds the number is not asked here but in bindPhone,
// once the code has been entered.
WebReply sendCode(LocalServer& local, const WebRequest& r) {
    const auto role = provenRole(local, r);
    if (!role) return refused(kNotPlaying);
    const std::string phone = param(r, "phone_num");
    if (!validNumber(phone)) return refused(kBadNumber);
    const std::int64_t now = local.world().now();
    // One transaction spans the limit check and both inserts, so the send is logged together with
    // the code it belongs to.
    store::Transaction tx(local.world().database());
    if (const char* refusal = codeRefusal(tx, role->account, phone, now)) {
        // Keeps the removal of the old rows that codeRefusal made.
        tx.commit();
        return refused(refusal);
    }
    const std::string code = freshCode();
    // The log that codeRefusal counts. It needs a row for each code, since the upsert below
    // overwrites the account's previous one.
    tx.prepare("INSERT INTO phone_sends(account, phone, sent) VALUES(?, ?, ?)")
        .bind(1, role->account)
        .bind(2, phone)
        .bind(3, now)
        .run();
    // A new code replaces the old one, which stops working at once, even if it had time left. The
    // tries start again at 0; that is why wrong codes are also counted per account in
    // phone_misses, which a new code does not reset.
    tx.prepare(
          "INSERT INTO phone_codes(account, phone, code, sent, tries) VALUES(?, ?, ?, ?, 0)"
          " ON CONFLICT(account) DO UPDATE SET phone = excluded.phone, code = excluded.code, sent = excluded.sent,"
          " tries = 0")
        .bind(1, role->account)
        .bind(2, phone)
        .bind(3, code)
        .bind(4, now)
        .run();
    tx.commit();
    // Sent after the commit, so a code that reaches the phone is one bindPhone can already find.
    sendCodeSms(local, phone, code);
    return json("ok");
}

// Checks in this order: the day's wrong codes, an open code, its age, then number and code
// together, and last whether another account owns the number. Only a mismatch of number or code
// counts as a wrong try; a missing or expired code does not.
WebReply bindPhone(LocalServer& local, const WebRequest& r) {
    const auto role = provenRole(local, r);
    if (!role) return refused(kNotPlaying);
    // Its form is not checked here, because it must equal the number stored with the code, which
    // sendCode has validated.
    const std::string phone = param(r, "phone_num");
    auto& db = local.world().database();
    const std::int64_t now = local.world().now();
    store::Transaction tx(db);
    const std::int64_t misses = missesOf(tx, role->account, now);
    // Once the day's limit is reached even the right code is refused, before the stored code is
    // looked at.
    if (misses >= kMissesPerDay) {
        tx.commit();
        return refused(kNoMoreTries);
    }
    std::string sentTo, code;
    std::int64_t sent = 0, tries = 0;
    {
        // The inner block ends the read before the statements below change the same table.
        auto read = tx.prepare("SELECT phone, code, sent, tries FROM phone_codes WHERE account = ?");
        read.bind(1, role->account);
        if (!read.step()) return refused(kBadCode);
        sentTo = read.text(0);
        code = read.text(1);
        sent = read.integer(2);
        tries = read.integer(3);
    }
    // A code sent at 1000 is still good at 1600 and refused from 1601 on.
    if (sent + kCodeSeconds < now) return refused(kBadCode);
    // The right code with a different number is a wrong try too: the code proves only the phone it
    // was sent to.
    if (sentTo != phone || !sameSecret(code, param(r, "code"))) {
        // A wrong code counts against the code sent and against the account's day; the last try of either spends
        // the code.
        tx.prepare("INSERT INTO phone_misses(account, tried) VALUES(?, ?)").bind(1, role->account).bind(2, now).run();
        // misses was counted before the insert above, so this try is added by hand: with 5 earlier
        // ones, this is the sixth and ends the day.
        const bool dayOver = misses + 1 >= kMissesPerDay;
        // tries also holds the count before this entry. The first two wrong codes raise it to 1
        // and then 2; at the third, 2 + 1 reaches the limit and the row is deleted.
        const bool spent = tries + 1 >= kCodeTries || dayOver;
        if (spent) {
            tx.prepare("DELETE FROM phone_codes WHERE account = ?").bind(1, role->account).run();
        } else {
            tx.prepare("UPDATE phone_codes SET tries = tries + 1 WHERE account = ?").bind(1, role->account).run();
        }
        // The form is refused, but the wrong try must be kept, or it would not count.
        tx.commit();
        // When one entry ends both the code and the day, the day's text is given, as asking for a
        // new code would not help.
        return refused(dayOver ? kNoMoreTries : spent ? kCodeSpent : kBadCode);
    }
    const auto owner = accountOfPhone(db, phone);
    // This test has to come before the write below: phone is UNIQUE, so INSERT OR REPLACE would
    // delete the other account's row and take the number over. The account's own number may be
    // bound again.
    if (owner && *owner != role->account) return refused(kTaken);
    // Replaces the account's earlier number, if it had one, which leaves that number free for
    // others.
    tx.prepare("INSERT OR REPLACE INTO phone_binds(account, phone) VALUES(?, ?)")
        .bind(1, role->account)
        .bind(2, phone)
        .run();
    // A code binds once; it goes in the same transaction that stores the binding.
    tx.prepare("DELETE FROM phone_codes WHERE account = ?").bind(1, role->account).run();
    tx.commit();
    return json("ok");
}

// Records which numbers the role invited; it sends no message itself. acceptInvitation later looks
// for these rows under the friend's own bound number.
WebReply invite(LocalServer& local, const WebRequest& r) {
    const auto role = provenRole(local, r);
    if (!role) return refused(kNotPlaying);
    if (!boundPhone(local.world().database(), role->account)) return refused(kNotBound);
    std::set<std::string> numbers;
    std::stringstream list(param(r, "phone_num_list"));
    // Splits the field at '#'. Empty or malformed pieces are dropped without a word, and the set
    // removes repeats.
    for (std::string number; std::getline(list, number, '#');) {
        if (validNumber(number)) numbers.insert(number);
    }
    // Tested before anything is written, so a list that is too long stores none of its numbers.
    if (numbers.size() > kMostInvited) return refused(kBadNumber);
    store::Transaction tx(local.world().database());
    for (const auto& number : numbers) {
        // Inviting the same number again is no error: the pair of role and number is the key, and
        // the existing row stays.
        tx.prepare("INSERT OR IGNORE INTO phone_invites(role_id, phone) VALUES(?, ?)")
            .bind(1, role->id)
            .bind(2, number)
            .run();
    }
    tx.commit();
    return json("ok");
}

// The form names the inviter by phone number. It counts only if the account behind that number has
// a role that invited this account's own bound number, so both sides must have bound their phones.
WebReply acceptInvitation(LocalServer& local, const WebRequest& r) {
    const auto role = provenRole(local, r);
    if (!role) return refused(kNotPlaying);
    auto& db = local.world().database();
    const auto own = boundPhone(db, role->account);
    if (!own) return refused(kNotBound);
    const auto inviterAccount = accountOfPhone(db, param(r, "ol_phone_num"));
    // Naming one's own number is answered like an unknown one.
    if (!inviterAccount || *inviterAccount == role->account) return refused(kNoInviter);
    store::Transaction tx(db);
    // The inviter is the role of that account that invited the own number.
    auto find = tx.prepare("SELECT phone_invites.role_id FROM phone_invites WHERE phone = ? ORDER BY role_id");
    find.bind(1, *own);
    // 0 stands for no inviter found.
    int inviter = 0;
    // The number may have been invited by roles of several accounts; those of other accounts are
    // passed over, as are roles the world does not know. The rows come in order of role id, so if
    // roles 40 and 12 of the named account both invited it, 12 becomes the inviter.
    while (find.step()) {
        const auto candidate = local.world().role(static_cast<int>(find.integer(0)));
        if (candidate && candidate->account == *inviterAccount) {
            inviter = candidate->id;
            break;
        }
    }
    if (inviter == 0) return refused(kNoInviter);
    // An inviter is named once for each role and cannot be changed. The row is looked up first
    // because the plain INSERT below would break the primary key.
    auto held = tx.prepare("SELECT inviter FROM phone_inviters WHERE role_id = ?");
    held.bind(1, role->id);
    if (held.step()) return refused(kHasInviter);
    tx.prepare("INSERT INTO phone_inviters(role_id, inviter) VALUES(?, ?)").bind(1, role->id).bind(2, inviter).run();
    tx.commit();
    return json("ok");
}

// The routes hold local by reference, so it must outlive them.
void install(LocalServer& local) {
    auto& web = local.web();
    web.route("/invite/phone_yz.jsp", [&local](const WebRequest& r) { return reportBoundPhone(local, r); });
    web.route("/invite/phone_sendmsg.jsp", [&local](const WebRequest& r) { return sendCode(local, r); });
    web.route("/invite/phone_bd.jsp", [&local](const WebRequest& r) { return bindPhone(local, r); });
    web.route("/invite/phone_send_yaoqing.jsp", [&local](const WebRequest& r) { return invite(local, r); });
    web.route("/invite/phone_yaoqing.jsp", [&local](const WebRequest& r) { return acceptInvitation(local, r); });
}

// Constructed at program start to register the routes; nothing refers to it by name.
const WebFeatures registeredWeb(install);

// --- The game server's side ---------------------------------------------------------------------------------

struct Reward {
    // The player level to reach for Bind and Receive, but the number of invited roles for Invite.
    int needed = 0;
    std::vector<data::XRewardEntry> rewards;
    // The table the reward came from, which decides the condition claim tests.
    enum class Kind { Bind, Invite, Receive } kind = Kind::Bind;
};

// Reads the three reward tables when constructed; tables() holds the one instance.
struct RewardTables {
    data::XFriendPushBindXml bind;
    data::XFriendPushInviteXml invite;
    data::XFriendPushReceiveXml receive;
    RewardTables() {
        bind.loadXml();
        invite.loadXml();
        receive.loadXml();
    }
};

// Loaded on the first call and kept until the program ends; the language makes sure that calls
// arriving together construct it once.
const RewardTables& tables() {
    static const RewardTables loaded;
    return loaded;
}

// The client sends a bare id, so the three tables are searched in turn and the first match wins.
// phone_claims stores that id without its kind as well, so an id must be unique across all three
// tables.
std::optional<Reward> rewardOf(int id) {
    const auto& t = tables();
    if (const auto* r = t.bind.getBindDatabyId(id)) return Reward{r->level, r->reward, Reward::Kind::Bind};
    if (const auto* r = t.invite.getInviteDatabyId(id)) return Reward{r->pross, r->reward, Reward::Kind::Invite};
    if (const auto* r = t.receive.getReceiveDatabyId(id)) return Reward{r->level, r->reward, Reward::Kind::Receive};
    return std::nullopt;
}

// The roles that named this one as their inviter, not the numbers it invited: an invitation nobody
// accepted does not count.
std::vector<int> invitedRoles(store::Database& db, int roleId) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT role_id FROM phone_inviters WHERE inviter = ? ORDER BY role_id");
    read.bind(1, roleId);
    std::vector<int> roles;
    while (read.step()) roles.push_back(static_cast<int>(read.integer(0)));
    tx.commit();
    return roles;
}

// Returns 0 when the role has named nobody, which both callers test for.
int inviterOf(store::Database& db, int roleId) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT inviter FROM phone_inviters WHERE role_id = ?");
    read.bind(1, roleId);
    const auto inviter = read.oneInteger();
    tx.commit();
    return inviter ? static_cast<int>(*inviter) : 0;
}

std::vector<int> claimedOf(store::Database& db, int roleId) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT reward_id FROM phone_claims WHERE role_id = ? ORDER BY reward_id");
    read.bind(1, roleId);
    std::vector<int> ids;
    while (read.step()) ids.push_back(static_cast<int>(read.integer(0)));
    tx.commit();
    return ids;
}

void info(Request& r) {
    proto::m_phone_info_toc reply;
    const auto role = r.world.role(r.session.roleId);
    if (!role) {
        reply.m_succ = false;
        reply.m_reason = kNotPlaying;
        reply.m_phone = "-";
        return r.session.push(reply);
    }
    auto& db = r.db();
    // The client drops a reply without a number; an account with none bound is told "-".
    reply.m_phone = boundPhone(db, role->account).value_or("-");
    // If the world no longer knows the inviter, its id is still sent, without a name.
    if (const int inviter = inviterOf(db, role->id); inviter != 0) {
        reply.m_inviter.m_role_id = inviter;
        if (const auto who = r.world.role(inviter)) reply.m_inviter.m_role_name = who->name;
    }
    const auto invited = invitedRoles(db, role->id);
    // A role the world does not know is left out of the list of friends, yet it stays in the count
    // below.
    for (const int id : invited) {
        const auto joined = r.world.role(id);
        if (!joined) continue;
        proto::p_friend_info friendInfo;
        friendInfo.m_role_id = id;
        friendInfo.m_role_name = joined->name;
        friendInfo.m_phone = boundPhone(db, joined->account).value_or("");
        reply.m_invited.push_back(friendInfo);
    }
    // Each invite reward gets an entry with the same number. It is the count claim compares with
    // the reward's need, so the progress shown and the decision agree.
    for (const auto& [id, row] : tables().invite.all()) {
        proto::p_task_info progress;
        progress.m_id = id;
        progress.m_num = static_cast<int>(invited.size());
        reply.m_invite_progress.push_back(progress);
    }
    reply.m_claimed = claimedOf(db, role->id);
    r.session.push(reply);
}

// Tests the role, the reward id, an earlier claim and the condition in turn, then puts the goods
// into the role, records the claim and tells the client. Each refusal is a reply of its own and
// ends the request.
void claim(Request& r) {
    const int id = requestAs<proto::m_phone_get_reward_tos>(r).m_reward_id;
    const auto refuse = [&r](const char* reason) {
        proto::m_phone_get_reward_toc refusal;
        refusal.m_succ = false;
        refusal.m_reason = reason;
        r.session.push(refusal);
    };
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse(kNotPlaying);
    const auto reward = rewardOf(id);
    if (!reward) return refuse(kUnknownReward);
    auto& db = r.db();
    const auto claimed = claimedOf(db, role->id);
    if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) return refuse(kClaimed);
    // A role with no saved level counts as level 1.
    const int level = static_cast<int>(role->number("level", 1));
    bool earned = false;
    switch (reward->kind) {
        case Reward::Kind::Bind:
            earned = boundPhone(db, role->account).has_value() && level >= reward->needed;
            break;
        case Reward::Kind::Invite:
            earned = static_cast<int>(invitedRoles(db, role->id).size()) >= reward->needed;
            break;
        case Reward::Kind::Receive:
            // Receive is the invited friend's side: it needs a named inviter as well as the level.
            earned = inviterOf(db, role->id) != 0 && level >= reward->needed;
            break;
    }
    if (!earned) return refuse(kNotEarned);
    // Set inside the update below, which cannot send the refusal itself; it is read once the
    // update has returned.
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    // The room check and the grant happen in one update of the role, on the bag as it is then.
    // before and after are copied out for pushPurse.
    r.world.updateRole(role->id, [&](Role& held) {
        auto s = ItemStore::load(held);
        before = s;
        int cells = 0;
        // The cells of all item entries are added up first, so a reward is given whole or not at
        // all.
        for (const auto& entry : reward->rewards) {
            if (entry.type_id != kGoodsSilver && entry.type_id != kGoodsGoldBind) {
                cells += s.cellsFor(entry.type_id, entry.amount);
            }
        }
        // Returning before s.save leaves the role as it was, since s is a working copy.
        if (!s.hasRoom(cells)) {
            refusal = kBagFull;
            return;
        }
        for (const auto& entry : reward->rewards) {
            if (entry.type_id == kGoodsSilver) {
                s.silver += entry.amount;
            } else if (entry.type_id == kGoodsGoldBind) {
                s.goldBind += entry.amount;
            } else {
                // Gathers what each grant changed into one record, which pushPurse sends after the
                // claim is stored.
                commerce_money::noteGranted(change, s.grant(entry.type_id, entry.amount), before);
            }
        }
        s.save(held);
        after = s;
    });
    // A full bag leaves before the claim is recorded, so the reward can be asked for again once
    // there is room.
    if (refusal != nullptr) return refuse(refusal);
    {
        store::Transaction tx(db);
        tx.prepare("INSERT INTO phone_claims(role_id, reward_id) VALUES(?, ?)").bind(1, role->id).bind(2, id).run();
        tx.commit();
    }
    // The purse and bag changes go out ahead of the reply to the request.
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_phone_get_reward_toc reply;
    r.session.push(reply);
}

void installGame(HandlerSet& set) {
    set.on(proto::m_phone_info_tos::kName, info);
    set.on(proto::m_phone_get_reward_tos::kName, claim);
}

const FeatureHandlers registeredGame(installGame);

}  // namespace

void setSmsOutbox(const std::string& path) {
    std::lock_guard lock(g_outboxMutex);
    // An empty path clears the setting, so later codes write no SMS.
    if (path.empty()) {
        g_outbox.reset();
    } else {
        g_outbox = path;
    }
}

// Neither age nor tries are looked at, so an expired code is still returned. After a binding, or
// once wrong entries have spent the code, its row is gone and the result is empty.
std::string lastCode(World& world, const std::string& account) {
    store::Transaction tx(world.database());
    auto read = tx.prepare("SELECT code FROM phone_codes WHERE account = ?");
    read.bind(1, account);
    auto code = read.oneText();
    tx.commit();
    return code.value_or("");
}

}  // namespace phone_service
}  // namespace server
