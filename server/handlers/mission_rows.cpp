/*
 * Stores the missions a role holds in one of two forms: rows in the database when the role has
 * one, or a single text value in the role when it doesn't. Loading looks for the text first and
 * then reads the rows; saving to the database writes just the rows that differ and then drops the
 * text. A separate table marks roles whose line has begun, so that a role with no missions left
 * can be told from one that never had any. Text values left in the database are turned into rows
 * by the second schema step, through the same parser and writer.
 */
#include "server/handlers/mission_rows.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "server/core/world.h"
#include "server/store/schema.h"

namespace server::missions {

namespace {

// Servers before the missions' tables kept them as a value of the role: "id:status:step:previous:count/count/...",
// missions joined by ";". A role made in memory still does.
constexpr const char* kHeldValue = "missions";

// Declared ahead because the schema below names it as its second step, which needs the tables made
// by the first.
void moveValuesToRows(store::Transaction& tx);

const store::FeatureSchema missionTables(
    "missions", {
                    // 1: the missions a role holds, and the roles whose line has begun
                    "CREATE TABLE missions_held(role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
                    "  mission_id INTEGER NOT NULL, position INTEGER NOT NULL, status INTEGER NOT NULL,"
                    "  step INTEGER NOT NULL, previous INTEGER NOT NULL, counts TEXT NOT NULL,"
                    "  PRIMARY KEY(role_id, mission_id)) WITHOUT ROWID;"
                    "CREATE TABLE missions_begun(role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE)",
                    // 2: the missions that roles kept as a value of their own
                    moveValuesToRows,
                });

// Joins the counters with slashes, so 3, 0 and 5 become "3/0/5"; no counters give an empty text.
// countsOf() reads it back.
std::string countsText(const std::vector<int>& counts) {
    std::string text;
    for (std::size_t c = 0; c < counts.size(); ++c) text += (c ? "/" : "") + std::to_string(counts[c]);
    return text;
}

std::vector<int> countsOf(const std::string& text) {
    std::vector<int> counts;
    std::istringstream in(text);
    int count = 0;
    char slash = 0;
    // Stops at the first thing that isn't a number, keeping the counters read so far; an empty
    // text gives none.
    while (in >> count) {
        counts.push_back(count);
        in >> slash;
    }
    return counts;
}

// Reads what valueOf() writes: "12:2:1:0:3/0" is mission 12 with status 2, step 1, previous 0 and
// counters 3 and 0.
std::vector<Held> parseValue(const std::string& value) {
    std::vector<Held> held;
    std::istringstream entries(value);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        Held h;
        char colon = 0;
        std::istringstream in(entry);
        // An entry without its four leading numbers is dropped, and the rest are still read. The
        // counters after them may be missing.
        if (!(in >> h.id >> colon >> h.status >> colon >> h.step >> colon >> h.previous)) continue;
        std::string rest;
        if (in >> colon && std::getline(in, rest)) h.counts = countsOf(rest);
        held.push_back(h);
    }
    return held;
}

std::string valueOf(const std::vector<Held>& held) {
    std::ostringstream out;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Held& h = held[i];
        if (i) out << ';';
        out << h.id << ':' << h.status << ':' << h.step << ':' << h.previous << ':' << countsText(h.counts);
    }
    return out.str();
}

// A mission's stored fields without its id, which is the key of the map in readRows(). The
// comparison covers every field, so writeRows() can tell whether a row must be written.
struct Row {
    int position = 0;
    int status = 0, step = 0, previous = 0;
    std::string counts;
    bool operator==(const Row&) const = default;
};

std::map<int, Row> readRows(store::Transaction& tx, int roleId) {
    std::map<int, Row> rows;
    auto read =
        tx.prepare("SELECT mission_id, position, status, step, previous, counts FROM missions_held WHERE role_id = ?");
    read.bind(1, roleId);
    while (read.step()) {
        rows[static_cast<int>(read.integer(0))] = Row{.position = static_cast<int>(read.integer(1)),
                                                      .status = static_cast<int>(read.integer(2)),
                                                      .step = static_cast<int>(read.integer(3)),
                                                      .previous = static_cast<int>(read.integer(4)),
                                                      .counts = read.text(5)};
    }
    return rows;
}

// Brings the role's rows in line with the list, within the caller's transaction. If A, B and C are
// stored and B has gone, A is left alone, C is rewritten because its position falls from 2 to 1,
// and B's row is deleted.
void writeRows(store::Transaction& tx, int roleId, const std::vector<Held>& held) {
    const auto before = readRows(tx, roleId);
    std::set<int> kept;
    int position = 0;
    for (const Held& h : held) {
        // Skipping comes before position is raised, so a duplicate leaves no gap in the order.
        if (!kept.insert(h.id).second) continue;  // a mission held twice keeps its first
        const Row row{.position = position++,
                      .status = h.status,
                      .step = h.step,
                      .previous = h.previous,
                      .counts = countsText(h.counts)};
        const auto old = before.find(h.id);
        if (old != before.end() && old->second == row) continue;
        tx.prepare(
              "INSERT OR REPLACE INTO missions_held(role_id, mission_id, position, status, step, previous, "
              "counts) VALUES(?, ?, ?, ?, ?, ?, ?)")
            .bind(1, roleId)
            .bind(2, h.id)
            .bind(3, row.position)
            .bind(4, row.status)
            .bind(5, row.step)
            .bind(6, row.previous)
            .bind(7, row.counts)
            .run();
    }
    for (const auto& [id, row] : before) {
        if (!kept.contains(id))
            tx.prepare("DELETE FROM missions_held WHERE role_id = ? AND mission_id = ?")
                .bind(1, roleId)
                .bind(2, id)
                .run();
    }
    // Written for an empty list too, since this row is what lineBegun() looks for; a repeat is
    // ignored.
    tx.prepare("INSERT OR IGNORE INTO missions_begun(role_id) VALUES(?)").bind(1, roleId).run();
}

void moveValuesToRows(store::Transaction& tx) {
    // Gathers the values first, so the rows are written after the reading loop has ended.
    std::vector<std::pair<int, std::string>> values;
    auto read = tx.prepare("SELECT role_id, value FROM role_texts WHERE key = ? ORDER BY role_id");
    read.bind(1, kHeldValue);
    while (read.step()) values.emplace_back(static_cast<int>(read.integer(0)), read.text(1));
    // A role whose text was empty gets no mission rows but is still marked as begun.
    for (const auto& [roleId, value] : values) writeRows(tx, roleId, parseValue(value));
    tx.prepare("DELETE FROM role_texts WHERE key = ?").bind(1, kHeldValue).run();
}

}  // namespace

std::vector<Held> loadHeld(const Role& role) {
    // The text wins over the rows when both exist, and a role without a database and without the
    // text holds nothing.
    if (const auto it = role.texts.find(kHeldValue); it != role.texts.end()) return parseValue(it->second);
    std::vector<Held> held;
    if (!role.db) return held;
    store::Transaction tx(*role.db);
    auto read = tx.prepare(
        "SELECT mission_id, status, step, previous, counts FROM missions_held WHERE role_id = ? "
        "ORDER BY position, mission_id");
    read.bind(1, role.id);
    while (read.step()) {
        held.push_back(Held{.id = static_cast<int>(read.integer(0)),
                            .status = static_cast<int>(read.integer(1)),
                            .step = static_cast<int>(read.integer(2)),
                            .previous = static_cast<int>(read.integer(3)),
                            .counts = countsOf(read.text(4))});
    }
    return held;
}

void saveHeld(Role& role, const std::vector<Held>& held) {
    if (!role.db) {
        role.texts[kHeldValue] = valueOf(held);
        return;
    }
    store::Transaction tx(*role.db);
    writeRows(tx, role.id, held);
    tx.commit();
    // Must follow the commit: loadHeld() prefers the text, so a leftover one would hide the rows
    // just written.
    role.texts.erase(kHeldValue);
}

bool lineBegun(const Role& role) {
    // The presence of the text is enough, even if it is empty, because saveHeld() writes it for an
    // empty list as well.
    if (role.texts.contains(kHeldValue)) return true;
    if (!role.db) return false;
    store::Transaction tx(*role.db);
    return tx.prepare("SELECT 1 FROM missions_begun WHERE role_id = ?").bind(1, role.id).oneInteger().has_value();
}

}  // namespace server::missions
