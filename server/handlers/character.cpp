// The character screens' side of the local server: the worn equipment group, skills and their costs, fashions,
// titles, the head photo, and another player's record. The role's choices live in the feature's own tables; money
// and goods go through the role's item store. Every refusal carries its reason.

#include <algorithm>
#include <memory>
#include <mutex>

#include "data/fashion_table.h"
#include "data/skill_tree_suit_tables.h"
#include "data/title_cheats_tables.h"
#include "protocol/messages/growth/m_shizhuang_load_toc.h"
#include "protocol/messages/growth/m_shizhuang_load_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_tos.h"
#include "protocol/messages/growth/m_shizhuang_unload_toc.h"
#include "protocol/messages/growth/m_shizhuang_unload_tos.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_load_tos.h"
#include "protocol/messages/growth/m_title_lock_toc.h"
#include "protocol/messages/growth/m_title_lock_tos.h"
#include "protocol/messages/growth/m_title_unload_toc.h"
#include "protocol/messages/growth/m_title_unload_tos.h"
#include "protocol/messages/growth/m_title_unlock_toc.h"
#include "protocol/messages/growth/m_title_unlock_tos.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/growth/p_shizhuang_info.h"
#include "protocol/messages/growth/p_title_info.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_tos.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"
#include "protocol/messages/role/m_role2_head_submit_toc.h"
#include "protocol/messages/role/m_role2_head_submit_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/character_store.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/play_road.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"
#include "server/store/schema.h"

namespace server {

namespace {

// Texts handed to refuse. Each handler returns together with the refusal, so a refused request
// does not reach its success reply.
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoSuchGroup = "There are only three equipment sets.";
// The %d is filled in by withNumber, so the required level stays in the item tables and not in
// this text.
constexpr const char* kSwitchLevel = "Sets can be switched from level %d.";
constexpr const char* kNotYourSchool = "That skill belongs to another school.";
constexpr const char* kHighestLevel = "That skill is at its highest level.";
constexpr const char* kLevelTooLow = "Your level is too low for that.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kNoScrolls = "You lack the items that level needs.";
constexpr const char* kNoFashion = "There is no such fashion.";
constexpr const char* kNotForSale = "That fashion is not sold.";
constexpr const char* kOwnedAlready = "You own that fashion already.";
constexpr const char* kNoGold = "Not enough gold.";
// Shared by fashions and titles, like the next text, so neither names the kind of thing it speaks
// of.
constexpr const char* kNotOwned = "You do not own that.";
constexpr const char* kNotWorn = "You are not wearing that.";
constexpr const char* kNoTitle = "There is no such title.";
constexpr const char* kNotLocked = "That title is not locked.";
constexpr const char* kBadPhoto = "That photo cannot be used: send a JPEG of at most 64 KB.";
constexpr const char* kNoPhoto = "That photo is gone.";
constexpr const char* kNoSuchRole = "There is no such player.";

// Groups are numbered from 1 to this value. The refusal text above spells the count out as a word,
// so both must change together.
constexpr int kGroups = 3;
// Seconds in a day, 24 * 60 * 60. The 64-bit type also makes the product with a fashion's day
// count a 64-bit one.
constexpr std::int64_t kDay = 86400;
// Inclusive limit: a photo of 65535 bytes passes and one of 65536 is refused.
constexpr std::size_t kMostPhotoBytes = 65535;
/// Photo ids start far above every shipped head picture's id.
constexpr int kFirstPhotoId = 100000;
/// Every role holds the village's title for good.
constexpr int kStartingTitle = 1;

// An end_time of 0 means the fashion or title never runs out. The two-column keys allow one row
// per role and thing, which the OR IGNORE and OR REPLACE inserts below rely on. Photo ids are
// shared by all roles, while title state has a single row per role.
const store::FeatureSchema characterTables(
    "character", {
                     // 1: skills, fashions, titles and photos of a role
                     "CREATE TABLE character_skills(role_id INTEGER NOT NULL, skill_id INTEGER NOT NULL,"
                     "  level INTEGER NOT NULL, PRIMARY KEY(role_id, skill_id)) WITHOUT ROWID;"
                     "CREATE TABLE character_fashions(role_id INTEGER NOT NULL, type_id INTEGER NOT NULL,"
                     "  worn INTEGER NOT NULL, end_time INTEGER NOT NULL, PRIMARY KEY(role_id, type_id)) WITHOUT ROWID;"
                     "CREATE TABLE character_titles(role_id INTEGER NOT NULL, title_id INTEGER NOT NULL,"
                     "  end_time INTEGER NOT NULL, PRIMARY KEY(role_id, title_id)) WITHOUT ROWID;"
                     "CREATE TABLE character_title_state(role_id INTEGER PRIMARY KEY, worn INTEGER NOT NULL,"
                     "  locked INTEGER NOT NULL);"
                     "CREATE TABLE character_photos(id INTEGER PRIMARY KEY, role_id INTEGER NOT NULL,"
                     "  data BLOB NOT NULL)",
                 });

/// The server's own copy of the character tables, read once.
struct CharacterTables {
    data::XSkillTreeXml skills;
    data::XFashionXml fashions;
    data::XTitleXml titles;
};

// Loads the tables on the first call and returns the same object afterwards. The lock covers the
// check and the load, so two threads cannot both fill it. Row pointers taken from it can be kept
// by a handler, because the object is not replaced or reloaded here.
const CharacterTables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<CharacterTables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<CharacterTables>();
        loaded->skills.loadXml();
        loaded->fashions.loadXml();
        loaded->titles.loadXml();
    }
    return *loaded;
}

/// A money line of the attribute change, after the store changed it.
std::string withNumber(const char* format, int number) {
    // Puts the number in place of the first "%d" only; a text without one comes back unchanged.
    // With 30, kSwitchLevel becomes "Sets can be switched from level 30."
    std::string text = format;
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// --- Equipment group --------------------------------------------------------------------------------------------

void switchGroup(Request& r) {
    const auto request = requestAs<proto::m_equip_akey_replace_tos>(r);
    // Checked before anything is stored, because the group is saved exactly as the client sent it.
    if (request.m_group < 1 || request.m_group > kGroups)
        return refuse<proto::m_equip_akey_replace_toc>(r, kNoSuchGroup);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_equip_akey_replace_toc>(r, kNoRole);
    const int minimum = static_cast<int>(ItemTables::get().config.suitChangeMinLv);
    if (role->number("level", 1) < minimum) {
        return refuse<proto::m_equip_akey_replace_toc>(r, withNumber(kSwitchLevel, minimum));
    }
    // Only the active group number changes. The worn entries of every group stay in the store, and
    // sendOtherRole later picks out those whose group matches this number.
    r.world.updateRole(role->id, [&](Role& changed) {
        auto store = ItemStore::load(changed);
        store.group = request.m_group;
        store.save(changed);
    });
    proto::m_equip_akey_replace_toc reply;
    reply.m_group = request.m_group;
    r.session.push(reply);
}

// --- Skills -----------------------------------------------------------------------------------------------------

int skillLevel(store::Transaction& tx, int roleId, int skillId) {
    // Gives 0 when the role has no row for the skill, so that level + 1 in learnSkill is level 1
    // for a skill not yet learned.
    auto query = tx.prepare("SELECT level FROM character_skills WHERE role_id = ? AND skill_id = ?");
    query.bind(1, roleId).bind(2, skillId);
    return static_cast<int>(query.oneInteger().value_or(0));
}

// Raises one skill by one level. The checks run from school to highest level to role level, and
// the price is taken last, so nothing is paid for a raise that the tables do not allow.
void learnSkill(Request& r) {
    const auto request = requestAs<proto::m_skill_category_learn_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_skill_category_learn_toc>(r, kNoRole);
    const int category = static_cast<int>(role->number("category", 1));
    // A role's school skills exist before its first raise.
    learnedSkills(r.db(), role->id, category, static_cast<int>(role->number("level", 1)));
    // Opened only after learnedSkills has committed its own transaction, so the level read next
    // includes the rows it may just have added.
    store::Transaction tx(r.db());
    const int level = skillLevel(tx, role->id, request.m_skill_id);
    // The level 1 row serves to find the skill's school. An unknown skill id has no such row and
    // gets the same refusal as a skill of another school.
    const auto* first = tables().skills.skillTreeData(request.m_skill_id, 1);
    if (first == nullptr || first->category != category) {
        return refuse<proto::m_skill_category_learn_toc>(r, kNotYourSchool);
    }
    // Needs and costs come from the row of the level being reached: a skill at level 3 is judged
    // and paid by its level 4 row. No such row means level 3 was the last.
    const auto* next = tables().skills.skillTreeData(request.m_skill_id, level + 1);
    if (next == nullptr) return refuse<proto::m_skill_category_learn_toc>(r, kHighestLevel);
    if (role->number("level", 1) < next->need_role_level) {
        return refuse<proto::m_skill_category_learn_toc>(r, kLevelTooLow);
    }
    // These carry the outcome out of the lambda below, whose return leaves only the lambda and not
    // the handler.
    std::string refusal;
    BagChange change;
    std::int64_t silver = 0;
    r.world.updateRole(role->id, [&](Role& changed) {
        auto store = ItemStore::load(changed);
        // The store is a local copy until save is called. Both refusals return before that, so the
        // role keeps its silver and items even if take had already begun to change the copy.
        if (store.silver < next->need_silver) {
            refusal = kNoSilver;
            return;
        }
        // A row with no item id or no count costs silver alone, and take is then not called.
        if (next->need_cosume_id != 0 && next->need_cosume_num > 0 &&
            !store.take(next->need_cosume_id, next->need_cosume_num, change.changed, change.deleted)) {
            refusal = kNoScrolls;
            return;
        }
        change.cellsOut = change.deleted;
        store.silver -= next->need_silver;
        silver = store.silver;
        store.save(changed);
    });
    // Must come before the insert, or a role that could not pay would still get the level.
    if (!refusal.empty()) return refuse<proto::m_skill_category_learn_toc>(r, refusal);
    // Replaces the row of the old level, or adds the first one for a skill the role did not have.
    tx.prepare("INSERT OR REPLACE INTO character_skills(role_id, skill_id, level) VALUES(?, ?, ?)")
        .bind(1, role->id)
        .bind(2, request.m_skill_id)
        .bind(3, level + 1)
        .run();
    tx.commit();
    // The client hears of the bag and the silver only after the new level is committed, so a
    // refused raise shows it no change.
    change.push(r.session);
    // Sends the balance left after paying, not the price. A free raise leaves the silver as it was
    // and sends no money line.
    if (next->need_silver > 0) commerce_money::pushMoney(r.session, commerce_money::kKindSilver, silver);
    proto::m_skill_category_learn_toc reply;
    reply.m_skill.m_skill_id = request.m_skill_id;
    reply.m_skill.m_level = level + 1;
    r.session.push(reply);
}

// --- Fashions ---------------------------------------------------------------------------------------------------

void sendFashions(Request& r) {
    // Clears out expired fashions and then lists the rest in one transaction, so the reply holds
    // only what the role still has.
    proto::m_shizhuang_shop_info_toc reply;
    store::Transaction tx(r.db());
    // A fashion whose time ran out is gone.
    tx.prepare("DELETE FROM character_fashions WHERE role_id = ? AND end_time > 0 AND end_time < ?")
        .bind(1, r.session.roleId)
        .bind(2, r.world.now())
        .run();
    auto rows = tx.prepare("SELECT type_id, worn, end_time FROM character_fashions WHERE role_id = ? ORDER BY type_id");
    rows.bind(1, r.session.roleId);
    while (rows.step()) {
        proto::p_shizhuang_info fashion;
        fashion.m_type_id = static_cast<int>(rows.integer(0));
        fashion.m_is_load = rows.integer(1) != 0;
        fashion.m_end_time = static_cast<int>(rows.integer(2));
        reply.m_fashions.push_back(fashion);
    }
    tx.commit();
    r.session.push(reply);
}

bool ownsFashion(store::Transaction& tx, int roleId, int typeId, bool* worn = nullptr) {
    // A missing row and a row with worn = 0 are different answers: the optional is empty in the
    // first case and holds 0 in the second. The worn flag, if asked for, is set to false in both.
    auto query = tx.prepare("SELECT worn FROM character_fashions WHERE role_id = ? AND type_id = ?");
    query.bind(1, roleId).bind(2, typeId);
    const auto found = query.oneInteger();
    if (worn) *worn = found.value_or(0) != 0;
    return found.has_value();
}

// Sells a fashion for gold. Ownership is checked before the gold is touched, so asking again for
// an owned fashion costs nothing.
void buyFashion(Request& r) {
    const auto request = requestAs<proto::m_shizhuang_shop_buy_tos>(r);
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_shizhuang_shop_buy_toc>(r, kNoRole);
    const auto* fashion = tables().fashions.GetFashionData(request.m_type_id);
    if (fashion == nullptr) return refuse<proto::m_shizhuang_shop_buy_toc>(r, kNoFashion);
    // A price of zero or less marks a fashion that exists but cannot be bought; without this check
    // it would be given away.
    if (fashion->price <= 0) return refuse<proto::m_shizhuang_shop_buy_toc>(r, kNotForSale);
    store::Transaction tx(r.db());
    if (ownsFashion(tx, r.session.roleId, request.m_type_id)) {
        return refuse<proto::m_shizhuang_shop_buy_toc>(r, kOwnedAlready);
    }
    std::string refusal;
    std::int64_t gold = 0;
    r.world.updateRole(r.session.roleId, [&](Role& changed) {
        auto store = ItemStore::load(changed);
        // The table's price, whatever the request says.
        if (store.gold < fashion->price) {
            refusal = kNoGold;
            return;
        }
        store.gold -= fashion->price;
        gold = store.gold;
        store.save(changed);
    });
    if (!refusal.empty()) return refuse<proto::m_shizhuang_shop_buy_toc>(r, refusal);
    // The time starts at the purchase. With maxdays 7 the end is now + 604800; with 0 it is stored
    // as 0, which sendFashions takes as no end.
    const std::int64_t end = fashion->maxdays > 0 ? r.world.now() + fashion->maxdays * kDay : 0;
    // The new fashion starts unworn; wearFashion is what puts it on. A plain INSERT is enough
    // because ownsFashion found no row in this same transaction.
    tx.prepare("INSERT INTO character_fashions(role_id, type_id, worn, end_time) VALUES(?, ?, 0, ?)")
        .bind(1, r.session.roleId)
        .bind(2, request.m_type_id)
        .bind(3, end)
        .run();
    tx.commit();
    commerce_money::pushMoney(r.session, commerce_money::kKindGold, gold);
    r.session.push(proto::m_shizhuang_shop_buy_toc{});
}

void wearFashion(Request& r) {
    const auto request = requestAs<proto::m_shizhuang_load_tos>(r);
    store::Transaction tx(r.db());
    if (!ownsFashion(tx, r.session.roleId, request.m_type_id)) return refuse<proto::m_shizhuang_load_toc>(r, kNotOwned);
    // The comparison gives 1 for the chosen fashion and 0 for the others, so one statement puts it
    // on and takes the old one off. For a role with 3, 5 and 8 that wears 5, the flags become 0,
    // 1, 0.
    tx.prepare("UPDATE character_fashions SET worn = (type_id = ?) WHERE role_id = ?")
        .bind(1, request.m_type_id)
        .bind(2, r.session.roleId)
        .run();
    tx.commit();
    r.session.push(proto::m_shizhuang_load_toc{});
}

void takeOffFashion(Request& r) {
    const auto request = requestAs<proto::m_shizhuang_unload_tos>(r);
    store::Transaction tx(r.db());
    bool worn = false;
    // A fashion that is not owned and one that is owned but not worn get the same refusal.
    if (!ownsFashion(tx, r.session.roleId, request.m_type_id, &worn) || !worn) {
        return refuse<proto::m_shizhuang_unload_toc>(r, kNotWorn);
    }
    tx.prepare("UPDATE character_fashions SET worn = 0 WHERE role_id = ? AND type_id = ?")
        .bind(1, r.session.roleId)
        .bind(2, request.m_type_id)
        .run();
    tx.commit();
    r.session.push(proto::m_shizhuang_unload_toc{});
}

// --- Titles -----------------------------------------------------------------------------------------------------

struct TitleState {
    // Title ids, with 0 for none. The two are independent: wearing a title does not lock it, and
    // locking one does not put it on.
    int worn = 0;
    int locked = 0;
};

TitleState titleState(store::Transaction& tx, int roleId) {
    // A role without a row yet gets zeros, which is the state of nothing worn and nothing locked.
    auto query = tx.prepare("SELECT worn, locked FROM character_title_state WHERE role_id = ?");
    query.bind(1, roleId);
    if (!query.step()) return {};
    return {static_cast<int>(query.integer(0)), static_cast<int>(query.integer(1))};
}

void saveTitleState(store::Transaction& tx, int roleId, const TitleState& state) {
    // Writes the whole row, so callers first read the state with titleState and change one field;
    // a state built from scratch would wipe the other.
    tx.prepare("INSERT OR REPLACE INTO character_title_state(role_id, worn, locked) VALUES(?, ?, ?)")
        .bind(1, roleId)
        .bind(2, state.worn)
        .bind(3, state.locked)
        .run();
}

/// Whether the role holds the title now (owned, and not past its end).
bool holdsTitle(store::Transaction& tx, int roleId, int titleId, std::int64_t now) {
    auto query = tx.prepare("SELECT end_time FROM character_titles WHERE role_id = ? AND title_id = ?");
    query.bind(1, roleId).bind(2, titleId);
    const auto end = query.oneInteger();
    // An end of 0 never runs out. With an end of 1000 the title is still held at 1000 and no
    // longer at 1001, the same border as for fashions.
    return end && (*end <= 0 || *end >= now);
}

// Answers with the role's titles and also tidies the stored state, so a request to list them
// writes to the database as well.
void sendTitles(Request& r) {
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_title_info_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    // Gives the starting title to a role that lacks it. OR IGNORE leaves an existing row as it is,
    // so repeated requests add nothing.
    tx.prepare("INSERT OR IGNORE INTO character_titles(role_id, title_id, end_time) VALUES(?, ?, 0)")
        .bind(1, r.session.roleId)
        .bind(2, kStartingTitle)
        .run();
    proto::m_title_info_toc reply;
    auto rows = tx.prepare("SELECT title_id, end_time FROM character_titles WHERE role_id = ? ORDER BY title_id");
    rows.bind(1, r.session.roleId);
    // Titles past their end are not removed here, unlike fashions: they are listed with their end
    // time, and holdsTitle decides whether they still count.
    while (rows.step()) {
        proto::p_title_info title;
        title.m_title_id = static_cast<int>(rows.integer(0));
        title.m_end_time = static_cast<int>(rows.integer(1));
        reply.m_titles.push_back(title);
    }
    auto state = titleState(tx, r.session.roleId);
    // A worn or locked title that ran out is neither any more.
    const auto now = r.world.now();
    if (state.worn != 0 && !holdsTitle(tx, r.session.roleId, state.worn, now)) state.worn = 0;
    if (state.locked != 0 && !holdsTitle(tx, r.session.roleId, state.locked, now)) state.locked = 0;
    // Stored as well as sent, so a title that ran out does not come back as worn when the state is
    // next read.
    saveTitleState(tx, r.session.roleId, state);
    tx.commit();
    reply.m_load_title_id = state.worn;
    reply.m_lock_title_id = state.locked;
    r.session.push(reply);
}

/// A change of the worn or locked title: `set` gives the new state or a refusal.
template <class Tos, class Toc>
void titleAction(Request& r, std::string (*set)(TitleState&, int titleId, bool held)) {
    // Shared path of the four title requests: the title must exist in the tables, then set decides
    // on the stored state and whether the title is held. The message types differ only in name, so
    // Tos and Toc both need an m_title_id.
    const auto request = requestAs<Tos>(r);
    if (!tables().titles.getData(request.m_title_id)) return refuse<Toc>(r, kNoTitle);
    store::Transaction tx(r.db());
    auto state = titleState(tx, r.session.roleId);
    const bool held = holdsTitle(tx, r.session.roleId, request.m_title_id, r.world.now());
    // An empty text means success. On a refusal the handler returns before the state is saved, so
    // nothing that set did to its local copy lasts.
    if (const auto refusal = set(state, request.m_title_id, held); !refusal.empty()) return refuse<Toc>(r, refusal);
    saveTitleState(tx, r.session.roleId, state);
    tx.commit();
    Toc reply;
    reply.m_title_id = request.m_title_id;
    r.session.push(reply);
}

// Putting on a title overwrites the worn id, so the former one needs no separate unload.
std::string loadTitle(TitleState& state, int id, bool held) {
    if (!held) return kNotOwned;
    state.worn = id;
    return {};
}

// Ignores whether the title is still held, so one that ran out while worn can still be taken off.
// The id must match the worn one.
std::string unloadTitle(TitleState& state, int id, bool) {
    if (state.worn != id) return kNotWorn;
    state.worn = 0;
    return {};
}

// Only one title can be locked at a time; locking another replaces it.
std::string lockTitle(TitleState& state, int id, bool held) {
    if (!held) return kNotOwned;
    state.locked = id;
    return {};
}

// Like unloadTitle, works on the stored id alone, so an expired title can still be unlocked.
std::string unlockTitle(TitleState& state, int id, bool) {
    if (state.locked != id) return kNotLocked;
    state.locked = 0;
    return {};
}

// --- Head photo -------------------------------------------------------------------------------------------------

/// A JPEG's start and a size the message can carry; what others will draw is checked again on their side.
bool acceptablePhoto(const std::string& bytes) {
    // The size test comes first so that bytes 0 and 1 exist when they are read. The casts matter
    // where char is signed: there 0xFF would read as -1 and never equal 255. FF D8 is the marker
    // that opens every JPEG.
    return bytes.size() >= 4 && bytes.size() <= kMostPhotoBytes && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

// Stores the photo under a new id, then carries that id to the saved role, to the player on the
// live map and to the client, in that order.
void submitPhoto(Request& r) {
    const auto request = requestAs<proto::m_role2_head_submit_tos>(r);
    const auto role = r.world.role(r.session.roleId);
    if (!role) return refuse<proto::m_role2_head_submit_toc>(r, kNoRole);
    if (!acceptablePhoto(request.m_data)) return refuse<proto::m_role2_head_submit_toc>(r, kBadPhoto);
    store::Transaction tx(r.db());
    // The highest id is read before the old photo is deleted, so each upload gets a higher id than
    // the last. An empty table gives max(1, 100000) = 100000, and the next photo gets 100001.
    const auto last = tx.prepare("SELECT MAX(id) FROM character_photos").oneInteger().value_or(0);
    const int id = static_cast<int>(std::max<std::int64_t>(last + 1, kFirstPhotoId));
    tx.prepare("INSERT INTO character_photos(id, role_id, data) VALUES(?, ?, ?)")
        .bind(1, id)
        .bind(2, role->id)
        .bindBlob(3, request.m_data)
        .run();
    // The new photo replaces the role's earlier ones: a role keeps one.
    tx.prepare("DELETE FROM character_photos WHERE role_id = ? AND id <> ?").bind(1, role->id).bind(2, id).run();
    tx.commit();
    // Done after the commit, so the role does not point at a photo that is not stored yet.
    r.world.updateRole(role->id, [id](Role& changed) { changed.numbers["head"] = id; });
    auto& live = world_sim::mapWorld(r.world);
    {
        // The live player keeps its own copy of the head, which must follow the saved one. A role
        // that is not on any map has no entry and is skipped. The inner block ends the lock before
        // the record is built and sent.
        std::lock_guard lock(live.mutex);
        if (const auto found = live.players.find(role->id); found != live.players.end()) found->second.head = id;
    }
    r.session.push(proto::m_role2_head_submit_toc{});
    // The own record with the new head.
    if (const auto changed = r.world.role(role->id)) {
        proto::m_role2_base_reload_toc reload;
        reload.m_base = ownRoleRecord(*changed, live).m_base;
        r.session.push(reload);
    }
}

void sendPhoto(Request& r) {
    const auto request = requestAs<proto::m_role2_head_get_tos>(r);
    // Looks the photo up by its id alone, without regard to the role it belongs to. An id whose
    // photo has since been replaced finds no row and is refused.
    store::Transaction tx(r.db());
    auto query = tx.prepare("SELECT data FROM character_photos WHERE id = ?");
    query.bind(1, request.m_head);
    const auto data = query.oneText();
    tx.commit();
    if (!data) return refuse<proto::m_role2_head_get_toc>(r, kNoPhoto);
    proto::m_role2_head_get_toc reply;
    reply.m_head = request.m_head;
    reply.m_data = *data;
    r.session.push(reply);
}

// --- Another player's record ------------------------------------------------------------------------------------

void sendOtherRole(Request& r) {
    // Builds the record from the saved role and its item store, not from the live map, so the
    // player asked about need not be online.
    const auto request = requestAs<proto::m_role2_getroleattr_tos>(r);
    const auto role = r.world.role(request.m_role_id);
    if (!role) return refuse<proto::m_role2_getroleattr_toc>(r, kNoSuchRole);
    proto::m_role2_getroleattr_toc reply;
    reply.m_type = request.m_type;
    auto& info = reply.m_role_info;
    info.m_role_id = role->id;
    info.m_role_name = role->name;
    info.m_level = static_cast<int>(role->number("level", 1));
    info.m_category = static_cast<int>(role->number("category", 1));
    info.m_skin.m_category = info.m_category;
    info.m_skin.m_head = static_cast<int>(role->number("head", 0));
    // A role without a head of its own is shown with its category number as the head: category 2
    // gives head 2.
    if (info.m_skin.m_head == 0) info.m_skin.m_head = info.m_category;
    // Starting values by level; the worn equipment below adds to the hit points.
    info.m_max_hp = world_sim::maxHpOfLevel(info.m_level);
    info.m_load_weight = world_sim::loadWeightOfLevel(info.m_level);
    const auto store = ItemStore::load(*role);
    for (const auto& worn : store.worn) {
        // Only the active group counts, the one chosen through switchGroup; equipment of the other
        // groups is neither shown nor added up.
        if (worn.m_group != store.group) continue;
        const auto goods = std::find_if(store.goods.begin(), store.goods.end(),
                                        [&](const proto::p_goods& g) { return g.m_id == worn.m_goods_id; });
        // A worn entry whose goods are not in the store is left out whole. The two lists therefore
        // stay in step: the same position in m_equips and m_goods means the same item.
        if (goods == store.goods.end()) continue;
        info.m_equips.push_back(worn);
        info.m_goods.push_back(*goods);
        // Attribute types 5, 7 and 1 go to attack, defense and hit points; other types are not
        // summed here. With 1000 hit points by level and two items that add 50 and 30, the total
        // is 1080.
        for (const auto& line : goods->m_base_attrs) {
            if (line.m_attr_type == 5) info.m_attack += line.m_attr_value;
            if (line.m_attr_type == 7) info.m_defense += line.m_attr_value;
            if (line.m_attr_type == 1) info.m_max_hp += line.m_attr_value;
        }
        info.m_score += goods->m_score;
    }
    r.session.push(reply);
}

// Ties each request name to its handler. The title requests go through small lambdas because
// titleAction needs its message types and its set function fixed, while a handler takes only the
// request.
void install(HandlerSet& set) {
    set.on(proto::m_equip_akey_replace_tos::kName, switchGroup);
    set.on(proto::m_skill_category_learn_tos::kName, learnSkill);
    set.on(proto::m_shizhuang_shop_info_tos::kName, sendFashions);
    set.on(proto::m_shizhuang_shop_buy_tos::kName, buyFashion);
    set.on(proto::m_shizhuang_load_tos::kName, wearFashion);
    set.on(proto::m_shizhuang_unload_tos::kName, takeOffFashion);
    set.on(proto::m_title_info_tos::kName, sendTitles);
    set.on(proto::m_title_load_tos::kName,
           [](Request& r) { titleAction<proto::m_title_load_tos, proto::m_title_load_toc>(r, loadTitle); });
    set.on(proto::m_title_unload_tos::kName,
           [](Request& r) { titleAction<proto::m_title_unload_tos, proto::m_title_unload_toc>(r, unloadTitle); });
    set.on(proto::m_title_lock_tos::kName,
           [](Request& r) { titleAction<proto::m_title_lock_tos, proto::m_title_lock_toc>(r, lockTitle); });
    set.on(proto::m_title_unlock_tos::kName,
           [](Request& r) { titleAction<proto::m_title_unlock_tos, proto::m_title_unlock_toc>(r, unlockTitle); });
    set.on(proto::m_role2_head_submit_tos::kName, submitPhoto);
    set.on(proto::m_role2_head_get_tos::kName, sendPhoto);
    set.on(proto::m_role2_getroleattr_tos::kName, sendOtherRole);
}

// Passes install on while the program's static objects are set up, so no call from elsewhere in
// this file is needed.
const FeatureHandlers registered(install);

}  // namespace

// Fills in the skills a role should have by now, then returns them all in order of id. It opens
// and commits its own transaction, so learnSkill calls it before starting one.
std::vector<proto::p_role_skill> learnedSkills(store::Database& db, int roleId, int category, int roleLevel) {
    store::Transaction tx(db);
    auto count = tx.prepare("SELECT COUNT(*) FROM character_skills WHERE role_id = ?");
    count.bind(1, roleId);
    // A role with no skill rows at all gets its school's skills at level 1, whatever its own
    // level.
    if (count.oneInteger().value_or(0) == 0) {
        for (const int skill : schoolSkills(category)) {
            // A plain INSERT, so schoolSkills must name each skill once: a repeat would break the
            // table's primary key.
            tx.prepare("INSERT INTO character_skills(role_id, skill_id, level) VALUES(?, ?, 1)")
                .bind(1, roleId)
                .bind(2, skill)
                .run();
        }
    }
    for (const int skill : tables().skills.categorySkills(category)) {
        const auto* first = tables().skills.skillTreeData(skill, 1);
        // Adds skills whose first level costs no item, once the role's level is high enough: one
        // that needs level 10 is passed over at 9 and added at 10. Skills that do cost an item are
        // left to learnSkill, which takes it.
        if (first == nullptr || first->need_cosume_id != 0 || first->need_role_level > roleLevel) continue;
        // OR IGNORE keeps the row of a skill already known, so a raised level is not set back to 1
        // on later calls.
        tx.prepare("INSERT OR IGNORE INTO character_skills(role_id, skill_id, level) VALUES(?, ?, 1)")
            .bind(1, roleId)
            .bind(2, skill)
            .run();
    }
    std::vector<proto::p_role_skill> skills;
    auto rows = tx.prepare("SELECT skill_id, level FROM character_skills WHERE role_id = ? ORDER BY skill_id");
    rows.bind(1, roleId);
    while (rows.step()) {
        proto::p_role_skill skill;
        skill.m_skill_id = static_cast<int>(rows.integer(0));
        skill.m_level = static_cast<int>(rows.integer(1));
        skills.push_back(skill);
    }
    tx.commit();
    return skills;
}

}  // namespace server
