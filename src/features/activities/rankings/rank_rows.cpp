/*
 * Builds and fills the ranking rows: init() makes one empty label per entry of columns(), then
 * SetRankData() writes the rank into the first and the result of columnTexts() into the rest. A
 * list shapes its rows by overriding those two virtual methods, which have to agree: four column
 * centres go with three texts. init() must have succeeded before data or selection is set, which
 * is why the create() functions hand out a row only then.
 */
#include "features/activities/rankings/rank_rows.h"

#include <cstdlib>

#include "features/items/item_host.h"
#include "foundation/string_utils.h"
#include "ui/language_manager.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace activities {

namespace {

constexpr int kSchoolNames = 12000060;
constexpr int kArenaTitles = 11000400;
constexpr float kRowFont = 22;
constexpr float kSmallestFont = 14;
constexpr float kTextInset = 8;
constexpr float kTextGap = 8;
const engine::Color3B kOwnColour{8, 211, 255};
const engine::Color3B kMedalColours[3] = {{255, 74, 3}, {188, 6, 255}, {1, 231, 44}};

std::string value(const std::vector<std::string>& values, std::size_t i) {
    return i < values.size() ? values[i] : std::string{};
}

std::string textOf(int id) {
    return XLanguageManager::Instance()->getText(id);
}

/// The school's name from the second value.
std::string school(const std::vector<std::string>& values) {
    // The school arrives as a number written as text, which is parsed and turned into a text id. A
    // row with fewer than two values gives an empty name, not the name of school 0.
    return values.size() > 1 ? textOf(textIdAt(kSchoolNames, nudol::Str2Int(values[1])).value) : std::string{};
}

template <class Row>
Row* createRow() {
    // init() calls the virtual columns(), so it has to run after construction, when the row's own
    // override is in force.
    auto* row = engine::make<Row>();
    return row->init() ? row : nullptr;
}

}  // namespace

bool XRankRow::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    addPicture("data/rank/line.png", {0, 0});
    _select = addPicture("data/rank/select.png", {0, 0}, 1);
    _select->setVisible(false);
    for (float x : columns()) _labels.push_back(addLabel(std::string{}, centre(x, 30), {.size = kRowFont}));
    return true;
}

std::vector<float> XRankRow::columns() const {
    return {55, 212, 372, 532};
}

void XRankRow::SetRankData(int roleId, const std::vector<std::string>& values, int rank) {
    _roleId = roleId;
    // The range check guards both arrays: rank 2 takes kMedalColours[1] and data/rank/2.png, while
    // 0, negative ranks and 4 upwards get neither colour nor medal.
    if (rank >= 1 && rank <= 3) {
        for (auto* label : _labels) label->setTextColor(engine::Color4B(kMedalColours[rank - 1]));
        static constexpr const char* kMedals[3] = {"data/rank/1.png", "data/rank/2.png", "data/rank/3.png"};
        _medal = addPicture(kMedals[rank - 1], centre(60, 28), 2);
    }
    const auto texts = columnTexts(values);
    _labels[0]->setString(std::to_string(rank));
    // Label 0 holds the rank, so text i goes to label i + 1; with four labels, texts 0 to 2 fill
    // labels 1 to 3 and a surplus text is dropped.
    for (std::size_t i = 0; i < texts.size() && i + 1 < _labels.size(); ++i) _labels[i + 1]->setString(texts[i]);
    // A long name or school is set smaller rather than run into its neighbour.
    fitRowToColumns(_labels, columns(), kTextInset, kSize.width - kTextInset, kTextGap, kSmallestFont);
}

void XRankRow::SetMyRankColor() {
    for (auto* label : _labels) label->setTextColor(engine::Color4B(kOwnColour));
}

void XRankRow::SetSelect(bool selected) {
    _select->setVisible(selected);
}

XHeroPlayerItem* XHeroPlayerItem::create() {
    return createRow<XHeroPlayerItem>();
}

std::vector<std::string> XHeroPlayerItem::columnTexts(const std::vector<std::string>& v) const {
    return {value(v, 0), school(v), value(v, 2)};
}

XHeroWeapenItem* XHeroWeapenItem::create() {
    return createRow<XHeroWeapenItem>();
}

std::vector<std::string> XHeroWeapenItem::columnTexts(const std::vector<std::string>& v) const {
    return {value(v, 0), value(v, 1), value(v, 2)};
}

XRankJJCItem* XRankJJCItem::create() {
    return createRow<XRankJJCItem>();
}

std::vector<float> XRankJJCItem::columns() const {
    // One centre more than the base layout, for the four texts this list returns after the rank.
    return {60, 180, 295, 415, 540};
}

std::vector<std::string> XRankJJCItem::columnTexts(const std::vector<std::string>& v) const {
    // The third value is a number that selects the arena title, looked up the same way as the
    // school; the fourth is shown as received.
    return {value(v, 0), school(v),
            v.size() > 2 ? textOf(textIdAt(kArenaTitles, nudol::Str2Int(v[2])).value) : std::string{}, value(v, 3)};
}

XRankMlbItem* XRankMlbItem::create() {
    return createRow<XRankMlbItem>();
}

XMoneyGoldItem* XMoneyGoldItem::create() {
    return createRow<XMoneyGoldItem>();
}

XMoneySilverItem* XMoneySilverItem::create() {
    return createRow<XMoneySilverItem>();
}

std::vector<std::string> XMoneySilverItem::columnTexts(const std::vector<std::string>& v) const {
    // The silver is parsed as a long long, so amounts beyond the range of int survive. A missing
    // third value leaves the column empty, while one that does not start with a number is
    // formatted as 0.
    return {value(v, 0), school(v),
            v.size() > 2 ? items::itemsHost().formatSilver(std::atoll(v[2].c_str())) : std::string{}};
}

}  // namespace activities
