/*
 * Drives the goal and countdown strips of the story and adventure dungeons, and the pop-up that
 * announces an adventure kind. Each strip takes its remaining seconds from the server clock once,
 * on entering, and then counts down by itself with a one-second timer. The same tick reads the
 * progress counters from XFBData, so counter changes show up within a second and need no call to
 * the strip. The static instance pointers let LeaveFB() find the newest strip without a reference
 * from the caller.
 */
#include "features/activities/dungeons/dungeon_hud.h"

#include "data/adventure_tables.h"
#include "data/dungeon_tables.h"
#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/ui_environment.h"

namespace activities {

namespace {

constexpr TextId kTimeLeft{11001081};
constexpr engine::Rect kGoalArea{8, 8, 196, 46};
/// The height of the HUD's task tracker.
constexpr float kTrackerY = 230;
constexpr unsigned kGoalSize = 16;
constexpr unsigned kYellow = 0xFFFF00;
constexpr unsigned kWhite = 0xFFFFFF;
constexpr int kEquipmentKind = 4;
/// Seconds below this show as 0 on the story strip.
constexpr std::uint64_t kShownFromSecond = 3;

// Goal types of the story dungeon table. Several share a counter in storyGoalProgress(): 1, 2 and
// 5 read the boss kills, while 4, 7 and 8 read the event count.
enum StoryCondition : int {
    kBoss = 1,
    kBossToo = 2,
    kCollect = 3,
    kEvents = 4,
    kBossAlso = 5,
    kMonsters = 6,
    kEventsToo = 7,
    kEventsAlso = 8,
    kCountdown = 9,
};

/// The strip's background, scale and place on the HUD: over the task tracker, which has the same background, so
/// that no edge of the tracker shows above the strip.
void dressStrip(XLayer& layer) {
    layer.setScale(uiEnvironment().uiScale);
    layer.addBackground("data/mainui/renwu.png");
    layer.setPosition({0, kTrackerY * uiEnvironment().uiScale});
}

}  // namespace

// The comparison comes before the subtraction, so a negative difference never reaches the unsigned
// result. With an end time of 1000, a server time of 940 gives 60, and 1000 or later gives 0.
std::uint64_t secondsUntil(std::int64_t endTime) {
    const std::int64_t now = data::tableContext().serverTime();
    return endTime > now ? static_cast<std::uint64_t>(endTime - now) : 0;
}

int storyGoalProgress(int conditionType) {
    const auto& fb = *XFBData::Instance();
    switch (conditionType) {
        case kBoss:
        case kBossToo:
        case kBossAlso:
            return fb._bossKills;
        case kMonsters:
            return fb._monsterKills;
        case kEvents:
        case kEventsToo:
        case kEventsAlso:
            return fb._eventCount;
        case kCollect:
            return fb._collectCount;
        case kCountdown:
            return fb._conditionRemaining;
        default:
            return 0;
    }
}

// --- Story strip ---------------------------------------------------------------------------------------------------

XJHLLFightLayer* XJHLLFightLayer::create() {
    return createScreen<XJHLLFightLayer>();
}

XJHLLFightLayer::XJHLLFightLayer() {
    instance = this;
}

XJHLLFightLayer::~XJHLLFightLayer() {
    // A newer strip may already have taken the pointer, and destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

bool XJHLLFightLayer::init() {
    if (!XLayer::init()) return false;
    dressStrip(*this);
    _goal = addRichEdit(kGoalArea, kGoalSize, kYellow);
    _time = addLabel(std::string{}, {8, 58}, {.size = kGoalSize});
    return true;
}

void XJHLLFightLayer::EnterFB(std::uint64_t endTime) {
    auto* layer = create();
    if (layer == nullptr) return;
    // The strip is started before it is offered to the HUD, so it already has its time and dungeon
    // when it is added.
    layer->enter(endTime);
    dungeonHost().addToHud(layer);
}

void XJHLLFightLayer::LeaveFB() {
    // A strip that no HUD took has no parent and needs no removal. The host call below runs in
    // either case, even without a strip. Removal may destroy the strip and clear the pointer, so
    // the pointer is not used again after it.
    if (instance != nullptr && instance->getParent() != nullptr) instance->removeFromParent();
    dungeonHost().stopHookAndRoute();
}

void XJHLLFightLayer::enter(std::uint64_t endTime) {
    // The end time is the server's; one already past leaves nothing to count down.
    _remaining = secondsUntil(static_cast<std::int64_t>(endTime));
    // The dungeon id comes from XFBData and must be set there before the strip is entered. If the
    // table has no record for it, the time still runs but no goal is written.
    _dungeon = data::XDungeonXml::Instance()->getDungoenData(XFBData::Instance()->_dungeonId);
    // Neither text is written here, so both stay empty until the first tick.
    schedule([this](float) { UpdateTime(); }, "storyTime", 1.0f);
}

std::string XJHLLFightLayer::timeText() const {
    return _time ? _time->getString() : std::string{};
}

void XJHLLFightLayer::UpdateTime() {
    // At zero the tick stops touching the strip, so the last time and the last goal progress stay
    // as they are.
    if (_remaining == 0) return;
    --_remaining;
    const auto minutes = static_cast<std::int64_t>(_remaining / 60);
    auto seconds = static_cast<std::int64_t>(_remaining % 60);
    // Only the seconds part is rounded down, in each minute: 123 s left shows 2 and 3, then 122,
    // 121 and 120 s all show 2 and 0, and 119 s shows 1 and 59.
    if (static_cast<std::uint64_t>(seconds) < kShownFromSecond) seconds = 0;
    _time->setString(formatText(kTimeLeft, minutes, seconds));
    if (_dungeon == nullptr) return;
    _goalText = _dungeon->condition_desc +
                formatText("(%d/%d)", storyGoalProgress(_dungeon->condition_type), _dungeon->condition_num);
    _goal->setString(_goalText);
}

// --- Adventure strip -----------------------------------------------------------------------------------------------

XJHQYFightLayer* XJHQYFightLayer::create() {
    return createScreen<XJHQYFightLayer>();
}

XJHQYFightLayer::XJHQYFightLayer() {
    instance = this;
}

XJHQYFightLayer::~XJHQYFightLayer() {
    // As on the story strip, only the strip that still holds the pointer clears it.
    if (instance == this) instance = nullptr;
}

bool XJHQYFightLayer::init() {
    if (!XLayer::init()) return false;
    dressStrip(*this);
    _time = addLabel(std::string{}, {8, 58}, {.size = kGoalSize});
    _goal = addRichEdit(kGoalArea, kGoalSize, kWhite);
    return true;
}

void XJHQYFightLayer::EnterFB(std::uint64_t endTime, int dungeonId) {
    auto* layer = create();
    if (layer == nullptr) return;
    layer->enter(endTime, dungeonId);
    dungeonHost().addToHud(layer);
}

// Unlike the story strip's LeaveFB(), this leaves auto-battle and the route alone.
void XJHQYFightLayer::LeaveFB() {
    if (instance != nullptr && instance->getParent() != nullptr) instance->removeFromParent();
}

void XJHQYFightLayer::setGoal(const std::string& text) {
    _goalText = text;
    _goal->setString(text);
}

void XJHQYFightLayer::enter(std::uint64_t endTime, int dungeonId) {
    _remaining = secondsUntil(static_cast<std::int64_t>(endTime));
    const auto* record = data::XJHQYXml::Instance()->getJHQYData(dungeonId);
    // Without a record there is no goal to show and the timer is not started, so both texts stay
    // empty.
    if (record == nullptr) return;
    _type = record->type;
    _conditionDesc = record->condition_desc;
    _conditionNum = record->condition_num;
    // The goal is shown at once with zero progress, while the time waits for the first tick. Kind
    // 4 has no target number and reads "(0)"; a goal of 5 in another kind reads "(0/5)".
    setGoal(_type == kEquipmentKind ? formatText("%s(0)", _conditionDesc)
                                    : formatText("%s(%d/%d)", _conditionDesc, 0, _conditionNum));
    schedule([this](float) { scheduleTime(); }, "adventureTime", 1.0f);
}

std::string XJHQYFightLayer::timeText() const {
    return _time ? _time->getString() : std::string{};
}

void XJHQYFightLayer::scheduleTime() {
    if (_remaining == 0) return;
    --_remaining;
    // Seconds are shown exactly here, without the story strip's rounding near the full minute.
    _time->setString(
        formatText(kTimeLeft, static_cast<std::int64_t>(_remaining / 60), static_cast<std::int64_t>(_remaining % 60)));
    const int events = XFBData::Instance()->_eventCount;
    setGoal(_type == kEquipmentKind ? formatText("%s(%d)", _conditionDesc, events)
                                    : formatText("%s(%d/%d)", _conditionDesc, events, _conditionNum));
}

// --- Opening pop-up ------------------------------------------------------------------------------------------------

XJHQYOpenTips* XJHQYOpenTips::create() {
    return createScreen<XJHQYOpenTips>();
}

XJHQYOpenTips::XJHQYOpenTips() {
    setTag(kTag);
}

bool XJHQYOpenTips::init() {
    return XPanel::init();
}

// Builds the pop-up's content, which init() leaves out because the picture depends on the kind.
// Call it once, before show(): each call adds another background and close button. Kinds other
// than 1 and 2 get no picture.
void XJHQYOpenTips::setType(int kind) {
    _kind = kind;
    addBackground("data/dungeon/jhqy/opentips.png");
    _showPos = PANEL_POS_CENTER;
    addCloseButton({147, 10}, "data/dungeon/jhqy/exit1.png", "data/dungeon/jhqy/exit2.png", "");
    if (kind == 1) addPicture("data/dungeon/jhqy/68.png", {235, 157});
    if (kind == 2) addPicture("data/dungeon/jhqy/69.png", {235, 157});
}

bool XJHQYOpenTips::ccxTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void showAdventureOpenTips(int kind) {
    auto* tips = XJHQYOpenTips::create();
    if (tips == nullptr) return;
    tips->setType(kind);
    tips->show();
}

}  // namespace activities
