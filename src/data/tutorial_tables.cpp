/*
 * Loads two id-keyed tables and moves a cursor through each. getNowPos passes the map and its own
 * _nowPos to nextPosition, which asks the table context for the mission and level and moves the
 * cursor to the next match. The cursor goes back only when a reload succeeds, so a repeated call
 * can give a different answer.
 */
#include "data/tutorial_tables.h"

#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

XTutorialData readStep(const XmlRow& row) {
    XTutorialData step{.id = row.integer("id"),
                       .missionid = row.integer("missionid"),
                       .equipid = row.integer("equipid"),
                       .dir = row.integer("dir"),
                       .lockscreen = row.integer("lockscreen"),
                       .inwindow = row.integer("inwindow"),
                       .delay = row.real("delay"),
                       .soundeffect = row.text("soundeffect"),
                       .text = row.text("text"),
                       .event = row.text("event")};
    const auto rect = row.integers("clickrect");
    // Empty pieces are dropped before the count, so "10,20,,40" has three numbers and the
    // rectangle stays all zeros.
    if (rect.size() == 4) step.clickrect = firstValues<4>(rect);
    return step;
}

XNewFuncData readNotice(const XmlRow& row) {
    return {.id = row.integer("id"),
            .level = row.integer("level"),
            .missionid = row.integer("missionid"),
            .pic = row.text("pic"),
            .soundeffect = row.text("soundeffect"),
            .event = row.text("event")};
}

// The record after the position whose mission is the current main mission or, as the file has always been read,
// whose mission field equals the role's level.
template <class Map>
int nextPosition(const Map& records, int& position) {
    const auto& context = tableContext();
    const int mission = context.mainMissionId();
    const int level = context.roleLevel();
    for (const auto& [id, record] : records) {
        // The map runs in id order, so the first match past the cursor is the nearest one; from
        // the starting 0, ids of 0 or below are never reached.
        if (id <= position) continue;
        if (record.missionid == mission || record.missionid == level) {
            position = id;
            return position;
        }
    }
    // With no further match the cursor stays put: if only ids 3 and 8 match, successive calls give
    // 3, 8, 8.
    return position;
}

}  // namespace

void XTutorialXml::loadXml() {
    // A failed load keeps the old steps, so the position that belongs to them is kept too.
    if (loadMap(_steps, {"tutorial.xml"}, readStep, &XTutorialData::id)) _nowPos = 0;
}

const XTutorialData* XTutorialXml::getTutorialData(int id) const {
    return findIn(_steps, id);
}

int XTutorialXml::getNowPos() {
    return nextPosition(_steps, _nowPos);
}

void XNewFuncXml::loadXml() {
    if (loadMap(_notices, {"newfunc.xml"}, readNotice, &XNewFuncData::id)) _nowPos = 0;
}

const XNewFuncData* XNewFuncXml::getNewFuncData(int id) const {
    return findIn(_notices, id);
}

int XNewFuncXml::getNewFuncDataID(int level, int missionid) const {
    const auto* notice = firstWhere(_notices, [&](const XNewFuncData& data) {
        // The level must be equal, not merely reached: a notice of level 10 with mission 0 matches
        // level 10 in any mission, but not level 11.
        return (data.level == 0 || data.level == level) && (data.missionid == 0 || data.missionid == missionid);
    });
    return notice ? notice->id : 0;
}

int XNewFuncXml::getNowPos() {
    return nextPosition(_notices, _nowPos);
}

}  // namespace data
