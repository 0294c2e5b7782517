// The families' tables, the reading and writing of their rows, and the records that members are sent.

#include "server/handlers/family_records.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "protocol/messages/family_country/m_family_add_event_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_build_info.h"
#include "protocol/messages/family_country/p_family_event.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_store.h"
#include "server/handlers/play_road.h"
#include "server/handlers/player_text.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server::family_records {

namespace {

// Holds the families in the database and turns their rows into the records that clients receive.
// Nothing is cached between calls: loads hand out copies and saves write whole rows, each in a
// transaction of its own, so a change shows in later records only once it is saved. infoFor
// assembles one member's view from the family, its members, skills and applications; pushFamily
// builds it for each receiver, while pushToMembers sends everyone the same message. Both deliver
// through sendTo, which uses the caller's own session or looks the other role up on the map.
const store::FeatureSchema familyTables(
    "family",
    {
        // 1: the families, their members with their standing and learned skills, the applications waiting, and
        // each family's record of events
        "CREATE TABLE families(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, level INTEGER NOT NULL,"
        "                      skill_level INTEGER NOT NULL, funds INTEGER NOT NULL, country INTEGER NOT NULL,"
        "                      leader_id INTEGER NOT NULL, notice TEXT NOT NULL, recruit TEXT NOT NULL);"
        "CREATE TABLE family_members(role_id INTEGER PRIMARY KEY, family_id INTEGER NOT NULL, post INTEGER NOT NULL,"
        "                            devote INTEGER NOT NULL, week INTEGER NOT NULL, week_funds INTEGER NOT NULL,"
        "                            history_funds INTEGER NOT NULL, joined INTEGER NOT NULL,"
        "                            benefit_day INTEGER NOT NULL);"
        "CREATE TABLE family_skills(role_id INTEGER NOT NULL, skill_id INTEGER NOT NULL, level INTEGER NOT NULL,"
        "                           PRIMARY KEY(role_id, skill_id));"
        "CREATE TABLE family_applies(family_id INTEGER NOT NULL, role_id INTEGER NOT NULL,"
        "                            PRIMARY KEY(family_id, role_id));"
        "CREATE TABLE family_events(id INTEGER PRIMARY KEY, family_id INTEGER NOT NULL, time INTEGER NOT NULL,"
        "                           text TEXT NOT NULL)",
        // 2: the day of the benefit belongs to the role, so that leaving and joining again does not pay it twice
        "CREATE TABLE family_benefit_days(role_id INTEGER PRIMARY KEY, day INTEGER NOT NULL);"
        "INSERT INTO family_benefit_days(role_id, day) SELECT role_id, benefit_day FROM family_members"
        " WHERE benefit_day >= 0",
        // 3: a role without a country is of country 0, as everywhere else; a family that such a head founded had
        // been given country 1, which turned away the roles without a country
        "UPDATE families SET country = 0 WHERE country = 1 AND NOT EXISTS"
        " (SELECT 1 FROM role_numbers n WHERE n.role_id = families.leader_id AND n.key = 'country' AND n.value = 1)",
    });

// readMember takes these columns by position, so the two must change together. The benefit day
// comes from the table kept by role, not from the member row's own column, and is -1 for a role
// with no day stored. Callers append their own WHERE.
constexpr const char* kMemberColumns =
    "SELECT role_id, family_id, post, devote, week, week_funds, history_funds, joined,"
    " COALESCE((SELECT day FROM family_benefit_days b WHERE b.role_id = family_members.role_id), -1)"
    " FROM family_members";

Member readMember(const store::Statement& read) {
    return {.roleId = static_cast<int>(read.integer(0)),
            .familyId = static_cast<int>(read.integer(1)),
            .post = static_cast<int>(read.integer(2)),
            .devote = read.integer(3),
            .week = read.integer(4),
            .weekFunds = read.integer(5),
            .historyFunds = read.integer(6),
            .joined = read.integer(7),
            .benefitDay = read.integer(8)};
}

// Gives the session of a role on the map, or 0 if it isn't there. The lock is held for the lookup
// only, and the number is copied out under it.
int liveSession(Request& r, int roleId) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    return it == w.players.end() ? 0 : it->second.session;
}

}  // namespace

const Tables& tables() {
    // Loaded on the first call and shared from then on. The language makes the initialisation of a
    // local static happen once, even if several threads arrive together, and the tables are const
    // afterwards.
    static const Tables loaded = [] {
        Tables t;
        t.hall.loadXml();
        t.skillHall.loadXml();
        t.skills.loadXml();
        return t;
    }();
    return loaded;
}

// Empty when no family has this id, which callers use as the test for existence.
std::optional<Family> loadFamily(Request& r, int id) {
    store::Transaction tx(r.db());
    auto read = tx.prepare(
        "SELECT name, level, skill_level, funds, country, leader_id, notice, recruit FROM families WHERE id = ?");
    read.bind(1, id);
    std::optional<Family> family;
    if (read.step()) {
        family = Family{.id = id,
                        .name = read.text(0),
                        .level = static_cast<int>(read.integer(1)),
                        .skillLevel = static_cast<int>(read.integer(2)),
                        .funds = read.integer(3),
                        .country = static_cast<int>(read.integer(4)),
                        .leaderId = static_cast<int>(read.integer(5)),
                        .notice = read.text(6),
                        .recruit = read.text(7)};
    }
    tx.commit();
    return family;
}

// Writes every field but the name, which is thus fixed at founding. All the others are replaced by
// the copy's values, so the copy should be read shortly before, or a newer change to another field
// is overwritten. An id without a row changes nothing.
void saveFamily(Request& r, const Family& f) {
    store::Transaction tx(r.db());
    tx.prepare(
          "UPDATE families SET level = ?, skill_level = ?, funds = ?, country = ?, leader_id = ?, notice = ?,"
          " recruit = ? WHERE id = ?")
        .bind(1, f.level)
        .bind(2, f.skillLevel)
        .bind(3, f.funds)
        .bind(4, f.country)
        .bind(5, f.leaderId)
        .bind(6, f.notice)
        .bind(7, f.recruit)
        .bind(8, f.id)
        .run();
    tx.commit();
}

// The role is the table's key, so there is one row at most; an empty result means that the role
// has no family.
std::optional<Member> loadMember(Request& r, int roleId) {
    store::Transaction tx(r.db());
    auto read = tx.prepare(std::string(kMemberColumns) + " WHERE role_id = ?");
    read.bind(1, roleId);
    std::optional<Member> member;
    if (read.step()) member = readMember(read);
    tx.commit();
    return member;
}

std::vector<Member> membersOf(Request& r, int familyId) {
    store::Transaction tx(r.db());
    // Highest post first, then the earliest to join, with the role's id to settle ties. successor
    // relies on this order.
    auto read = tx.prepare(std::string(kMemberColumns) + " WHERE family_id = ? ORDER BY post, joined, role_id");
    read.bind(1, familyId);
    std::vector<Member> members;
    while (read.step()) members.push_back(readMember(read));
    tx.commit();
    return members;
}

// Inserts the member or overwrites the role's existing row, the family included. Whoever adds a
// member must therefore first check that the role has no family.
void saveMember(Request& r, const Member& m) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO family_members(role_id, family_id, post, devote, week, week_funds, history_funds, joined,"
          " benefit_day) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(role_id) DO UPDATE SET"
          " family_id = excluded.family_id, post = excluded.post, devote = excluded.devote, week = excluded.week,"
          " week_funds = excluded.week_funds, history_funds = excluded.history_funds, joined = excluded.joined,"
          " benefit_day = excluded.benefit_day")
        .bind(1, m.roleId)
        .bind(2, m.familyId)
        .bind(3, m.post)
        .bind(4, m.devote)
        .bind(5, m.week)
        .bind(6, m.weekFunds)
        .bind(7, m.historyFunds)
        .bind(8, m.joined)
        .bind(9, m.benefitDay)
        .run();
    // A negative day stands for none and is not written, so saving a member without a day leaves
    // an earlier one in place. A role that took the benefit, left and joined again the same day is
    // then read back with that day and refused.
    if (m.benefitDay >= 0) {
        tx.prepare(
              "INSERT INTO family_benefit_days(role_id, day) VALUES(?, ?)"
              " ON CONFLICT(role_id) DO UPDATE SET day = excluded.day")
            .bind(1, m.roleId)
            .bind(2, m.benefitDay)
            .run();
    }
    tx.commit();
}

// Devote, history and skills are lost on leaving, whichever way it happens. The benefit day has a
// table of its own and stays.
void dropMember(Request& r, int roleId) {
    store::Transaction tx(r.db());
    tx.prepare("DELETE FROM family_members WHERE role_id = ?").bind(1, roleId).run();
    tx.prepare("DELETE FROM family_skills WHERE role_id = ?").bind(1, roleId).run();
    tx.commit();
}

// Holds learned skills only; one missing from the result is at level 0.
std::vector<proto::p_family_skill_info> skillsOf(Request& r, int roleId) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT skill_id, level FROM family_skills WHERE role_id = ? ORDER BY skill_id");
    read.bind(1, roleId);
    std::vector<proto::p_family_skill_info> skills;
    while (read.step()) {
        proto::p_family_skill_info skill;
        skill.m_skill_id = static_cast<int>(read.integer(0));
        skill.m_level = static_cast<int>(read.integer(1));
        skills.push_back(skill);
    }
    tx.commit();
    return skills;
}

std::vector<int> appliedBy(Request& r, int roleId) {
    store::Transaction tx(r.db());
    auto read = tx.prepare("SELECT family_id FROM family_applies WHERE role_id = ? ORDER BY family_id");
    read.bind(1, roleId);
    std::vector<int> ids;
    while (read.step()) ids.push_back(static_cast<int>(read.integer(0)));
    tx.commit();
    return ids;
}

std::vector<int> applicantsOf(Request& r, int familyId) {
    store::Transaction tx(r.db());
    // Rowids grow with each insert, so the longest waiting comes first.
    auto read = tx.prepare("SELECT role_id FROM family_applies WHERE family_id = ? ORDER BY rowid");
    read.bind(1, familyId);
    std::vector<int> ids;
    while (read.step()) ids.push_back(static_cast<int>(read.integer(0)));
    tx.commit();
    return ids;
}

// ---- Rules --------------------------------------------------------------------------------------------------------

std::int64_t weekOf(std::int64_t now) {
    // The division drops the rest, so weeks change at fixed multiples of kWeekSeconds and not
    // seven days after a gift. With 604,800 seconds a week, 1,209,599 falls in week 1 and
    // 1,209,600 in week 2.
    return now / kWeekSeconds;
}

/// The member limit and the apprentice limit of a family level; a level without a row keeps the top row's.
std::pair<int, int> limitsOf(int level) {
    const auto& rows = tables().hall.all();
    const data::XFamilyBulidFamilyData* row = tables().hall.getData(level);
    // The rows are sorted by level, so the last one is the top: if the table ends at level 10,
    // level 12 gets the limits of 10. An empty table gives 0 and 0, which makes every family count
    // as full.
    if (row == nullptr && !rows.empty()) row = &rows.rbegin()->second;
    return row ? std::pair{row->max, row->xtmax} : std::pair{0, 0};
}

/// Valid UTF-8 without control characters, of at most `limit` characters; `noSpace` refuses blanks as well.
bool validText(const std::string& text, std::size_t limit, bool noSpace) {
    // Every line well-formed UTF-8 (no overlong forms) without control characters: a notice may break its lines.
    for (std::size_t from = 0;;) {
        const auto end = text.find('\n', from);
        // On the last line `end` is npos and the length becomes huge, which substr cuts to what is
        // left. "a\nb" is checked as "a" and then "b".
        if (!acceptablePlayerText(std::string_view(text).substr(from, end - from), text.size())) return false;
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // The second pass counts characters, not bytes: 12 characters of three bytes each take 36
    // bytes and still fit a limit of 12.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading byte tells the length of the character. 0xE4 shifted right by 4 is 0xE, so
        // three bytes; a continuation byte such as 0x85 matches no pattern and gives 0.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A character cut off by the end of the text is refused here, which keeps the loop below
        // within the text.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        if (c < 0x20 && c != '\n') return false;
        // Blanks are the space, the line break and the ideographic space U+3000, whose bytes are
        // E3 80 80. A tab never gets this far, being a control character.
        if (noSpace && (c == ' ' || c == '\n' ||
                        (c == 0xE3 && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\x80'))) {
            return false;
        }
        i += length;
        ++characters;
    }
    // The limit itself is allowed, and an empty text passes with 0 characters; a caller that needs
    // some text has to test for that.
    return characters <= limit;
}

/// Whether a member of post `own` may give post `wanted` to a member of post `target`: only to a lower member,
/// the head every post, the second post 3 to 5, the third 4 and 5.
bool mayGrant(int own, int target, int wanted) {
    // The target must stand strictly below the giver, which rules out equals and oneself. The
    // apprentice's post can't be given, though an apprentice may be raised from it.
    if (own < kHead || own >= target || wanted < kHead || wanted >= kApprentice) return false;
    // Giving post 1 is how the head hands over the family; memberChange then makes the exchange.
    if (wanted <= 2) return own == kHead;
    if (wanted == 3) return own < 3;
    // What is left is the posts from 4 up to the one before the apprentice. A giver of post 3 may
    // thus raise an apprentice to 4 but not to 3.
    return own < 4;
}

// ---- Records ------------------------------------------------------------------------------------------------------

bool isOnline(Request& r, int roleId) {
    // The caller counts as online without a lookup, even when not on the map.
    return roleId == r.session.roleId || liveSession(r, roleId) != 0;
}

// A message to a role that is offline is dropped, not kept for later, so whatever must last has to
// be in the database as well.
void sendTo(Request& r, int roleId, const nudol::Message& message) {
    if (roleId == r.session.roleId) return r.session.push(message);
    const int session = liveSession(r, roleId);
    if (session != 0 && r.server) r.server->push(message, session);
}

std::string roleName(Request& r, int roleId) {
    const auto role = r.world.role(roleId);
    // An unknown role gives an empty name, not an error.
    return role ? role->name : std::string();
}

// The member count is passed in, so infoFor, which has the members at hand, need not read them
// twice.
proto::p_family_summary summaryOf(Request& r, const Family& f, int memberCount) {
    proto::p_family_summary s;
    s.m_family_id = f.id;
    s.m_family_name = f.name;
    s.m_level = f.level;
    s.m_member_num = memberCount;
    s.m_max_member_num = limitsOf(f.level).first;
    s.m_leader_name = roleName(r, f.leaderId);
    s.m_funds = static_cast<int>(std::clamp<std::int64_t>(f.funds, INT_MIN, INT_MAX));
    proto::p_notice_info notice;
    notice.m_type = 1;
    notice.m_content = f.notice;
    proto::p_notice_info recruit;
    recruit.m_type = 2;
    recruit.m_content = f.recruit;
    // Both texts are sent even when empty, told apart by their type.
    s.m_notices = {notice, recruit};
    s.m_faction_id = f.country;
    s.m_leader_id = f.leaderId;
    return s;
}

int clampInt(std::int64_t value) {
    // Funds and sums are 64 bits wide but the messages carry an int. A value too large stops at
    // the limit and does not wrap: 3,000,000,000 is sent as 2,147,483,647.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

proto::p_role_member_list memberRecord(Request& r, const Member& m) {
    proto::p_role_member_list record;
    record.m_role_id = m.roleId;
    record.m_member_level = m.post;
    // The stored sum is reset only by the next gift, so one from an earlier week is shown as 0
    // here.
    record.m_week_funds = clampInt(m.week == weekOf(r.world.now()) ? m.weekFunds : 0);
    record.m_history_funds = clampInt(m.historyFunds);
    record.m_field12 = clampInt(m.joined);
    record.m_standing = clampInt(m.historyFunds);
    record.m_is_online = isOnline(r, m.roleId);
    // If the role can't be found, the record still goes out, with its name, level and the like at
    // their defaults.
    if (const auto role = r.world.role(m.roleId)) {
        record.m_role_name = role->name;
        record.m_level = static_cast<int>(role->number("level", 1));
        record.m_faction_id = static_cast<int>(role->number("country", 0));
        record.m_category = static_cast<int>(role->number("category", 1));
        record.m_head = static_cast<int>(role->number("head", 0));
        // For a member online this is the present time. Otherwise it is the stored number, or the
        // time of joining if there is none.
        record.m_field6 = clampInt(record.m_is_online ? r.world.now() : role->number("family.seen", m.joined));
    }
    return record;
}

std::int64_t dayNumber(Request& r) {
    // benefit and infoFor both take the day from here, so the flag a client sees agrees with what
    // a request would be answered.
    return commerce_money::dayOf(r.world.now());
}

/// The family record as one member sees it.
proto::m_family_info_toc infoFor(Request& r, const Family& f, const Member& own) {
    proto::m_family_info_toc info;
    const auto members = membersOf(r, f.id);
    info.m_summary = summaryOf(r, f, static_cast<int>(members.size()));
    info.m_self_info.m_devote = clampInt(own.devote);
    info.m_self_info.m_skills = skillsOf(r, own.roleId);
    // The same product that benefit pays out.
    info.m_self_info.m_benefit = f.level * kBenefitPerLevel;
    info.m_self_info.m_is_get_benefit = own.benefitDay == dayNumber(r);
    info.m_self_info.m_field9 = clampInt(own.historyFunds);
    for (const auto& m : members) info.m_members.push_back(memberRecord(r, m));
    for (const auto& [kind, level] : {std::pair{kHallKind, f.level}, std::pair{kSkillHallKind, f.skillLevel}}) {
        proto::p_family_build_info build;
        build.m_build_id = kind;
        build.m_level = level;
        info.m_builds.push_back(build);
    }
    // True when nobody is waiting; this is what tells the officers of a new application.
    info.m_no_apply = applicantsOf(r, f.id).empty();
    return info;
}

/// Every member online hears the family as it now is; `except` hears nothing.
void pushFamily(Request& r, int familyId, int except) {
    // Read again here, so callers save first. If the family has ended in the meantime, nothing is
    // sent.
    const auto family = loadFamily(r, familyId);
    if (!family) return;
    for (const auto& m : membersOf(r, familyId)) {
        if (m.roleId == except || !isOnline(r, m.roleId)) continue;
        // Built once for each receiver, because it contains that member's own devote, skills and
        // benefit.
        sendTo(r, m.roleId, infoFor(r, *family, m));
    }
}

// The receivers are those in the member table at this moment, the caller included, so it matters
// whether a member is dropped before or after the call.
void pushToMembers(Request& r, int familyId, const nudol::Message& message) {
    for (const auto& m : membersOf(r, familyId)) {
        if (isOnline(r, m.roleId)) sendTo(r, m.roleId, message);
    }
}

/// The role's own record again, so that its family id and name follow it.
void pushBase(Request& r, int roleId) {
    const auto role = r.world.role(roleId);
    if (!role) return;
    proto::m_role2_base_reload_toc reload;
    reload.m_base = ownRoleRecord(*role, world_sim::mapWorld(r.world)).m_base;
    // Asked for after the base record is built, and set over its family fields. The member row
    // must already be saved or dropped, or the old family is sent again.
    const auto family = family_store::membershipOf(r.world, roleId);
    reload.m_base.m_family_id = family.familyId;
    reload.m_base.m_family_name = family.familyName;
    {
        // The map's record of the role follows, for the next look of it on the map.
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        // A role that isn't on the map has no entry to correct.
        if (const auto player = w.players.find(roleId); player != w.players.end()) {
            player->second.familyId = family.familyId;
            player->second.familyName = family.familyName;
        }
    }
    // The locked block above ends before this call, as sendTo may look up the session and take the
    // same mutex.
    sendTo(r, roleId, reload);
}

// The event is stored first and then sent to the members online; the others find it through the
// event list. A newcomer saved beforehand hears of their own joining, and a member already dropped
// does not hear of the leaving.
void logEvent(Request& r, int familyId, const std::string& text) {
    store::Transaction tx(r.db());
    tx.prepare("INSERT INTO family_events(family_id, time, text) VALUES(?, ?, ?)")
        .bind(1, familyId)
        .bind(2, r.world.now())
        .bind(3, text)
        .run();
    tx.commit();
    proto::m_family_add_event_toc added;
    proto::p_family_event event;
    event.m_time = static_cast<int>(r.world.now());
    event.m_content = text;
    added.m_events.push_back(event);
    pushToMembers(r, familyId, added);
}

}  // namespace server::family_records
