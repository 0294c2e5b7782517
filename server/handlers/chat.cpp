// Chat on the server: channel lines (world, family, team, country) delivered to every online role the channel
// reaches with the speaker's record and the server's time, the world channel's pause, map speech and faces shown
// to the map, private lines to both parties, loudspeaker messages to everyone, and the goods a player links into a
// line, kept so that the line's readers can fetch them. A role speaks a bounded number of lines in a while, on the
// channels, in private and over its head together. A line
// lives in memory only; shown goods are kept in the feature's table, the newest of each owner only.

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "features/items/item_types.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_tos.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/items/m_goods_show_goods_tos.h"
#include "protocol/messages/login_system/m_broadcast_laba_toc.h"
#include "protocol/messages/login_system/m_broadcast_laba_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/role/m_role2_datou_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/chat_delivery.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/friends_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/player_text.h"
#include "server/handlers/voice_clips.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr std::size_t kLineBytes = 1024;
constexpr std::size_t kPrivateBytes = 1024;
constexpr std::size_t kLoudspeakerBytes = 300;
constexpr std::size_t kMostLinkedGoods = 8;
/// The shown goods kept per owner: older ones are no longer served.
constexpr int kKeptLinkedGoods = 64;
/// Channel, private and map lines a role may speak within kLineWindowMs.
constexpr std::size_t kLinesPerWindow = 10;
constexpr std::int64_t kLineWindowMs = 10'000;
constexpr std::string_view kGoodsLink = "event:viewitem,";
constexpr int kDatouFace = 1;
constexpr int kDatouSpeech = 2;
/// The client measures the world pause on its own clock; the server allows a second of difference.
constexpr std::int64_t kPauseLeewayMs = 1000;

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kBadText = "That line cannot be sent.";
constexpr const char* kBadChannel = "There is no such channel.";
constexpr const char* kWorldPause = "The world channel is resting; wait a moment.";
constexpr const char* kNoFamily = "You are not in that family.";
constexpr const char* kNoTeam = "You are not in that team.";
constexpr const char* kNoCountry = "You are not of that country.";
constexpr const char* kNoPeer = "There is no role of that name.";
constexpr const char* kPeerAway = "That player is not online.";
constexpr const char* kBlocked = "That player does not take your messages.";
constexpr const char* kOwnName = "You cannot talk to yourself.";
constexpr const char* kNotHeld = "That item is not in your bag.";
constexpr const char* kGoodsGone = "That item is no longer shown.";
constexpr const char* kNoLoudspeaker = "You have no loudspeaker.";
constexpr const char* kTooFast = "You are speaking too fast; wait a moment.";

const store::FeatureSchema chatTables(
    "chat", {
                // 1: the goods linked into chat lines, as the owner had them when it linked them
                "CREATE TABLE chat_linked_goods(link_id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL,"
                "                               goods BLOB NOT NULL, time INTEGER NOT NULL)",
                // 2: the roles that received a line linking shown goods, who alone beside the owner may fetch them
                "CREATE TABLE chat_goods_readers(link_id INTEGER NOT NULL, role_id INTEGER NOT NULL,"
                "                                PRIMARY KEY(link_id, role_id));"
                "CREATE INDEX chat_linked_goods_by_owner ON chat_linked_goods(owner_id, link_id)",
            });

/// When each role last spoke on the world channel, in milliseconds of the server's clock.
struct WorldPause {
    std::mutex mutex;
    std::map<int, std::int64_t> lastSend;
};

WorldPause& pauses(World& world) {
    return world.live<WorldPause>("chat.world_pause", [] { return std::make_unique<WorldPause>(); });
}

/// The times of each role's recent lines that were sent, in milliseconds of the server's clock.
struct LineRate {
    std::mutex mutex;
    std::map<int, std::deque<std::int64_t>> spoken;
};

LineRate& lineRate(World& world) {
    return world.live<LineRate>("chat.line_rate", [] { return std::make_unique<LineRate>(); });
}

/// Whether the role may speak one more line: false when it spoke kLinesPerWindow lines within the window. Only the
/// lines sent count (see spoke), not those refused for their channel, their peer or the world channel's pause.
bool maySpeak(Request& r) {
    auto& rate = lineRate(r.world);
    const std::int64_t now = r.world.now() * 1000;
    std::lock_guard lock(rate.mutex);
    const auto it = rate.spoken.find(r.session.roleId);
    if (it == rate.spoken.end()) return true;
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= kLineWindowMs) times.pop_front();
    const bool may = times.size() < kLinesPerWindow;
    if (times.empty()) rate.spoken.erase(it);
    return may;
}

/// Counts a line of the role that was sent.
void spoke(Request& r) {
    auto& rate = lineRate(r.world);
    std::lock_guard lock(rate.mutex);
    rate.spoken[r.session.roleId].push_back(r.world.now() * 1000);
}

/// The link ids of goods links in a line's text.
std::vector<std::int64_t> goodsLinksIn(const std::string& text) {
    std::vector<std::int64_t> links;
    for (auto at = text.find(kGoodsLink); at != std::string::npos; at = text.find(kGoodsLink, at + 1)) {
        std::int64_t id = 0;
        std::size_t i = at + kGoodsLink.size();
        const std::size_t begin = i;
        while (i < text.size() && i - begin < 9 && text[i] >= '0' && text[i] <= '9') id = id * 10 + (text[i++] - '0');
        if (i > begin) links.push_back(id);
    }
    return links;
}

/// The line reached its hearers: they may now fetch the speaker's goods and voice clips that it carries.
void shareLine(Request& r, const std::string& content, int speaker, const std::vector<int>& hearers) {
    for (const auto& clip : voice_clips::clipsIn(content)) voice_clips::letHear(r.db(), clip, speaker, hearers);
    const auto links = goodsLinksIn(content);
    if (links.empty()) return;
    store::Transaction tx(r.db());
    for (const auto link : links) {
        const bool own = tx.prepare("SELECT 1 FROM chat_linked_goods WHERE link_id = ? AND owner_id = ?")
                             .bind(1, link)
                             .bind(2, speaker)
                             .oneInteger()
                             .has_value();
        if (!own) continue;
        for (const int id : hearers) {
            tx.prepare("INSERT OR IGNORE INTO chat_goods_readers(link_id, role_id) VALUES(?, ?)")
                .bind(1, link)
                .bind(2, id)
                .run();
        }
    }
    tx.commit();
}

/// "prefix" followed by a decimal id above 0; 0 otherwise.
int signedId(const std::string& sign, std::string_view prefix) {
    if (sign.size() <= prefix.size() || sign.compare(0, prefix.size(), prefix) != 0) return 0;
    const auto digits = std::string_view(sign).substr(prefix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(std::string(digits));
}

int countryOf(World& world, int roleId) {
    const auto role = world.role(roleId);
    return role ? static_cast<int>(role->number("country", 0)) : 0;
}

/// The world channel's pause, taken when it has passed; false while it runs.
bool takeWorldPause(Request& r) {
    const std::int64_t pause = ItemTables::get().config.chat.worldcd;
    const std::int64_t now = r.world.now() * 1000;
    auto& p = pauses(r.world);
    std::lock_guard lock(p.mutex);
    const auto it = p.lastSend.find(r.session.roleId);
    if (it != p.lastSend.end() && now - it->second < pause - kPauseLeewayMs) return false;
    p.lastSend[r.session.roleId] = now;
    return true;
}

void channelLine(Request& r) {
    const auto message = requestAs<proto::m_chat_in_channel_tos>(r);
    using Toc = proto::m_chat_in_channel_toc;
    const int speaker = r.session.roleId;
    if (!r.world.role(speaker)) return refuse<Toc>(r, kNoRole);
    if (message.m_content.empty() || !acceptablePlayerText(message.m_content, kLineBytes))
        return refuse<Toc>(r, kBadText);
    if (!maySpeak(r)) return refuse<Toc>(r, kTooFast);

    const std::string& sign = message.m_channel;
    // Who hears it: every online role, or those of the speaker's own family, team or country.
    std::function<bool(int)> hears;
    if (sign == "channel_world") {
        if (!takeWorldPause(r)) return refuse<Toc>(r, kWorldPause);
        hears = [](int) { return true; };
    } else if (const int family = signedId(sign, "channel_family_")) {
        if (chat_delivery::familyOf(r.world, speaker) != family) return refuse<Toc>(r, kNoFamily);
        hears = [&, family](int id) { return chat_delivery::familyOf(r.world, id) == family; };
    } else if (const int team = signedId(sign, "channel_team_")) {
        if (chat_delivery::teamOf(r.world, speaker) != team) return refuse<Toc>(r, kNoTeam);
        hears = [&, team](int id) { return chat_delivery::teamOf(r.world, id) == team; };
    } else if (const int country = signedId(sign, "channel_faction_")) {
        if (countryOf(r.world, speaker) != country) return refuse<Toc>(r, kNoCountry);
        hears = [&, country](int id) { return countryOf(r.world, id) == country; };
    } else {
        return refuse<Toc>(r, kBadChannel);
    }

    Toc line;
    line.m_channel = sign;
    line.m_content = message.m_content;
    line.m_sender = chat_delivery::speakerOf(r.world, speaker);
    line.m_send_time = static_cast<int>(r.world.now());
    r.session.push(line);
    spoke(r);
    std::vector<int> hearers;
    for (const int id : chat_delivery::onlineRoles(r)) {
        if (id == speaker || !hears(id) || friends_store::blocks(r.db(), id, speaker)) continue;
        if (chat_delivery::sendToRole(r, id, line)) hearers.push_back(id);
    }
    shareLine(r, message.m_content, speaker, hearers);
}

/// Speech and faces over the speaker, shown to its map.
void overHead(Request& r) {
    const auto message = requestAs<proto::m_role2_datou_tos>(r);
    if (message.m_type != kDatouFace && message.m_type != kDatouSpeech) return;
    if (message.m_content.empty() || !acceptablePlayerText(message.m_content, kLineBytes)) return;
    // Too fast: the line is not shown, as the request has no reply to refuse it with.
    if (!maySpeak(r)) return;
    std::vector<int> hearers;
    {
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        const auto* player = world_sim::playerOf(r, w);
        if (!player) return;
        proto::m_role2_datou_toc shown;
        shown.m_role_id = player->roleId;
        shown.m_content = message.m_content;
        shown.m_type = message.m_type;
        world_sim::broadcast(r, w, player->map, shown);
        spoke(r);
        for (const auto& [id, other] : w.players) {
            if (id != player->roleId && other.map == player->map && other.session != 0) hearers.push_back(id);
        }
    }
    // Speech with a voice message: the map's roles may fetch it.
    shareLine(r, message.m_content, r.session.roleId, hearers);
}

void privateLine(Request& r) {
    const auto message = requestAs<proto::m_chat_in_pairs_tos>(r);
    using Toc = proto::m_chat_in_pairs_toc;
    const int speaker = r.session.roleId;
    if (!r.world.role(speaker)) return refuse<Toc>(r, kNoRole);
    if (message.m_content.empty() || !acceptablePlayerText(message.m_content, kPrivateBytes))
        return refuse<Toc>(r, kBadText);
    if (!maySpeak(r)) return refuse<Toc>(r, kTooFast);
    const int peer = chat_delivery::roleByName(r, message.m_target_name);
    if (peer == 0) return refuse<Toc>(r, kNoPeer);
    if (peer == speaker) return refuse<Toc>(r, kOwnName);
    if (friends_store::blocks(r.db(), peer, speaker)) return refuse<Toc>(r, kBlocked);
    Toc line;
    line.m_content = message.m_content;
    line.m_sender = chat_delivery::speakerOf(r.world, speaker);
    line.m_receiver = chat_delivery::speakerOf(r.world, peer);
    line.m_send_time = static_cast<int>(r.world.now());
    if (!chat_delivery::sendToRole(r, peer, line)) return refuse<Toc>(r, kPeerAway);
    r.session.push(line);
    spoke(r);
    shareLine(r, message.m_content, speaker, {peer});
}

void loudspeaker(Request& r) {
    const auto message = requestAs<proto::m_broadcast_laba_tos>(r);
    using Toc = proto::m_broadcast_laba_toc;
    const auto speaker = r.world.role(r.session.roleId);
    if (!speaker) return refuse<Toc>(r, kNoRole);
    if (message.m_content.empty() || !acceptablePlayerText(message.m_content, kLoudspeakerBytes))
        return refuse<Toc>(r, kBadText);
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(speaker->id, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        const auto* goods = s.find(message.m_laba_id);
        const auto* item = goods ? ItemTables::get().items.getData(goods->m_type_id) : nullptr;
        if (!goods || !s.inCell(goods->m_id) || !item || item->type != items::kLoudspeaker) {
            refusal = kNoLoudspeaker;
            return;
        }
        if (!s.take(goods->m_type_id, 1, change.changed, change.deleted)) {
            refusal = kNoLoudspeaker;
            return;
        }
        change.cellsOut = change.deleted;
        s.save(role);
        after = s;
    });
    if (refusal) return refuse<Toc>(r, refusal);
    commerce_money::pushPurse(r.session, change, before, after);
    Toc heard;
    heard.m_no_marquee = false;
    heard.m_content = message.m_content;
    heard.m_sender_name = speaker->name;
    heard.m_faction_id = countryOf(r.world, speaker->id);
    for (const int id : chat_delivery::onlineRoles(r)) chat_delivery::sendToRole(r, id, heard);
}

std::string encodeGoods(const proto::p_goods& goods) {
    proto::m_chat_get_goods_toc holder;
    holder.m_goods = goods;
    nudol::ByteArray out;
    holder.encode(&out);
    return out.toString();
}

/// The player links goods of its own into a line: each is kept under a link id of its own, which the link carries,
/// since goods ids are only unique within one role's bag.
void showGoods(Request& r) {
    const auto message = requestAs<proto::m_goods_show_goods_tos>(r);
    using Toc = proto::m_goods_show_goods_toc;
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<Toc>(r, kNoRole);
    std::vector<int> ids = message.m_goods_ids;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty() || ids.size() > kMostLinkedGoods) return refuse<Toc>(r, kNotHeld);
    auto s = ItemStore::load(*role);
    Toc reply;
    store::Transaction tx(r.db());
    for (const int id : ids) {
        const auto* goods = s.find(id);
        if (!goods) return refuse<Toc>(r, kNotHeld);
        auto shown = *goods;
        tx.prepare("INSERT INTO chat_linked_goods(owner_id, goods, time) VALUES(?, ?, ?)")
            .bind(1, role->id)
            .bindBlob(2, encodeGoods(shown))
            .bind(3, r.world.now())
            .run();
        shown.m_id = static_cast<int>(*tx.prepare("SELECT last_insert_rowid()").oneInteger());
        reply.m_goods.push_back(shown);
    }
    // Only the owner's newest shown goods are kept; the older ones go with their readers.
    tx.prepare(
          "DELETE FROM chat_goods_readers WHERE link_id IN (SELECT link_id FROM chat_linked_goods WHERE owner_id = ?1"
          " ORDER BY link_id DESC LIMIT -1 OFFSET ?2)")
        .bind(1, role->id)
        .bind(2, kKeptLinkedGoods)
        .run();
    tx.prepare(
          "DELETE FROM chat_linked_goods WHERE link_id IN (SELECT link_id FROM chat_linked_goods WHERE owner_id = ?1"
          " ORDER BY link_id DESC LIMIT -1 OFFSET ?2)")
        .bind(1, role->id)
        .bind(2, kKeptLinkedGoods)
        .run();
    tx.commit();
    r.session.push(reply);
}

void linkedGoods(Request& r) {
    const auto message = requestAs<proto::m_chat_get_goods_tos>(r);
    using Toc = proto::m_chat_get_goods_toc;
    // Served to the owner and to the roles that received a line linking them, never by id alone.
    store::Transaction tx(r.db());
    const auto stored = tx.prepare(
                              "SELECT goods FROM chat_linked_goods WHERE link_id = ?1 AND (owner_id = ?2 OR EXISTS("
                              "SELECT 1 FROM chat_goods_readers WHERE link_id = ?1 AND role_id = ?2))")
                            .bind(1, message.m_goods_id)
                            .bind(2, r.session.roleId)
                            .oneText();
    tx.commit();
    if (!stored) {
        Toc refused;
        refused.m_succ = false;
        refused.m_reason = kGoodsGone;
        return r.session.push(refused);
    }
    Toc reply;
    reply.m_goods = receivedAs<Toc>(*stored).m_goods;
    reply.m_goods.m_id = message.m_goods_id;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_chat_in_channel_tos::kName, channelLine);
    set.on(proto::m_role2_datou_tos::kName, overHead);
    set.on(proto::m_chat_in_pairs_tos::kName, privateLine);
    set.on(proto::m_broadcast_laba_tos::kName, loudspeaker);
    set.on(proto::m_goods_show_goods_tos::kName, showGoods);
    set.on(proto::m_chat_get_goods_tos::kName, linkedGoods);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
