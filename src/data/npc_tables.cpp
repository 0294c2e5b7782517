/*
 * Loads NPCs, their actions and their jobs into three maps through one shared template that
 * filters out disabled rows. Lookups by id read those maps directly. Finding an NPC's position
 * also needs the table context, which supplies the role's country and the tile within the chosen
 * map, so its answer can change without a reload.
 */
#include "data/npc_tables.h"

#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

XNpcBase readNpc(const XmlRow& row) {
    return {.npc_id = row.integer("npc_id"),
            .npc_name = row.text("npc_name"),
            .job_id = row.integer("job_id"),
            .action_id = row.integers("action_id"),
            .plist = row.integer("plist"),
            .head = row.integer("head"),
            .bust = row.integer("bust"),
            .content = row.texts("content", '|'),
            .bubble = row.text("bubble"),
            .npc_type = row.integer("npc_type"),
            .map_id = row.integers("map_id"),
            .find_path = row.integer("find_path"),
            .sort = row.integer("sort"),
            .effect = row.text("effect")};
}

/// An NPC file: records whose int "enable" is 0 or absent are skipped.
template <class Record, class Read, class KeyOf>
void loadEnabled(std::map<int, Record>& map, const TableFile& file, Read read, KeyOf key) {
    readRecords(
        file, [&] { map.clear(); },
        [&](const XmlRow& row) {
            // Checked before the record is read and stored, so a disabled row cannot take the id
            // of a later enabled one. Among enabled rows with the same id, the first is kept.
            if (row.integer("enable") == 0) return;
            Record record = read(row);
            // The member pointer picks the id field, which lets one template serve three record
            // types with differently named keys.
            map.try_emplace(record.*key, std::move(record));
        });
}

}  // namespace

int XNpcBase::mapFor(int country) const {
    return valueAt(map_id, country);
}

// The three loads fill separate maps and do not read each other's, so each can also be run alone
// to refresh one table.
void XNpcXml::LoadNpcData() {
    LoadNpcBaseXml();
    LoadNpcActionXml();
    LoadNpcJobXml();
}

void XNpcXml::LoadNpcBaseXml() {
    loadEnabled(_npcs, {"npc_base.xml", "npcbase"}, readNpc, &XNpcBase::npc_id);
}

void XNpcXml::LoadNpcActionXml() {
    loadEnabled(
        _actions, {"npc_action.xml", "npcaction"},
        [](const XmlRow& row) {
            return XNpcAction{row.integer("action_id"), row.text("action_name")};
        },
        &XNpcAction::action_id);
}

void XNpcXml::LoadNpcJobXml() {
    loadEnabled(
        _jobs, {"npc_job.xml", "npcjob"},
        [](const XmlRow& row) {
            return XNpcJob{row.integer("job_id"), row.text("job_png")};
        },
        &XNpcJob::job_id);
}

const XNpcBase* XNpcXml::getNpcBase(int npc_id) const {
    return findIn(_npcs, npc_id);
}

const XNpcAction* XNpcXml::getNpcAction(int action_id) const {
    return findIn(_actions, action_id);
}

const XNpcJob* XNpcXml::getNpcJob(int job_id) const {
    return findIn(_jobs, job_id);
}

// Goes from the NPC to its map for the role's country, then to its tile there. The outputs are
// written only after each step has succeeded, so a caller's earlier x and y survive a failure.
bool XNpcXml::getNpcPosition(int npc_id, int& x, int& y) const {
    const auto* npc = getNpcBase(npc_id);
    if (!npc) return false;
    const auto& context = tableContext();
    const int mapId = npc->mapFor(context.roleCountry());
    // Map 0 means the NPC stands nowhere for this country, so no tile is looked up.
    if (mapId == 0) return false;
    const auto tile = context.npcTile(mapId, npc_id);
    if (!tile) return false;
    x = tile->first;
    y = tile->second;
    return true;
}

}  // namespace data
