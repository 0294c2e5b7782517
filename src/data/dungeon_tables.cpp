/*
 * Loads dungeons, chapters and strongholds and works out what is open, how many stars a clear time
 * earns and which strongholds a chapter lists. The records mix table columns with changing state
 * such as opened, isNew and the stars per difficulty, which is why the getters return pointers
 * that can be written through. The isOpen checks judge by a progress list passed in, whereas
 * getStrongholds relies on the state stored in chapters and dungeons, so that state must be
 * current before it is called.
 */
#include "data/dungeon_tables.h"

#include "data/game_config.h"
#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

// Stars of difficulty 1 that a stronghold of a special kind needs to be exceeded.
constexpr int kSpecialStrongholdStars = 26;

XDungeonData readDungeon(const XmlRow& row) {
    // opened and isNew, which getStrongholds consults, are not columns: they are left out here and
    // start from their defaults.
    return {.dungeon = row.integer("dungeon"),
            .chapter = row.integer("chapter"),
            .hard = row.integer("hard"),
            .fight_times = row.integer("fight_times"),
            .tili_cost = row.integer("tili_cost"),
            .type = row.integer("type"),
            .rq_value = row.integer("rq_value"),
            .sd_value = row.integer("sd_value"),
            .cz_value = row.integer("cz_value"),
            .is_fix = row.integer("is_fix") != 0,
            .boo_goods_dorp = row.integer("boo_goods_dorp"),
            .title = row.text("title"),
            .pre_dungoen = row.integer("pre_dungoen"),
            .pre_star = row.integer("pre_star"),
            .next_dungoen = row.integer("next_dungoen"),
            .max_resetcount = row.integer("max_resetcount"),
            .max_challengeCount = row.integer("max_challengeCount"),
            .brushcount_cooltime = row.integer("brushcount_cooltime"),
            .brushgold_cooltime = row.integer("brushgold_cooltime"),
            .resetcount_gold = row.integer("resetcount_gold"),
            .reward_exp = row.integer("reward_exp"),
            .reward_silver = row.integer("reward_silver"),
            .condition_type = row.integer("condition_type"),
            .condition_desc = row.text("condition_desc"),
            .condition_num = row.integer("condition_num"),
            .type_id = row.integers("type_id"),
            .position = row.text("position"),
            .start_event = row.text("start_event"),
            .finished_event = row.text("finished_event"),
            .moster_attr = row.text("moster_attr"),
            .moster_skill = row.text("moster_skill"),
            .best_role = row.text("best_role")};
}

XDungeonChapterData readChapter(const XmlRow& row) {
    return {.chapter = row.integer("chapter"),
            .max_hard = row.integer("max_hard"),
            .pre_dungeon = row.integer("pre_dungeon"),
            .blink_dungeon = row.integer("blink_dungeon"),
            .icon = row.text("icon"),
            .title = row.text("title"),
            .silver = row.integers("silver")};
}

XDungeonStrongholdData readStronghold(const XmlRow& row) {
    // available and isNew are not read from the row; getStrongholds computes them on each call.
    return {.stronghold = row.integer("stronghold"),
            .chapter = row.integer("chapter"),
            .dungoens = row.integers("dungoens"),
            .max_hard = row.integer("max_hard"),
            .png = row.text("png"),
            .type = row.integer("type"),
            .type_png = row.text("type_png"),
            .pre_taskid = row.integer("pre_taskid"),
            .name = row.text("name")};
}

bool passedIn(std::span<const XDungeonProgress> list, int prerequisite) {
    // 0 stands for no prerequisite, so such an entry is open even with an empty progress list.
    if (prerequisite == 0) return true;
    for (const auto& entry : list) {
        // An entry that is listed but not passed does not end the search, and an id missing from
        // the list counts as not passed.
        if (entry.id == prerequisite && entry.passed) return true;
    }
    return false;
}

bool inHardRange(int hard) {
    // Guards the four accessors that use hard - 1 as an index, so hardStars and hardOpen need a
    // slot for each of the three difficulties.
    return hard >= 1 && hard <= 3;
}

}  // namespace

void XDungeonXml::loadXml() {
    loadMap(_dungeons, {"dungeon.xml", "dungeon"}, readDungeon, &XDungeonData::dungeon);
}

XDungeonData* XDungeonXml::getDungoenData(int id) {
    return findIn(_dungeons, id);
}

int XDungeonXml::time2stars(int seconds) {
    // The limits are fetched on each call, so the game configuration has to be loaded before stars
    // are computed.
    const auto& limits = XGameConfigXml::Instance()->gameTime;
    // Zero seconds means no stars. The test must come first, because 0 would otherwise pass the
    // next comparison and earn three.
    if (seconds == 0) return 0;
    // Both limits are inclusive. With threestar 60 and twostar 120, 60 seconds give 3 stars, 61
    // and 120 give 2, and 121 gives 1. Two stars can only occur while twostar is the larger limit.
    if (seconds <= limits.threestar) return 3;
    return seconds <= limits.twostar ? 2 : 1;
}

bool XDungeonXml::isOpen(std::span<const XDungeonProgress> list, const XDungeonData* dungeon) {
    // A null dungeon counts as closed, so the result of getDungoenData can be passed in unchecked.
    return dungeon && passedIn(list, dungeon->pre_dungoen);
}

int XDungeonChapterData::starsOf(int hard) const {
    return inHardRange(hard) ? hardStars[hard - 1] : 0;
}

void XDungeonChapterData::addStars(int hard, int stars) {
    // Adds to the running total instead of setting it: 3 and then 2 for difficulty 1 make 5.
    // Counting the same dungeon twice inflates the sum, and a difficulty outside 1 to 3 is
    // ignored.
    if (inHardRange(hard)) hardStars[hard - 1] += stars;
}

bool XDungeonChapterData::isHardOpen(int hard) const {
    return inHardRange(hard) && hardOpen[hard - 1];
}

void XDungeonChapterData::setHardOpen(int hard, bool open) {
    if (inHardRange(hard)) hardOpen[hard - 1] = open;
}

void XDungeonChapterXml::loadXml() {
    loadMap(_chapters, {"dungeon_chapter.xml", "chapter"}, readChapter, &XDungeonChapterData::chapter);
}

XDungeonChapterData* XDungeonChapterXml::getData(int chapter) {
    return findIn(_chapters, chapter);
}

bool XDungeonChapterXml::isOpen(std::span<const XDungeonProgress> list, const XDungeonChapterData& chapter) {
    // A chapter hangs on a single dungeon: passing pre_dungeon opens it, whatever its stars.
    return passedIn(list, chapter.pre_dungeon);
}

void XDungeonStrongholdXml::loadXml() {
    loadMap(_strongholds, {"dungeon_stronghold.xml", "map"}, readStronghold, &XDungeonStrongholdData::stronghold);
}

XDungeonStrongholdData* XDungeonStrongholdXml::getStrongholdData(int id) {
    return findIn(_strongholds, id);
}

// Updates the flags of the chapter's strongholds in place and returns pointers to the table's own
// records in id order. Whoever else holds such a record sees the new flags too.
std::vector<XDungeonStrongholdData*> XDungeonStrongholdXml::getStrongholds(int chapter) {
    std::vector<XDungeonStrongholdData*> result;
    const int mainMission = tableContext().mainMissionId();
    const auto* chapterData = XDungeonChapterXml::Instance()->getData(chapter);
    // Only stars of difficulty 1 count here. A chapter without a record has 0, which keeps its
    // special strongholds unavailable.
    const int chapterStars = chapterData ? chapterData->starsOf(1) : 0;
    auto* dungeons = XDungeonXml::Instance();
    for (auto& [id, stronghold] : _strongholds) {
        if (stronghold.chapter != chapter) continue;
        // Added before the checks below, so locked strongholds are listed as well, with both flags
        // false.
        result.push_back(&stronghold);
        // The records outlive the call, so without this reset a stronghold skipped by the next
        // check would keep the flags of an earlier call.
        stronghold.available = false;
        stronghold.isNew = false;
        // Progress is judged by comparing ids: pre_taskid 205 stays locked at mission 204 and
        // unlocks at 205 itself. This relies on main mission ids rising as the role advances.
        if (stronghold.pre_taskid > mainMission) continue;
        // Type 0 needs no stars. For another type the comparison is strict: 26 stars are not
        // enough, 27 are.
        const bool starsEnough = stronghold.type == 0 || chapterStars > kSpecialStrongholdStars;
        for (const int dungeonId : stronghold.dungoens) {
            const auto* dungeon = dungeons->getDungoenData(dungeonId);
            // An id without a dungeon record is passed over; a stronghold whose ids all lack one
            // stays unavailable.
            if (!dungeon) continue;
            // One opened dungeon is enough to make the whole stronghold available.
            if (dungeon->opened && starsEnough) stronghold.available = true;
            // Independent of the stars: a special stronghold in a chapter with 20 stars can be
            // marked new while it is still unavailable.
            if (dungeon->isNew != 0) stronghold.isNew = true;
        }
    }
    return result;
}

}  // namespace data
