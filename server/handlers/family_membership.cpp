// The families' membership: the list of families, founding one, applying and dealing with applications,
// leaving, firing, the posts, the notices and the record of events.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "protocol/messages/family_country/m_family_apply_add_toc.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_tos.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_tos.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_create_tos.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_event_list_tos.h"
#include "protocol/messages/family_country/m_family_fire_toc.h"
#include "protocol/messages/family_country/m_family_fire_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/m_family_list_tos.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/m_family_member_change_tos.h"
#include "protocol/messages/family_country/m_family_quit_toc.h"
#include "protocol/messages/family_country/m_family_quit_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/m_family_set_notice_tos.h"
#include "protocol/messages/family_country/p_family_apply_info.h"
#include "protocol/messages/family_country/p_family_event.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_records.h"
#include "server/handlers/item_store.h"
#include "server/store/database.h"

namespace server {

namespace {

using namespace family_records;

// Decides who belongs to a family, with what post, and what the family says of itself. A role has
// one member row at most, so founding a family and accepting an applicant both check for an
// existing row before they save. Handlers change copies and write whole rows back, and they do so
// before they push, because the pushes look up the family and its members again. Posts are numbers
// that rank downwards from the head to the apprentice, and most rights come down to comparing two
// of them. Listing, founding and applying need only a role; the other requests start from the
// caller's own family.
constexpr const char* kInFamily = "You are in a family already.";
constexpr const char* kNoSuchFamily = "That family does not exist.";
constexpr const char* kLowLevel = "Your level is too low to found a family.";
constexpr const char* kBadName = "A family name has 1 to 12 characters and no spaces.";
constexpr const char* kNameTaken = "A family of that name exists already.";
constexpr const char* kOtherCountry = "That family belongs to another country.";
constexpr const char* kAppliedAlready = "You have applied to that family already.";
constexpr const char* kNoApplication = "That application is no longer waiting.";
constexpr const char* kJoinedElsewhere = "That player has joined another family.";
constexpr const char* kFamilyFull = "The family has no room for another member.";
constexpr const char* kNotMember = "That player is not in your family.";
constexpr const char* kBadPost = "That post cannot be given.";
constexpr const char* kBadText = "Texts have at most 300 characters.";
constexpr const char* kBadKind = "There is no such notice.";

// Families of all countries are listed, although applyAdd accepts only one of the role's own
// country.
void list(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_family_list_toc>(r, kNoRole);
    proto::m_family_list_toc reply;
    std::vector<int> ids;
    {
        // The ids are gathered and the transaction ended first, since loadFamily and membersOf
        // open transactions of their own for every id.
        store::Transaction tx(r.db());
        auto read = tx.prepare("SELECT id FROM families ORDER BY id");
        while (read.step()) ids.push_back(static_cast<int>(read.integer(0)));
        tx.commit();
    }
    for (const int id : ids) {
        // An id whose row has gone in the meantime is left out.
        if (const auto f = loadFamily(r, id)) {
            reply.m_families.push_back(summaryOf(r, *f, static_cast<int>(membersOf(r, id).size())));
        }
    }
    reply.m_applied_ids = appliedBy(r, r.session.roleId);
    r.session.push(reply);
}

// The checks run from the role to the name, then the price is taken, and the rows are written
// last; a refusal at any check costs nothing.
void create(Request& r) {
    const auto request = requestAs<proto::m_family_create_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_family_create_toc>(r, kNoRole);
    if (loadMember(r, role->id)) return refuse<proto::m_family_create_toc>(r, kInFamily);
    const auto& config = ItemTables::get().config.family;
    if (role->number("level", 1) < config.fullfunc_level) return refuse<proto::m_family_create_toc>(r, kLowLevel);
    // validText accepts an empty text, so emptiness is tested apart. The last argument refuses
    // blanks within the name.
    if (request.m_family_name.empty() || !validText(request.m_family_name, kNameLimit, true)) {
        return refuse<proto::m_family_create_toc>(r, kBadName);
    }
    {
        store::Transaction tx(r.db());
        auto taken = tx.prepare("SELECT COUNT(*) FROM families WHERE name = ?");
        taken.bind(1, request.m_family_name);
        // Looked up before paying, so that a taken name costs nothing. The comparison is exact:
        // "Wolves" and "wolves" are two names.
        const bool exists = taken.oneInteger().value_or(0) > 0;
        tx.commit();
        if (exists) return refuse<proto::m_family_create_toc>(r, kNameTaken);
    }
    bool paid = false;
    ItemStore before, after;
    r.world.updateRole(role->id, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        // When the price can't be paid, the role is left unsaved and `after` stays empty; the
        // refusal below returns before either copy is used.
        paid = commerce_money::pay(s, 4, config.create_cost);
        if (!paid) return;
        s.save(saved);
        after = s;
    });
    if (!paid) return refuse<proto::m_family_create_toc>(r, kNoMoney);
    int id = 0;
    {
        store::Transaction tx(r.db());
        tx.prepare(
              "INSERT INTO families(name, level, skill_level, funds, country, leader_id, notice, recruit)"
              " VALUES(?, 1, 1, 0, ?, ?, '', '')")
            .bind(1, request.m_family_name)
            .bind(2, static_cast<int>(role->number("country", 0)))
            .bind(3, role->id)
            .run();
        // The id column is the table's rowid, so the last inserted rowid is the new family's id.
        // It has to be asked for before another insert on this connection.
        id = static_cast<int>(tx.prepare("SELECT last_insert_rowid()").oneInteger().value_or(0));
        // The founder's waiting applications go in the same transaction as the new family, so no
        // other family is left with an applicant who has a family already.
        tx.prepare("DELETE FROM family_applies WHERE role_id = ?").bind(1, role->id).run();
        tx.commit();
    }
    // This needs the id from the insert above. Fields not named here take the defaults of Member,
    // so the founder starts with a fresh standing.
    saveMember(
        r, {.roleId = role->id, .familyId = id, .post = kHead, .week = weekOf(r.world.now()), .joined = r.world.now()});
    commerce_money::pushPurse(r.session, BagChange{}, before, after);
    // Has to follow saveMember, as pushBase looks the membership up again.
    pushBase(r, role->id);
    proto::m_family_create_toc reply;
    reply.m_family_id = id;
    r.session.push(reply);
    logEvent(r, id, role->name + " founded the family.");
}

void info(Request& r) {
    const auto own = ownFamily<proto::m_family_info_toc>(r);
    if (!own) return;
    // The pair holds the member first and the family second, while infoFor takes them the other
    // way round.
    r.session.push(infoFor(r, own->second, own->first));
}

// A role may wait at several families at once, but only once at each. An application stays until
// it is dealt with, the role joins or founds a family, or the family ends.
void applyAdd(Request& r) {
    const int familyId = requestAs<proto::m_family_apply_add_tos>(r).m_family_id;
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_family_apply_add_toc>(r, kNoRole);
    if (loadMember(r, role->id)) return refuse<proto::m_family_apply_add_toc>(r, kInFamily);
    const auto family = loadFamily(r, familyId);
    if (!family) return refuse<proto::m_family_apply_add_toc>(r, kNoSuchFamily);
    // A role without a country counts as country 0 here and in create, so such roles can join one
    // another's families.
    if (family->country != role->number("country", 0)) return refuse<proto::m_family_apply_add_toc>(r, kOtherCountry);
    const auto applied = appliedBy(r, role->id);
    // The table's key is the family with the role, so a second insert would fail; the repeat is
    // caught here and gets its own answer.
    if (std::find(applied.begin(), applied.end(), familyId) != applied.end()) {
        return refuse<proto::m_family_apply_add_toc>(r, kAppliedAlready);
    }
    store::Transaction tx(r.db());
    tx.prepare("INSERT INTO family_applies(family_id, role_id) VALUES(?, ?)").bind(1, familyId).bind(2, role->id).run();
    tx.commit();
    r.session.push(proto::m_family_apply_add_toc{});
    // The officers online see the application's red dot at once.
    for (const auto& m : membersOf(r, familyId)) {
        // infoFor reads the waiting applications, so this has to come after the commit. It is
        // built for each officer apart because it holds the receiver's own standing.
        if (m.post <= 3 && isOnline(r, m.roleId)) sendTo(r, m.roleId, infoFor(r, *family, m));
    }
}

// Lists the applicants with the oldest application first.
proto::m_family_apply_info_toc applications(Request& r, int familyId) {
    proto::m_family_apply_info_toc reply;
    for (const int id : applicantsOf(r, familyId)) {
        const auto role = r.world.role(id);
        // An applicant whose role can't be found is passed over, and the rest are still sent.
        if (!role) continue;
        proto::p_family_apply_info a;
        a.m_role_id = id;
        a.m_role_name = role->name;
        a.m_level = static_cast<int>(role->number("level", 1));
        a.m_category = static_cast<int>(role->number("category", 1));
        a.m_faction_id = static_cast<int>(role->number("country", 0));
        a.m_head = static_cast<int>(role->number("head", 0));
        reply.m_applies.push_back(a);
    }
    return reply;
}

// Any member may read the list; the post matters only in applyDeal.
void applyInfo(Request& r) {
    const auto own = ownFamily<proto::m_family_apply_info_toc>(r);
    if (!own) return;
    r.session.push(applications(r, own->second.id));
}

// A deal of 1 accepts and 2 turns down. Both end the application, but only the first touches the
// member table.
void applyDeal(Request& r) {
    const auto request = requestAs<proto::m_family_apply_deal_tos>(r);
    const auto own = ownFamily<proto::m_family_apply_deal_toc>(r);
    if (!own) return;
    const auto& [me, family] = *own;
    if (me.post > kDealer) return refuse<proto::m_family_apply_deal_toc>(r, kNoRight);
    const auto waiting = applicantsOf(r, family.id);
    // The role must be waiting at this very family, so an officer can't take in someone who never
    // applied. An unknown deal value gets the same answer.
    if (std::find(waiting.begin(), waiting.end(), request.m_role_id) == waiting.end() ||
        (request.m_deal != 1 && request.m_deal != 2)) {
        return refuse<proto::m_family_apply_deal_toc>(r, kNoApplication);
    }
    // With `all` the role's applications to every family go, as they must when it joins; without
    // it only the one to this family goes and the others keep waiting.
    const auto removeApplication = [&](bool all) {
        store::Transaction tx(r.db());
        if (all) {
            tx.prepare("DELETE FROM family_applies WHERE role_id = ?").bind(1, request.m_role_id).run();
        } else {
            tx.prepare("DELETE FROM family_applies WHERE role_id = ? AND family_id = ?")
                .bind(1, request.m_role_id)
                .bind(2, family.id)
                .run();
        }
        tx.commit();
    };
    if (request.m_deal == 2) {
        removeApplication(false);
        r.session.push(proto::m_family_apply_deal_toc{});
        return;
    }
    // saveMember overwrites the row a role already has, so accepting without this check would pull
    // the player out of the other family. The outdated application is removed before the refusal.
    if (loadMember(r, request.m_role_id)) {
        removeApplication(false);
        return refuse<proto::m_family_apply_deal_toc>(r, kJoinedElsewhere);
    }
    const auto members = membersOf(r, family.id);
    const auto [limit, apprentices] = limitsOf(family.level);
    const auto held =
        std::count_if(members.begin(), members.end(), [](const Member& m) { return m.post == kApprentice; });
    // Two limits apply, and a newcomer counts against both, as everyone starts as an apprentice.
    // With room for 20 members and 5 apprentices, a family of 12 with 5 apprentices is full until
    // one of them is promoted or leaves.
    if (static_cast<int>(members.size()) >= limit || held >= apprentices) {
        return refuse<proto::m_family_apply_deal_toc>(r, kFamilyFull);
    }
    // Only now, with every check passed, are the applications removed; a family without room keeps
    // the application waiting.
    removeApplication(true);
    saveMember(r, {.roleId = request.m_role_id,
                   .familyId = family.id,
                   .post = kApprentice,
                   .week = weekOf(r.world.now()),
                   .joined = r.world.now()});
    r.session.push(proto::m_family_apply_deal_toc{});
    pushBase(r, request.m_role_id);
    logEvent(r, family.id, roleName(r, request.m_role_id) + " joined the family.");
    // The member list is read afresh, so the newcomer, if online, receives the family as well; the
    // officer who accepted is left out.
    pushFamily(r, family.id, r.session.roleId);
}

/// The next head when the head leaves: the highest post, then the most given, then the earliest to join.
std::optional<Member> successor(const std::vector<Member>& members, int leaving) {
    std::optional<Member> best;
    for (const auto& m : members) {
        // A family of one has nobody else, and the result is then empty.
        if (m.roleId == leaving) continue;
        // Strict comparisons keep the earlier entry on a tie. The third rule, earliest to join,
        // thus comes from the order of membersOf, which sorts by post and then by joining time. Of
        // post 2 with 500 given, post 2 with 800 and post 3 with 9000, the second is chosen.
        if (!best || m.post < best->post || (m.post == best->post && m.historyFunds > best->historyFunds)) best = m;
    }
    return best;
}

void quit(Request& r) {
    const auto own = ownFamily<proto::m_family_quit_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    // Read before the member is dropped, so the count includes the one leaving: 1 means that the
    // family ends.
    const auto members = membersOf(r, family.id);
    dropMember(r, me.roleId);
    // memberRecord shows this number for a member who is offline.
    r.world.updateRole(me.roleId, [&](Role& saved) { saved.numbers["family.seen"] = r.world.now(); });
    if (members.size() <= 1) {
        store::Transaction tx(r.db());
        // The last member takes the family along. Applications and events go in the same
        // transaction, so none is left pointing to a family that no longer exists.
        tx.prepare("DELETE FROM families WHERE id = ?").bind(1, family.id).run();
        tx.prepare("DELETE FROM family_applies WHERE family_id = ?").bind(1, family.id).run();
        tx.prepare("DELETE FROM family_events WHERE family_id = ?").bind(1, family.id).run();
        tx.commit();
    } else if (me.post == kHead) {
        // The head is held in two places, the member's post and the family's leaderId, and the two
        // must change together.
        if (auto next = successor(members, me.roleId)) {
            next->post = kHead;
            saveMember(r, *next);
            family.leaderId = next->roleId;
            saveFamily(r, family);
        }
    }
    r.session.push(proto::m_family_quit_toc{});
    // After dropMember the lookup finds no family, which clears the id and name on the client and
    // on the map.
    pushBase(r, me.roleId);
    // An ended family gets no event, since logEvent would store a row for it again.
    if (members.size() > 1) {
        logEvent(r, family.id, roleName(r, me.roleId) + " left the family.");
        pushFamily(r, family.id);
    }
}

void fire(Request& r) {
    const int target = requestAs<proto::m_family_fire_tos>(r).m_role_id;
    const auto own = ownFamily<proto::m_family_fire_toc>(r);
    if (!own) return;
    const auto& [me, family] = *own;
    const auto member = loadMember(r, target);
    if (!member || member->familyId != family.id) return refuse<proto::m_family_fire_toc>(r, kNotMember);
    // The target must stand strictly lower. This also keeps members from dismissing themselves, as
    // their own post equals itself.
    if (me.post > kDealer || me.post >= member->post) return refuse<proto::m_family_fire_toc>(r, kNoRight);
    // Sent while the target still has a member row, because the receivers are read from the member
    // table. The one dismissed hears it too.
    pushToMembers(r, family.id, [&] {
        proto::m_family_fire_toc fired;
        fired.m_role_id = target;
        return fired;
    }());
    dropMember(r, target);
    // The target then gets the same message as someone who left of their own will. If offline, it
    // gets nothing.
    sendTo(r, target, proto::m_family_quit_toc{});
    pushBase(r, target);
    // The row is gone by now, so this event reaches only those who remain.
    logEvent(r, family.id, roleName(r, target) + " was dismissed from the family.");
}

// Gives a post to a member of the caller's family. Giving the head's post is an exchange between
// two members and takes its own path.
void memberChange(Request& r) {
    const auto request = requestAs<proto::m_family_member_change_tos>(r);
    const auto own = ownFamily<proto::m_family_member_change_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    auto member = loadMember(r, request.m_role_id);
    if (!member || member->familyId != family.id) return refuse<proto::m_family_member_change_toc>(r, kNotMember);
    // mayGrant weighs three posts: the caller's, the member's present one and the one asked for.
    // It also rejects numbers outside the range of posts.
    if (!mayGrant(me.post, member->post, request.m_member_level)) {
        return refuse<proto::m_family_member_change_toc>(r, kBadPost);
    }
    // Kept before it is overwritten, as the old head needs it below.
    const int former = member->post;
    member->post = request.m_member_level;
    saveMember(r, *member);
    proto::m_family_member_change_toc changed;
    changed.m_member_level = member->post;
    changed.m_role_id = member->roleId;
    // The exchange leaves the family with exactly one head: if the head gives the post to a member
    // of post 3, that member becomes head and the old head gets post 3.
    if (member->post == kHead) {
        // The old head takes the new head's former post; the two hear the change, the others the whole family.
        me.post = former;
        saveMember(r, me);
        family.leaderId = member->roleId;
        saveFamily(r, family);
        r.session.push(changed);
        sendTo(r, member->roleId, changed);
        // Both member rows and the family row are saved by now, and infoFor reads the members
        // again, so these records show the exchange complete.
        for (const auto& m : membersOf(r, family.id)) {
            if (m.roleId != me.roleId && m.roleId != member->roleId && isOnline(r, m.roleId)) {
                sendTo(r, m.roleId, infoFor(r, family, m));
            }
        }
    } else {
        // Without an exchange the family row is unchanged, and the short message is enough for
        // everybody, the caller included.
        pushToMembers(r, family.id, changed);
    }
    logEvent(r, family.id, roleName(r, member->roleId) + " became " + std::to_string(member->post) + ".");
}

void setNotice(Request& r) {
    const auto request = requestAs<proto::m_family_set_notice_tos>(r);
    const auto own = ownFamily<proto::m_family_set_notice_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    if (me.post > kDealer) return refuse<proto::m_family_set_notice_toc>(r, kNoRight);
    // Type 1 is the notice and type 2 the recruiting text, the same numbers that summaryOf puts on
    // them.
    if (request.m_type != 1 && request.m_type != 2) return refuse<proto::m_family_set_notice_toc>(r, kBadKind);
    // An empty text passes and so clears the notice. Line breaks are allowed here, unlike in a
    // name.
    if (!validText(request.m_content, kTextLimit, false)) return refuse<proto::m_family_set_notice_toc>(r, kBadText);
    (request.m_type == 1 ? family.notice : family.recruit) = request.m_content;
    saveFamily(r, family);
    r.session.push(proto::m_family_set_notice_toc{});
    // A new recruiting text is only stored; members get it with the next family record they are
    // sent.
    if (request.m_type == 1) pushFamily(r, family.id, me.roleId);
}

void eventList(Request& r) {
    const auto own = ownFamily<proto::m_family_event_list_toc>(r);
    if (!own) return;
    proto::m_family_event_list_toc reply;
    store::Transaction tx(r.db());
    // Newest first: the client keeps them the other way round.
    auto read = tx.prepare("SELECT time, text FROM family_events WHERE family_id = ? ORDER BY id DESC LIMIT ?");
    // The limit bounds the reply alone; older events stay in the table.
    read.bind(1, own->second.id).bind(2, kEventsSent);
    while (read.step()) {
        proto::p_family_event event;
        event.m_time = static_cast<int>(read.integer(0));
        event.m_content = read.text(1);
        reply.m_events.push_back(event);
    }
    tx.commit();
    r.session.push(reply);
}

// Ties each request's name to its handler; a new handler has no effect until it has a line here.
void install(HandlerSet& set) {
    set.on(proto::m_family_list_tos::kName, list);
    set.on(proto::m_family_create_tos::kName, create);
    set.on(proto::m_family_info_tos::kName, info);
    set.on(proto::m_family_apply_add_tos::kName, applyAdd);
    set.on(proto::m_family_apply_info_tos::kName, applyInfo);
    set.on(proto::m_family_apply_deal_tos::kName, applyDeal);
    set.on(proto::m_family_quit_tos::kName, quit);
    set.on(proto::m_family_fire_tos::kName, fire);
    set.on(proto::m_family_member_change_tos::kName, memberChange);
    set.on(proto::m_family_set_notice_tos::kName, setNotice);
    set.on(proto::m_family_event_list_tos::kName, eventList);
}

const FeatureHandlers registered(install);

}  // namespace
}  // namespace server
