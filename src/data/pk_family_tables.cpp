/*
 * Loads the PK grades and four family tables and looks records up in them. Three tables are plain
 * maps keyed by id and filled through loadMap. The family skills use readRecords instead, because
 * a list of skill ids is filled along with the map, and the activity texts go straight into public
 * members. Lookups either match the key with findIn or test the records one after another with
 * firstWhere.
 */
#include "data/pk_family_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

// Naming each member keeps the long run of integers from being mixed up. The names must follow the
// order of declaration in XFamilySkillData, and a member left out here would quietly keep its
// default.
XFamilySkillData readSkill(const XmlRow& row) {
    return {.id = row.integer("id"),
            .icon = row.integer("icon"),
            .skillid = row.integer("skillid"),
            .skilllevel = row.integer("skilllevel"),
            .addtype = row.integer("addtype"),
            .addvar = row.integer("addvar"),
            .levelupcost = row.integer("levelupcost"),
            .needbuildid = row.integer("needbuildid"),
            .needbuildlevel = row.integer("needbuildlevel"),
            .nextid = row.integer("nextid"),
            .addvalue = row.integer("addvalue"),
            .addrate = row.real("addrate"),
            .name = row.text("name"),
            .desc = row.text("desc"),
            .effect = row.text("effect")};
}

}  // namespace

void XPkXml::loadXml() {
    loadMap(
        _grades, {"pkmode.xml", "pk"},
        [](const XmlRow& row) {
            return XPkData{row.integer("id"), row.integer("min"), row.integer("max"), row.integer("cdtime"),
                           row.integer("subattr")};
        },
        &XPkData::id);
}

const XPkData* XPkXml::getData(int value) const {
    // Both ends belong to the grade. With grades 0 to 10 and 10 to 20, the value 10 fits both and
    // the lower id wins; a value in a gap between grades fits none.
    return firstWhere(_grades, [value](const XPkData& grade) { return grade.min <= value && value <= grade.max; });
}

void XFamilyBulidFamilyXml::loadXml() {
    loadMap(
        _levels, {"familybuildlevelup.xml", "build"},
        [](const XmlRow& row) {
            return XFamilyBulidFamilyData{row.integer("id"), row.integer("max"), row.integer("levelupcost"),
                                          row.integer("fixcost"), row.integer("xtmax")};
        },
        &XFamilyBulidFamilyData::id);
}

const XFamilyBulidFamilyData* XFamilyBulidFamilyXml::getData(int level) const {
    return findIn(_levels, level);
}

void XFamilyBulidSkillXml::loadXml() {
    loadMap(
        _levels, {"familyskilllevelup.xml", "build"},
        [](const XmlRow& row) {
            return XFamilyBulidSkillData{row.integer("id"), row.integer("max"), row.integer("levelupcost"),
                                         row.integer("needbuildlevel")};
        },
        &XFamilyBulidSkillData::id);
}

const XFamilyBulidSkillData* XFamilyBulidSkillXml::getData(int level) const {
    return findIn(_levels, level);
}

void XFamilySkillXml::loadXml() {
    readRecords(
        {"familyskill.xml", "skill"},
        [this] {
            // Map and list are emptied together, otherwise a second load would append the skill
            // ids again behind the old ones. Records die with the map's contents, so a pointer
            // from getData must not be kept across a load.
            _skills.clear();
            _skillIds.clear();
        },
        [this](const XmlRow& row) {
            auto skill = readSkill(row);
            // Only a level 0 record enters its skill in the list: records of skill 7 at levels 0,
            // 1 and 2 add 7 once. The list keeps file order, while the map is sorted by record id.
            if (skill.skilllevel == 0) _skillIds.push_back(skill.skillid);
            // The first record of a repeated id stays. Using skill.id beside std::move is fine, as
            // the move is only a cast until the map builds its element.
            _skills.try_emplace(skill.id, std::move(skill));
        });
}

const XFamilySkillData* XFamilySkillXml::getData(int id) const {
    return findIn(_skills, id);
}

// The map is keyed by record id, not by this pair, so the records have to be scanned.
const XFamilySkillData* XFamilySkillXml::getData(int skillid, int skilllevel) const {
    return firstWhere(_skills, [&](const XFamilySkillData& skill) {
        return skill.skillid == skillid && skill.skilllevel == skilllevel;
    });
}

void XFamilyActivityXml::loadXml() {
    readDocument("family_activity.xml", [this](const XmlRow& root) {
        // There is one record and no key. Each assignment replaces the previous text, so loading
        // again needs no clear first.
        const auto row = root.child("family");
        activity_hczb_event = row.text("activity_hczb_event");
        activity_hczb_desc1 = row.text("activity_hczb_desc1");
        activity_hczb_desc2 = row.text("activity_hczb_desc2");
        activity_wzsj_event = row.text("activity_wzsj_event");
        activity_wzsj_desc1 = row.text("activity_wzsj_desc1");
        activity_wzsj_desc2 = row.text("activity_wzsj_desc2");
        activity_bprw_event = row.text("activity_bprw_event");
        activity_bprw_desc1 = row.text("activity_bprw_desc1");
        activity_bprw_desc2 = row.text("activity_bprw_desc2");
    });
}

}  // namespace data
