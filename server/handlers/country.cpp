// The countries of the local server: the country record with every cabinet, the first choice of a country and the
// change of country alone, the king's appointments, the officers' help call and the PK mode. Every change reaches
// the players online whom it concerns: a cabinet change everybody (the officers' followers walk on every map), an
// appointment and a help call the country's own players, a new country the players on the role's map and the role
// itself, whose own character takes the new flag from its map record.

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/country_tables.h"
#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_appointed_tos.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_help_toc.h"
#include "protocol/messages/family_country/m_faction_help_tos.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/m_faction_info_tos.h"
#include "protocol/messages/family_country/m_faction_select_toc.h"
#include "protocol/messages/family_country/m_faction_select_tos.h"
#include "protocol/messages/family_country/m_faction_single_change_toc.h"
#include "protocol/messages/family_country/m_faction_single_change_tos.h"
#include "protocol/messages/family_country/m_faction_unappointed_toc.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/family_country/p_faction_info.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/country_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"
#include "server/store/schema.h"

namespace server::country {

namespace {

// Answers the client's country requests: it lists the countries with their cabinets, moves roles
// between them, fills posts, sends help calls and stores the PK mode. A role's country lives among
// the role's numbers, cabinets and help times in database tables, and the players online come from
// the shared map world. A handler checks the request, writes, and tells the players last.
// Transactions and the map's lock follow one another, so officers are read and committed before
// their live level and skin are looked up. A move runs through moveToCountry and showTheMove
// before the role gets its new attribute and map record.
constexpr int kKindFaction = 51;
constexpr int kKindChangeCount = 52;
constexpr int kPkPeace = 0;
constexpr int kPkWar = 2;
constexpr std::int64_t kChangePriceStep = 1000;
// In seconds, and counted for each role, not for each post.
constexpr std::int64_t kHelpPause = 600;
// Counted in bytes, as std::string::size() does, so a name in a multi-byte encoding reaches the
// limit with fewer letters.
constexpr std::size_t kLongestName = 48;

// Keys into the role's numbers. The map and the login read the country and the PK mode there too,
// so a renamed key would lose the values already stored and those readers with it.
constexpr const char* kCountryKey = "country";
constexpr const char* kChosenKey = "country_chosen";
constexpr const char* kChangesKey = "country_changes";
constexpr const char* kPkModeKey = "pk_mode";

constexpr const char* kNoRole = "Please enter the world first.";
constexpr const char* kNoSuchCountry = "There is no such country.";
constexpr const char* kCountryClosed = "That country is not open yet.";
constexpr const char* kChosenAlready = "You have chosen your country already.";
constexpr const char* kSameCountry = "You belong to that country already.";
constexpr const char* kNoSilver = "You don't have enough silver to change country.";
constexpr const char* kNotKing = "Only the king appoints officers.";
constexpr const char* kNoSuchJob = "There is no such post in the cabinet.";
constexpr const char* kNoSuchName = "No role goes by that name.";
constexpr const char* kOtherCountry = "That role belongs to another country.";
constexpr const char* kHoldsJob = "That role holds this post already.";
constexpr const char* kNotOfficer = "Only officers can call for help.";
constexpr const char* kHelpTooSoon = "Your last call for help went out a short while ago.";
constexpr const char* kNoSuchMode = "There is no such PK mode.";

// The UNIQUE role_id keeps a role to one post over all countries, and the primary key keeps a post
// to one role, so a writer has to clear both before it inserts. The three rows inserted at the
// start are the parents the cabinet rows refer to. An empty post is simply a missing row.
const store::FeatureSchema countryTables(
    "country", {
                   // 1: the countries' figures, the cabinets and what each role did with its country
                   "CREATE TABLE countries(faction_id INTEGER PRIMARY KEY, qizi_time INTEGER NOT NULL DEFAULT 0,"
                   "    brick INTEGER NOT NULL DEFAULT 0, baozang_level INTEGER NOT NULL DEFAULT 0);"
                   "INSERT INTO countries(faction_id) VALUES(1), (2), (3);"
                   "CREATE TABLE country_cabinet(faction_id INTEGER NOT NULL REFERENCES countries(faction_id),"
                   "    job INTEGER NOT NULL, role_id INTEGER NOT NULL UNIQUE REFERENCES roles(id) ON DELETE CASCADE,"
                   "    PRIMARY KEY(faction_id, job)) WITHOUT ROWID;"
                   "CREATE TABLE country_help(role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
                   "    at INTEGER NOT NULL)",
               });

// Loads the table at the first call and keeps it from then on. call_once makes callers that arrive
// together wait for the one load, so each gets the same finished table.
const data::XCountryXml& table() {
    static std::once_flag once;
    static std::unique_ptr<data::XCountryXml> loaded;
    std::call_once(once, [] {
        loaded = std::make_unique<data::XCountryXml>();
        loaded->loadXml();
    });
    return *loaded;
}

/// 0 until the role chooses its country: a new role belongs to none.
int countryOf(const Role& role) {
    // 0 matches no real country, since their ids start at 1, so a role without a country is never
    // told that it already belongs to the one it asks for.
    return static_cast<int>(role.number(kCountryKey, 0));
}

/// Whether the server lets roles into the country: "open_count" 1 opens country 1, 2 also country 3, any other
/// count all three.
bool countryOpen(int faction) {
    // The range comes first because the last return accepts whatever reaches it: with an open
    // count of 3, country 7 would otherwise pass as open.
    if (faction < 1 || faction > kCountries) return false;
    const int open = table().open_count;
    if (open == 1) return faction == 1;
    if (open == 2) return faction != 2;
    return true;
}

// One taken seat as the database holds it; cabinetEntry adds the name, level and looks.
struct Officer {
    int faction = 0;
    int job = 0;
    int roleId = 0;
};

// Reads in the caller's transaction, so info can take several cabinets from one view of the table.
// The king, job 1, comes first if there is one, and empty posts give no element.
std::vector<Officer> cabinetOf(store::Transaction& tx, int faction) {
    auto rows = tx.prepare("SELECT job, role_id FROM country_cabinet WHERE faction_id = ? ORDER BY job");
    rows.bind(1, faction);
    std::vector<Officer> officers;
    while (rows.step()) {
        officers.push_back({faction, static_cast<int>(rows.integer(0)), static_cast<int>(rows.integer(1))});
    }
    return officers;
}

/// A copy of the players online, taken under the map's lock and used without it.
std::vector<world_sim::Player> online(World& world) {
    auto& w = world_sim::mapWorld(world);
    std::lock_guard lock(w.mutex);
    // Since these are copies, a player may have moved, left or changed country by the time the
    // caller uses them.
    std::vector<world_sim::Player> players;
    for (const auto& [id, p] : w.players) {
        // Session 0 means that no link stands behind the player, so there is nobody to send to.
        if (p.session != 0) players.push_back(p);
    }
    return players;
}

// Starts with the stored role and then lets the live player on the map overrule level and skin. An
// officer found in neither place still gives an entry with its role id and job, so the post does
// not look empty.
proto::p_cabinet_info cabinetEntry(World& world, const Officer& officer) {
    proto::p_cabinet_info entry;
    entry.m_role_id = officer.roleId;
    entry.m_job = officer.job;
    if (const auto role = world.role(officer.roleId)) {
        entry.m_role_name = role->name;
        // A role with no stored level or category counts as 1 in both.
        entry.m_level = static_cast<int>(role->number("level", 1));
        entry.m_category = static_cast<int>(role->number("category", 1));
        entry.m_skin.m_category = entry.m_category;
        entry.m_skin.m_head = entry.m_category;
    }
    auto& w = world_sim::mapWorld(world);
    std::lock_guard lock(w.mutex);
    if (const auto it = w.players.find(officer.roleId); it != w.players.end()) {
        entry.m_level = it->second.level;
        entry.m_skin = world_sim::roleRecord(it->second).m_skin;
    }
    return entry;
}

/// The cabinet's entries; built once the transaction that read the officers is over, since the map's lock is
/// never taken inside one (the map's handlers take the two the other way round).
std::vector<proto::p_cabinet_info> cabinetRecord(Request& r, const std::vector<Officer>& officers) {
    std::vector<proto::p_cabinet_info> entries;
    // The map's lock is taken and freed once for each officer, and the order of the officers is
    // kept.
    for (const auto& officer : officers) entries.push_back(cabinetEntry(r.world, officer));
    return entries;
}

// Works on the copy from online(), so the map's lock is free again while the messages go out.
void sendToAll(Request& r, const nudol::Message& message) {
    for (const auto& player : online(r.world)) world_sim::sendTo(r, player, message);
}

// The country compared is the one on the map's player, not the stored number, so a role that moves
// hears its new country only after showTheMove has set that field. With exceptRole left at 0
// nobody is passed over.
void sendToCountry(Request& r, int faction, const nudol::Message& message, int exceptRole = 0) {
    for (const auto& player : online(r.world)) {
        if (player.country == faction && player.roleId != exceptRole) world_sim::sendTo(r, player, message);
    }
}

/// Sends a country's cabinet as it is committed; called outside a transaction.
void pushCabinet(Request& r, int faction) {
    // Declared outside the block because the officers must outlive the transaction, which has to
    // be over before cabinetRecord takes the map's lock. They are read afresh here, so the message
    // shows the table after the caller's own commit.
    std::vector<Officer> officers;
    {
        store::Transaction tx(r.db());
        officers = cabinetOf(tx, faction);
        tx.commit();
    }
    proto::m_faction_cabinet_change_toc change;
    change.m_faction_id = faction;
    change.m_cabinet = cabinetRecord(r, officers);
    sendToAll(r, change);
    // A role that asked without standing on a map yet still hears its own country's change.
    const bool heard = std::ranges::any_of(online(r.world), [&](const auto& p) { return p.session == r.session.id(); });
    // Without the test a role that stands on a map would get the same message twice.
    if (!heard) r.session.push(change);
}

// Tells the asking session alone about its own role; the stored number must have been written
// before. The value travels as a double, which is why counts are cast by the caller.
void pushAttribute(Request& r, int kind, double value) {
    proto::m_role2_attr_change_toc change;
    change.m_role_id = r.session.roleId;
    proto::p_role_attr_change line;
    line.m_type = kind;
    line.m_value = value;
    change.m_changes.push_back(line);
    r.session.push(change);
}

/// Moves the role to another country in the transaction: its number, and out of the old country's cabinet; the
/// country whose cabinet changed, if one did.
std::optional<int> moveToCountry(Request& r, store::Transaction& tx, int faction) {
    const int roleId = r.session.roleId;
    // Searched by role id alone, so it finds the seat whichever country the row names.
    const auto held =
        tx.prepare("SELECT faction_id FROM country_cabinet WHERE role_id = ?").bind(1, roleId).oneInteger();
    r.world.updateRole(roleId, [&](Role& role) { role.numbers[kCountryKey] = faction; });
    // A seat in the country the role moves to is kept. A role with a seat in country 2 that moves
    // to 3 loses it and 2 is returned; one that moves to 2 keeps it and nothing is returned.
    if (held && *held != faction) {
        tx.prepare("DELETE FROM country_cabinet WHERE role_id = ?").bind(1, roleId).run();
        return static_cast<int>(*held);
    }
    return std::nullopt;
}

/// Once the move is committed: the living player takes the new flag, and the old cabinet's change goes out.
void showTheMove(Request& r, int faction, std::optional<int> oldCabinet) {
    const int roleId = r.session.roleId;
    {
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        // A role that is not on the map needs nothing here, as its stored number already names the
        // new country.
        if (const auto it = w.players.find(roleId); it != w.players.end()) {
            auto& player = it->second;
            // Must come before roleRecord builds the enter message below, or the others would see
            // the old flag again.
            player.country = faction;
            if (player.session != 0) {
                // The others on the map see the role leave and come again under its new flag.
                proto::m_map_quit_toc quit;
                quit.m_role_id = roleId;
                // The last argument leaves the role itself out; it learns of its new flag through
                // pushOwnRecord.
                world_sim::broadcast(r, w, player.map, quit, roleId);
                proto::m_map_slice_enter_toc seen;
                seen.m_roles.push_back(world_sim::roleRecord(player));
                world_sim::broadcast(r, w, player.map, seen, roleId);
            }
        }
    }
    // Stands after the block so that the map's lock is free, because pushCabinet opens a
    // transaction.
    if (oldCabinet) pushCabinet(r, *oldCabinet);
}

/// The role's own character takes its new flag from its map record. Sent after the country's attribute, so that the
/// client already holds the new country when it colours the other players' names again.
void pushOwnRecord(Request& r) {
    proto::m_map_update_actor_mapinfo_toc update;
    {
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        const auto it = w.players.find(r.session.roleId);
        // A role that is not on the map has no record to send, and its client gets only the
        // attribute.
        if (it == w.players.end()) return;
        update.m_actor_id = it->second.roleId;
        update.m_actor_type = world_sim::kActorRole;
        // The record carries the country that showTheMove put on the player, so that call has to
        // come earlier.
        update.m_role = world_sim::roleRecord(it->second);
    }
    r.session.push(update);
}

// Lists the countries that are not open yet as well, since the open count is not asked, and needs
// no role in the world.
void info(Request& r) {
    proto::m_faction_info_toc reply;
    // One cabinet for each country in reply.m_factions, in the same order; the index is all that
    // ties the two lists together.
    std::vector<std::vector<Officer>> cabinets;
    {
        store::Transaction tx(r.db());
        auto rows = tx.prepare("SELECT faction_id, qizi_time, brick, baozang_level FROM countries ORDER BY faction_id");
        while (rows.step()) {
            proto::p_faction_info country;
            country.m_faction_id = static_cast<int>(rows.integer(0));
            country.m_qizi_time = static_cast<int>(rows.integer(1));
            country.m_brick = static_cast<int>(rows.integer(2));
            country.m_baozang_level = static_cast<int>(rows.integer(3));
            reply.m_factions.push_back(country);
        }
        // Read in the same transaction as the figures, so that both show the same moment.
        for (const auto& country : reply.m_factions) cabinets.push_back(cabinetOf(tx, country.m_faction_id));
        tx.commit();
    }
    // Waits for the commit because cabinetRecord takes the map's lock.
    for (std::size_t i = 0; i < cabinets.size(); ++i) reply.m_factions[i].m_cabinet = cabinetRecord(r, cabinets[i]);
    r.session.push(reply);
}

// The first choice is free and works once. The checks stand before the first write, so a refusal
// leaves the role as it was. Their order decides the text: country 2 with an open count of 1 is
// refused as closed, even to a role that has chosen already.
void select(Request& r) {
    using Toc = proto::m_faction_select_toc;
    const auto request = requestAs<proto::m_faction_select_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<Toc>(r, kNoRole);
    if (request.m_faction_id < 1 || request.m_faction_id > kCountries) return refuse<Toc>(r, kNoSuchCountry);
    if (!countryOpen(request.m_faction_id)) return refuse<Toc>(r, kCountryClosed);
    if (role->number(kChosenKey) != 0) return refuse<Toc>(r, kChosenAlready);
    std::optional<int> oldCabinet;
    {
        store::Transaction tx(r.db());
        oldCabinet = moveToCountry(r, tx, request.m_faction_id);
        // This mark is what the check above looks at, so a second choice is refused whatever
        // country the role has by then.
        r.world.updateRole(role->id, [](Role& changed) { changed.numbers[kChosenKey] = 1; });
        tx.commit();
    }
    showTheMove(r, request.m_faction_id, oldCabinet);
    // The client takes the new country from the attribute; the reply only names it.
    pushAttribute(r, kKindFaction, request.m_faction_id);
    pushOwnRecord(r);
    Toc reply;
    reply.m_faction_id = request.m_faction_id;
    r.session.push(reply);
}

// A change at a price: the checks, then silver and count in one role update, then the move, then
// the messages. The count rises only if the payment went through, so a refusal for lack of silver
// changes neither the next price nor the country.
void changeAlone(Request& r) {
    using Toc = proto::m_faction_single_change_toc;
    const auto request = requestAs<proto::m_faction_single_change_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<Toc>(r, kNoRole);
    if (request.m_faction_id < 1 || request.m_faction_id > kCountries) return refuse<Toc>(r, kNoSuchCountry);
    if (!countryOpen(request.m_faction_id)) return refuse<Toc>(r, kCountryClosed);
    // Stands before the payment, so that asking for the present country costs nothing and does not
    // raise the price.
    if (countryOf(*role) == request.m_faction_id) return refuse<Toc>(r, kSameCountry);

    // The price grows with every change made before: the client shows it as 1000 times the count.
    const std::int64_t changes = role->number(kChangesKey);
    // With a count of 0 the change is free; with a count of 3 it costs 3000 and the count becomes
    // 4.
    const std::int64_t price = kChangePriceStep * changes;
    // The early return below leaves only the lambda, so this flag carries the outcome out of it,
    // and left carries the new balance for the client.
    bool paid = false;
    std::int64_t left = 0;
    r.world.updateRole(role->id, [&](Role& changed) {
        auto store = ItemStore::load(changed);
        if (!commerce_money::pay(store, 1, price)) return;
        left = store.silver;
        // The payment was made on the store loaded from the role, and reaches the role only
        // through this save.
        store.save(changed);
        changed.numbers[kChangesKey] = changes + 1;
        // A change made here uses up the free first choice too: select refuses the role from now
        // on.
        changed.numbers[kChosenKey] = 1;
        paid = true;
    });
    if (!paid) return refuse<Toc>(r, kNoSilver);
    std::optional<int> oldCabinet;
    {
        store::Transaction tx(r.db());
        oldCabinet = moveToCountry(r, tx, request.m_faction_id);
        tx.commit();
    }
    showTheMove(r, request.m_faction_id, oldCabinet);
    // A free change leaves the silver alone, so there is no new balance to tell.
    if (price > 0) commerce_money::pushMoney(r.session, commerce_money::kKindSilver, left);
    // The count as just stored: after the first change 1 goes out, and the client shows 1000 as
    // the next price.
    pushAttribute(r, kKindChangeCount, static_cast<double>(changes + 1));
    pushAttribute(r, kKindFaction, request.m_faction_id);
    pushOwnRecord(r);
    Toc reply;
    reply.m_faction_id = request.m_faction_id;
    r.session.push(reply);
}

// Takes the id from the table and, once the transaction is over, the role from the world. Nothing
// comes back either for an unknown name or for an id the world cannot find.
std::optional<Role> roleNamed(Request& r, const std::string& name) {
    store::Transaction tx(r.db());
    const auto id = tx.prepare("SELECT id FROM roles WHERE name = ?").bind(1, name).oneInteger();
    tx.commit();
    if (!id) return std::nullopt;
    return r.world.role(static_cast<int>(*id));
}

// The swap of seats is one transaction, and the messages follow it. Suppose role 7 holds job 3 and
// is appointed to job 5, which role 9 holds: both rows go, one row with job 5 and role 7 is
// written, and job 3 stays empty until somebody is appointed to it.
void appoint(Request& r) {
    using Toc = proto::m_faction_appointed_toc;
    const auto request = requestAs<proto::m_faction_appointed_tos>(r);
    const auto king = r.world.role(r.session.roleId);
    if (!king) return refuse<Toc>(r, kNoRole);
    const int faction = countryOf(*king);
    // A role without a post gives an empty optional, which is unequal to kKing, so it is refused
    // like any lower officer.
    if (jobOf(r.world, king->id) != kKing) return refuse<Toc>(r, kNotKing);
    // The king's own seat passes by other means; an appointment fills the posts under it.
    if (request.m_job <= kKing || request.m_job > kLastJob) return refuse<Toc>(r, kNoSuchJob);
    if (request.m_role_name.empty() || request.m_role_name.size() > kLongestName) return refuse<Toc>(r, kNoSuchName);
    const auto officer = roleNamed(r, request.m_role_name);
    if (!officer) return refuse<Toc>(r, kNoSuchName);
    // A role that has not chosen a country has 0 here and is turned away as well.
    if (countryOf(*officer) != faction) return refuse<Toc>(r, kOtherCountry);
    // A role holds one seat only, so a king appointed to a lower post would lose the crown's row
    // to the delete below.
    if (officer->id == king->id) return refuse<Toc>(r, kNotKing);

    std::optional<std::int64_t> former;
    {
        store::Transaction tx(r.db());
        const auto held =
            tx.prepare("SELECT job FROM country_cabinet WHERE role_id = ?").bind(1, officer->id).oneInteger();
        if (held && *held == request.m_job) return refuse<Toc>(r, kHoldsJob);
        // Has to be read before the delete, which removes the only record of who held the post.
        former = tx.prepare("SELECT role_id FROM country_cabinet WHERE faction_id = ? AND job = ?")
                     .bind(1, faction)
                     .bind(2, request.m_job)
                     .oneInteger();
        // Clears the officer's old seat and the post to be filled. Either row left behind would
        // make the insert fail, on the unique role or on the primary key.
        tx.prepare("DELETE FROM country_cabinet WHERE role_id = ? OR (faction_id = ? AND job = ?)")
            .bind(1, officer->id)
            .bind(2, faction)
            .bind(3, request.m_job)
            .run();
        tx.prepare("INSERT INTO country_cabinet(faction_id, job, role_id) VALUES(?, ?, ?)")
            .bind(1, faction)
            .bind(2, request.m_job)
            .bind(3, officer->id)
            .run();
        tx.commit();
    }
    // The map's lock is taken only once the transaction is over.

    Toc own;
    // Here the flag marks the king who made the appointment; in the dismissal further down it
    // marks the role that lost the post.
    own.m_is_self = true;
    own.m_role_name = officer->name;
    own.m_job = request.m_job;
    r.session.push(own);
    Toc heard = own;
    heard.m_is_self = false;
    // The new officer hears this in the same form as the rest of the country; only the king, who
    // has his own copy, is left out.
    sendToCountry(r, faction, heard, king->id);
    // Empty when the post was free, and then no dismissal goes out. It cannot be the new officer,
    // since that case was refused above.
    if (former) {
        const auto dismissed = r.world.role(static_cast<int>(*former));
        proto::m_faction_unappointed_toc gone;
        // A former officer whose role cannot be read is still announced, but without a name.
        gone.m_role_name = dismissed ? dismissed->name : std::string();
        gone.m_job = request.m_job;
        for (const auto& player : online(r.world)) {
            if (player.country != faction) continue;
            gone.m_is_self = player.roleId == *former;
            world_sim::sendTo(r, player, gone);
        }
    }
    pushCabinet(r, faction);
}

// Open to the king as to every other officer. The time of the call is committed before the call
// goes out.
void help(Request& r) {
    using Toc = proto::m_faction_help_toc;
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<Toc>(r, kNoRole);
    const auto job = jobOf(r.world, role->id);
    if (!job) return refuse<Toc>(r, kNotOfficer);
    const std::int64_t now = r.world.now();
    {
        store::Transaction tx(r.db());
        const auto last = tx.prepare("SELECT at FROM country_help WHERE role_id = ?").bind(1, role->id).oneInteger();
        // After a call at 1000, one at 1599 is refused and one at 1600 passes. A role without a
        // row has no earlier call to wait for.
        if (last && now - *last < kHelpPause) return refuse<Toc>(r, kHelpTooSoon);
        // Keeps one row for each role: the first call inserts it, later calls overwrite its time.
        tx.prepare("INSERT INTO country_help(role_id, at) VALUES(?, ?) ON CONFLICT(role_id) DO UPDATE SET at = ?")
            .bind(1, role->id)
            .bind(2, now)
            .bind(3, now)
            .run();
        tx.commit();
    }

    Toc call;
    call.m_role_name = role->name;
    call.m_job = *job;
    {
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        // An officer who is not on the map still calls, with the position left as the message has
        // it by default.
        if (const auto it = w.players.find(role->id); it != w.players.end()) {
            call.m_pos = world_sim::roleRecord(it->second).m_pos;
        }
    }
    const int faction = countryOf(*role);
    for (const auto& player : online(r.world)) {
        if (player.country != faction) continue;
        // The same message object serves all players, so the flag must be set anew for each one;
        // it is true only for the caller.
        call.m_is_self = player.roleId == role->id;
        world_sim::sendTo(r, player, call);
    }
}

// Modes 0, 1 and 2 are accepted; 3 is refused and the stored mode stays. The answer goes to the
// asking session alone.
void pkMode(Request& r) {
    using Toc = proto::m_role2_pkmodemodify_toc;
    const auto request = requestAs<proto::m_role2_pkmodemodify_tos>(r);
    if (!r.world.role(r.session.roleId)) return refuse<Toc>(r, kNoRole);
    if (request.m_pk_mode < kPkPeace || request.m_pk_mode > kPkWar) return refuse<Toc>(r, kNoSuchMode);
    r.world.updateRole(r.session.roleId, [&](Role& role) { role.numbers[kPkModeKey] = request.m_pk_mode; });
    Toc reply;
    reply.m_pk_mode = request.m_pk_mode;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_faction_info_tos::kName, info);
    set.on(proto::m_faction_select_tos::kName, select);
    set.on(proto::m_faction_single_change_tos::kName, changeAlone);
    set.on(proto::m_faction_appointed_tos::kName, appoint);
    set.on(proto::m_faction_help_tos::kName, help);
    set.on(proto::m_role2_pkmodemodify_tos::kName, pkMode);
}

// Exists for its constructor, which is given install; no code here uses the object by name.
const FeatureHandlers registered(install);

}  // namespace

// Unlike appoint, it takes job 1 and asks for no king, so it can crown the first one. It writes
// the table only and tells no player.
bool seat(World& world, int roleId, int job) {
    const auto role = world.role(roleId);
    if (!role || job < kKing || job > kLastJob) return false;
    const int faction = countryOf(*role);
    store::Transaction tx(world.database());
    // The role's old seat and the job's old holder both go, so the insert meets no row in its way.
    // A role that rises from job 4 to job 1 leaves job 4 empty.
    tx.prepare("DELETE FROM country_cabinet WHERE role_id = ? OR (faction_id = ? AND job = ?)")
        .bind(1, roleId)
        .bind(2, faction)
        .bind(3, job)
        .run();
    tx.prepare("INSERT INTO country_cabinet(faction_id, job, role_id) VALUES(?, ?, ?)")
        .bind(1, faction)
        .bind(2, job)
        .bind(3, roleId)
        .run();
    tx.commit();
    return true;
}

// The row must name the role's present country; a seat anywhere else counts as none. It opens its
// own transaction, and appoint and help call it before they open theirs.
std::optional<int> jobOf(World& world, int roleId) {
    const auto role = world.role(roleId);
    if (!role) return std::nullopt;
    store::Transaction tx(world.database());
    const auto held = tx.prepare("SELECT job FROM country_cabinet WHERE role_id = ? AND faction_id = ?")
                          .bind(1, roleId)
                          .bind(2, countryOf(*role))
                          .oneInteger();
    tx.commit();
    if (!held) return std::nullopt;
    return static_cast<int>(*held);
}

}  // namespace server::country
