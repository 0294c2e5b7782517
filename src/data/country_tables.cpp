/*
 * Loads three tables about countries and answers lookups on them. XCountryXml picks single
 * elements and two row lists out of one document, storing them in public fields and private maps,
 * while the other two classes each fill one map from uniform rows. Most getters search by key, but
 * the treasure lookup scans ranges and the tips text is read from the file on request.
 */
#include "data/country_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

constexpr const char* kFactionFile = "faction.xml";
// The order fixes each activity's index in the activities array. The load loop runs to that
// array's size, so both must keep the same length.
constexpr const char* kActivities[] = {"tmbz", "gqch", "swgt", "jsmy", "bcqd", "ctqb"};

XFactionActivity readActivity(const XmlRow& row, const std::string& name) {
    // Joins the attribute name from its parts, for example "activity_tmbz_event1". The temporary
    // string lives until the call to row.text has returned, so its c_str() stays valid there.
    const auto text = [&](const char* suffix) { return row.text(("activity_" + name + suffix).c_str()); };
    return {text("_event1"), text("_event2"), text("_event3"), text("_desc1"), text("_desc2")};
}

}  // namespace

void XCountryXml::loadXml() {
    readDocument(kFactionFile, [this](const XmlRow& root) {
        const auto faction = root.child("faction");
        open_taskid = faction.integer("open_taskid");
        open_count = faction.integer("open_count");
        tmbz_limit_count_everyday = faction.integer("tmbz_limit_count_everyday");
        main_city = faction.integers("main_city");
        qizisub = faction.real("qizisub");
        collectid = faction.integer("collectid");
        gjbz_openlv = faction.integer("gjbz_openlv");

        const auto notice = root.child("notice");
        notices = {notice.text("notice_dasong"), notice.text("notice_xixia"), notice.text("notice_dali")};

        // Both walks run on through every later sibling: an office element after the treasure steps is read as a
        // step too, and its id decides where it lands.
        _treasures.clear();
        // Both maps must be emptied first, because try_emplace below never replaces an entry and a
        // reload would keep the old rows.
        _jobs.clear();
        for (const auto& row : rowsFrom(root, "baozang")) {
            // The first row of an id wins. With treasure ids 1 to 3 and office ids 1 to 4 further
            // on, offices 1 to 3 are dropped here and office 4 is added as a step.
            _treasures.try_emplace(row.integer("id"),
                                   XBaozangAttr{row.integer("id"), row.integer("min"), row.integer("max"),
                                                row.real("add"), row.integer("color")});
        }
        for (const auto& row : rowsFrom(root, "zhiwu")) {
            _jobs.try_emplace(row.integer("id"), XFactionJobAttr{row.integer("id"), row.real("add"),
                                                                 row.integer("color"), row.text("name")});
        }

        const auto active = root.child("factionactive");
        for (std::size_t i = 0; i < activities.size(); ++i) activities[i] = readActivity(active, kActivities[i]);
    });
}

const XBaozangAttr* XCountryXml::getDataByBaozang(int value) const {
    // Both bounds are inclusive, so steps 0 to 10 and 10 to 20 both hold 10, and the one with the
    // lower id is returned. A value in a gap matches no step.
    return firstWhere(_treasures, [value](const XBaozangAttr& step) { return step.min <= value && value <= step.max; });
}

const XFactionJobAttr* XCountryXml::getDataByJob(int id) const {
    return findIn(_jobs, id);
}

const std::vector<XLoaclJump>* XCountryXml::getLocalJumps(int id) const {
    return findIn(_localJumps, id);
}

std::string XCountryXml::easyData() const {
    std::string text;
    // Opens the document again on each call and caches nothing; the text stays empty if the
    // callback does not run.
    readDocument(kFactionFile, [&](const XmlRow& root) { text = root.child("tips").text("text"); });
    return text;
}

int XCountryXml::mainCityOf(int country) const {
    // Countries count from 1 and the list from 0: main_city {101, 102, 103} gives 103 for country
    // 3. The check keeps country 0 from becoming index -1.
    return country < 1 ? 0 : valueAt(main_city, country - 1);
}

void XCountryJobPetsXml::loadXml() {
    // The first callback empties the map. It is needed because rows are appended, and a second
    // load would otherwise double each list.
    readRecords(
        {"country_job.xml", "job"}, [this] { _jobs.clear(); },
        [this](const XmlRow& row) {
            const int id = row.integer("id");
            // Several rows may share an id: the first creates the list and the later ones join it
            // in the order they arrive.
            _jobs[id].push_back({id, row.integer("location"), row.text("name"), row.integer("plist")});
        });
}

const std::vector<XCountryJobData>* XCountryJobPetsXml::getJobs(int id) const {
    return findIn(_jobs, id);
}

void XJinzhenQualityupXml::loadXml() {
    loadMap(
        _steps, {"jinzhen_qualityup.xml", "qualityup"},
        [](const XmlRow& row) {
            return XJinzhenQualityupData{row.integer("type_id"),   row.integer("jz_level"),
                                         row.integer("min_level"), row.integer("max_level"),
                                         row.integer("silver"),    row.entries<XJinzhenNeedItem, 5>("needitem")};
        },
        [](const XJinzhenQualityupData& data) {
            // The key's comparison ignores type_id, so rows with the same jz_level count as one
            // key and the map can hold only one of them.
            return XJinzhenQualityupKey{data.type_id, data.jz_level};
        });
}

const XJinzhenQualityupData* XJinzhenQualityupXml::getQualityupData(int /*type_id*/, int jz_level) const {
    // The 0 is a mere filler that works because the key's operator< looks at jz_level alone. If
    // type_id ever joins that comparison, the real value must be passed here.
    return findIn(_steps, XJinzhenQualityupKey{0, jz_level});
}

}  // namespace data
