/*
 * Builds a month grid of picture cells and stamps the signed days on it. setSignedDate stores a
 * copy of the signed days and onEnter supplies the server time; both end in setupDate, which
 * creates cells while its lists are empty and then stamps what the copy holds. Whichever of the
 * two runs first therefore fixes the month the grid shows. Cells centre their content on their own
 * size, so the create functions set the size before filling them.
 */
#include "features/activities/welfare/calendar.h"

#include <algorithm>

#include "data/table_context.h"
#include "features/activities/welfare/welfare_rules.h"
#include "ui/font_manager.h"
#include "ui/text_node.h"

namespace activities {

namespace {

constexpr float kGapX = 20;
// Negative, so neighbouring rows overlap by 20 units instead of leaving a gap.
constexpr float kGapY = -20;
constexpr int kHeaderCells = 9;
constexpr float kHeaderFont = 18;
constexpr int kPictureZ = 10;
// Above kPictureZ, so the stamp covers the day picture.
constexpr int kStampZ = 11;
// The header row is laid out but shows no text.
const char* const kHeaderCaptions[kHeaderCells] = {"", "", "", "", "", "", "", "", ""};
// One fixed picture per day of the month.
constexpr const char* kDayPictures[XCalendar::kMaxSigned] = {
    "data/activity/signed/day1.png",  "data/activity/signed/day2.png",  "data/activity/signed/day3.png",
    "data/activity/signed/day4.png",  "data/activity/signed/day5.png",  "data/activity/signed/day6.png",
    "data/activity/signed/day7.png",  "data/activity/signed/day8.png",  "data/activity/signed/day9.png",
    "data/activity/signed/day10.png", "data/activity/signed/day11.png", "data/activity/signed/day12.png",
    "data/activity/signed/day13.png", "data/activity/signed/day14.png", "data/activity/signed/day15.png",
    "data/activity/signed/day16.png", "data/activity/signed/day17.png", "data/activity/signed/day18.png",
    "data/activity/signed/day19.png", "data/activity/signed/day20.png", "data/activity/signed/day21.png",
    "data/activity/signed/day22.png", "data/activity/signed/day23.png", "data/activity/signed/day24.png",
    "data/activity/signed/day25.png", "data/activity/signed/day26.png", "data/activity/signed/day27.png",
    "data/activity/signed/day28.png", "data/activity/signed/day29.png", "data/activity/signed/day30.png",
    "data/activity/signed/day31.png"};

}  // namespace

XCalendar::CWeek* XCalendar::CWeek::create(const engine::Rect& rect, int n) {
    auto* cell = engine::make<CWeek>();
    cell->setAnchorPoint({0, 0});
    cell->setPosition(rect.origin);
    cell->setContentSize(rect.size);
    cell->setDaysOfWeek(n);
    return cell;
}

void XCalendar::CWeek::setDaysOfWeek(int n) {
    if (_label == nullptr) {
        _label = XTextNode::create("", XFontManager::SystemFont(), kHeaderFont);
        _label->setAnchorPoint({0.5f, 0.5f});
        addChild(_label);
    }
    // n counts from 1; a number outside 1 to 9 gives an empty caption instead of reading past the
    // array.
    _label->setString(n >= 1 && n <= kHeaderCells ? kHeaderCaptions[n - 1] : "");
    _label->setPosition({getContentSize().width / 2, getContentSize().height / 2});
}

XCalendar::CDate* XCalendar::CDate::create(const engine::Rect& rect, int day, const std::tm& t) {
    auto* cell = engine::make<CDate>();
    cell->setAnchorPoint({0, 0});
    cell->setPosition(rect.origin);
    cell->setContentSize(rect.size);
    cell->setDate(day, t);
    return cell;
}

// The picture is chosen on the first call and kept; a later call updates the stored time and
// centres the picture again. A day outside 1 to 31 gets an empty sprite, so _picture is set either
// way.
void XCalendar::CDate::setDate(int day, const std::tm& t) {
    _time = t;
    if (_picture == nullptr) {
        const bool known = day >= 1 && day <= kMaxSigned;
        _picture = known ? engine::Sprite::create(kDayPictures[day - 1]) : engine::Sprite::create();
        _picture->setAnchorPoint({0.5f, 0.5f});
        addChild(_picture, kPictureZ);
    }
    _picture->setPosition({getContentSize().width / 2, getContentSize().height / 2});
}

// Stamps are only ever added: false returns at once and leaves an existing stamp visible. The
// sprite is created on the first true, so unsigned days carry none.
void XCalendar::CDate::setSigned(bool on) {
    if (!on) return;
    if (_stamp == nullptr) {
        _stamp = engine::Sprite::create("data/activity/signed/sign.png");
        _stamp->setAnchorPoint({0.5f, 0.5f});
        _stamp->setPosition({getContentSize().width / 2, getContentSize().height / 2});
        addChild(_stamp, kStampZ);
    }
    _stamp->setVisible(true);
}

XCalendar* XCalendar::create(const engine::Rect& rect, const char* background, engine::Size size) {
    auto* calendar = engine::make<XCalendar>();
    calendar->setAnchorPoint({0, 0});
    calendar->setPosition(rect.origin);
    calendar->setContentSize(rect.size);
    calendar->_size = size;
    if (background != nullptr) calendar->setBg(background);
    return calendar;
}

void XCalendar::setBg(const char* background) {
    _background = engine::Sprite::create(background);
    _background->setAnchorPoint({0.5f, 0.5f});
    _background->setPosition({getContentSize().width / 2, getContentSize().height / 2});
    addChild(_background);
}

// An empty or null list keeps the days stored earlier, yet the grid is still set up for the given
// time. The count is cut to 31 before the copy because _signed has exactly that many places.
void XCalendar::setSignedDate(long long time, int count, const int* days) {
    if (count > 0 && days != nullptr) {
        // A month has at most 31 days: a longer list keeps its first 31.
        _count = std::min(count, kMaxSigned);
        std::copy(days, days + _count, _signed);
    }
    setupDate(data::tableContext().localTime(time));
}

// Stamps one cell without adding the day to _signed. Before the grid exists _days is empty, so the
// call does nothing.
void XCalendar::setSigned(int day) {
    if (day < 1 || day > kMaxSigned || day > static_cast<int>(_days.size())) return;
    _days[static_cast<std::size_t>(day - 1)]->setSigned(true);
}

// Searches the list copied by setSignedDate, not the stamps, so a day marked through setSigned
// alone is not found. Day 0 stands for today.
bool XCalendar::getIsSigned(int day) const {
    if (day == 0) {
        // Today by the device clock.
        const std::time_t now = std::time(nullptr);
        day = data::tableContext().localTime(static_cast<long long>(now)).tm_mday;
    }
    return std::find(_signed, _signed + _count, day) != _signed + _count;
}

void XCalendar::onEnter() {
    engine::Node::onEnter();
    setupDate(data::tableContext().localTime(data::tableContext().serverTime()));
}

void XCalendar::setupDate(const std::tm& t) {
    const float width = getContentSize().width;
    const float height = getContentSize().height;
    // Nine columns share the width left by eight gaps: a width of 700 gives (700 - 160) / 9 = 60
    // per cell and a step of 80.
    const float w = (width - 8 * kGapX) / 9;
    // The negative gap makes cells taller than a quarter of the height: a height of 340 gives (340
    // + 60) / 4 = 100, with a step of 80 between rows.
    const float h = (height - 3 * kGapY) * 0.25f;
    const float y0 = height - h;
    if (_weeks.empty()) {
        for (int n = 1; n <= kHeaderCells; ++n) {
            auto* cell = CWeek::create({static_cast<float>(n - 1) * (w + kGapX), y0, w, h}, n);
            addChild(cell);
            _weeks.push_back(cell);
        }
    }
    // tm_year counts from 1900, while tm_mon is passed on counting from 0.
    const int days = daysInMonth(t.tm_year + 1900, t.tm_mon);
    if (_days.empty()) {
        for (int d = 1; d <= days; ++d) {
            // Day 10 gives row 1, column 0; the row + 1 below leaves the top row to the header.
            const int row = (d - 1) / kColumns;
            const int column = (d - 1) % kColumns;
            auto* cell = CDate::create(
                {static_cast<float>(column) * (w + kGapX), y0 - static_cast<float>(row + 1) * (h + kGapY), w, h}, d, t);
            addChild(cell);
            _days.push_back(cell);
        }
    }
    for (int i = 0; i < _count; ++i) {
        const int d = _signed[i];
        // The cell count is checked besides the month length because the grid may have been built
        // for a shorter month than t: day 31 has no cell in a grid of 30.
        if (d >= 1 && d <= days && d <= static_cast<int>(_days.size()))
            _days[static_cast<std::size_t>(d - 1)]->setSigned(true);
    }
}

}  // namespace activities
