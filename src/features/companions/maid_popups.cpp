/*
 * Builds two dialogs about friendliness and fills them after creation. For the one-key result,
 * showOnekeyResult creates the dialog, adds one row per entry and then shows it. The tips dialog
 * instead gets its two texts through setText. In both, init must have run before the data is set,
 * because it creates the list and the labels that the setters write to.
 */
#include "features/companions/maid_popups.h"

#include "data/maid_tables.h"
#include "features/companions/maid_widgets.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kTitle{11000638};
constexpr TextId kRaised{11000628};
constexpr TextId kBandBonus{11000629};
constexpr engine::Size kRow{445, 51};

}  // namespace

XMaidOnekeyLayer* XMaidOnekeyLayer::create() {
    return createScreen<XMaidOnekeyLayer>();
}

XMaidOnekeyLayer::XMaidOnekeyLayer() {
    setTag(kTag);
}

bool XMaidOnekeyLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/maid/onekey/5.png", {400, 272});
    addLabel(kTitle, centre(225, 310), {.size = 28, .anchor = {0.5f, 0.5f}});
    _list = addList({10, 30, 445, 240}, kRow, 1, {5, 5});
    _list->setScrollBarVisible(false);
    return true;
}

// Rows are appended and the list is not emptied first, so a second call on the same dialog adds
// its rows below the earlier ones.
void XMaidOnekeyLayer::setData(std::vector<MaidFriendlyDesc> lines) {
    auto* cache = XMaidCache::Instance();
    const auto* bands = data::XMaidFriendlyXml::Instance();
    for (const auto& entry : lines) {
        auto* row = XLayer::create();
        row->setContentSize(kRow);
        row->addPicture("data/maid/onekey/3.png", {0, 0});
        if (const auto* maid = data::XMaidXml::Instance()->getData(entry.maidId)) {
            // White remains when the maid is not in the cache or her level has no table row.
            // Without a row in the maid table the name is left out, but the rest of the line is
            // still built.
            engine::Color3B colour = engine::Color3B::WHITE;
            if (const auto* owned = cache->getMaidInfo(entry.maidId)) {
                if (const auto* level = data::XMaidLevelXml::Instance()->getData(owned->m_level)) {
                    colour = qualityRgb(level->quality);
                }
            }
            row->addLabel(maid->name + ":", {10, 14}, {.size = 22, .color = colour});
        }
        // The entry carries friendliness values, not band ids, so each is looked up to find the
        // band it falls in. A value without a band leaves its place blank.
        if (const auto* before = bands->getDataByFriendly(entry.before)) {
            row->addLabel(before->name, {120, 14}, {.size = 22, .color = tableRgb(before->color)});
        }
        if (const auto* after = bands->getDataByFriendly(entry.after)) {
            row->addLabel(after->name, {300, 14}, {.size = 22, .color = tableRgb(after->color)});
        }
        row->addPicture("data/maid/onekey/4.png", centre(252, 27));
        _list->addItem(row);
    }
}

XMaidFriendlyTipsLayer* XMaidFriendlyTipsLayer::create() {
    return createScreen<XMaidFriendlyTipsLayer>();
}

XMaidFriendlyTipsLayer::XMaidFriendlyTipsLayer() {
    // This dialog has no tag constant of its own, unlike the one-key result: it takes -1 and marks
    // duplicates as allowed.
    setTag(-1);
    _allowDuplicate = true;
}

bool XMaidFriendlyTipsLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png", ""}, {145, 20}, [this] { close(); });
    addLabel(kTitle, centre(233, 265), {.size = 28, .anchor = {0.5f, 0.5f}});
    _line = addRichEdit({30, 160, 380, 60}, 24, 0xFFFFFF);
    _bonus = addLabel("", centre(233, 135), {.size = 24, .anchor = {0.5f, 0.5f}});
    return true;
}

void XMaidFriendlyTipsLayer::setText(unsigned colour, const std::string& name, const data::XMaidFriendlyData* band) {
    // Without a band there is nothing to announce, and both texts stay as they were.
    if (!band) return;
    _line->setString(formatText(kRaised, colour, name, band->color, band->name));
    // The bonus is stored as a fraction and shown as a whole percentage, cut rather than rounded:
    // 0.25 gives 25 and 0.125 gives 12.
    _bonus->setString(formatText(kBandBonus, static_cast<int>(band->add * 100.0f)));
}

void showOnekeyResult(const std::vector<MaidFriendlyDesc>& lines) {
    auto* dialog = XMaidOnekeyLayer::create();
    // Creation can yield null, in which case no result is shown.
    if (!dialog) return;
    dialog->setData(lines);
    dialog->show();
}

}  // namespace companions
