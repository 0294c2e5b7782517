/*
 * Turns needle records into attribute rows, for a page that shows one needle in full and for a
 * popup of its growth factors. needleAttrs picks the rows for both, while addNeedleAttrLines draws
 * them for the page and for the details popup as well. The page keeps its needle and reads it
 * again from the store when a load or unload reply arrives. The growth popup takes an id and looks
 * the needle up once, in setup. Both need init to have made their nodes before any data is set.
 */
#include "features/character/growth/needle_info.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/character/growth/needle_store.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kLevelFormat{17000034};
constexpr TextId kDescHeading{11000262};
constexpr TextId kAttrHeading{11000227};
constexpr TextId kGrowthTitle{11001110};
constexpr TextId kGrowthCaption{17000011};
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kGreen{0, 255, 18};

XTextNode* text(engine::Node* parent, const std::string& value, engine::Vec2 at, float size, engine::Color3B colour) {
    return items::addText(parent, value, at, size, colour);
}

}  // namespace

// Zero values are left out either way, and the flag decides about negative ones: a value of -5 is
// returned with positiveOnly false and dropped with it true. A needle without any such value gives
// an empty list.
std::vector<NeedleAttr> needleAttrs(const proto::p_jinzhen_info& needle, bool positiveOnly) {
    // The order of this table is the order of the rows on screen. The number after the text id is
    // the type from which the growth popup gets its caption; the attribute lines use the text id
    // itself.
    const std::array<NeedleAttr, 5> all{{
        {TextId{11000101}, 1, needle.m_max_hp, needle.m_max_hp_grow},
        {TextId{11000099}, 5, needle.m_attack, needle.m_attack_grow},
        {TextId{11000100}, 7, needle.m_defense, needle.m_defense_grow},
        {TextId{11000102}, 9, needle.m_neigong_attack, needle.m_neigong_attack_grow},
        {TextId{11000103}, 11, needle.m_neigong_defense, needle.m_neigong_defense_grow},
    }};
    std::vector<NeedleAttr> shown;
    for (const auto& attr : all) {
        if (positiveOnly ? attr.value > 0 : attr.value != 0) shown.push_back(attr);
    }
    return shown;
}

// Works with the row step of 35 in XJinzhenGrowupLayer::setup to keep the block at about the same
// height: one row stands at 90, two at 108 and 73, three at 130, 95 and 60. A change of the step
// needs new numbers here.
float firstGrowthRowY(std::size_t rows) {
    switch (rows) {
        case 0:
        case 1:
            return 90;
        case 2:
            return 108;
        case 3:
            return 130;
        // The popup is laid out for three rows; more start a little lower than three would.
        default:
            return 100;
    }
}

// Falls back to a plain text node when the counting label can't be made. Callers get the common
// type and leave it to showCounting to find out which one they hold.
XTextNode* countingLabel(float size) {
    if (auto* label = XLabel::createWithTTF("", XFontManager::TTFFont(), size)) return label;
    return XTextNode::create("", XFontManager::TTFFont(), size);
}

// A plain text node can't count, so it shows the final number at once and from, seconds and count
// have no effect.
void showCounting(XTextNode* label, int from, int to, float seconds, bool count) {
    if (auto* counting = dynamic_cast<XLabel*>(label)) return counting->setStringWithEffect(from, to, seconds, count);
    label->setString(formatText("%d", to));
}

// Writes one line per attribute that isn't 0, the first at y and each next one 40 lower, so three
// lines from 320 stand at 320, 280 and 240. It only adds to the container; callers clear it first.
void addNeedleAttrLines(engine::Node* container, const proto::p_jinzhen_info& needle, float y) {
    constexpr float kPlateX = 142;
    constexpr float kPlateMargin = 12;
    for (const auto& attr : needleAttrs(needle, false)) {
        const auto name = textOf(attr.name);
        const auto value = formatText("%d", attr.value);
        // A long name pushes its value to the right, and the plate widens to hold both.
        const float valueX = std::max(228.0f, 176 + XTextNode::measure(name, 24));
        // With a name 40 wide the value stays at 228, and if it is 30 wide the plate has to reach
        // 270, which is 128 from its left edge. A name 80 wide moves the value to 256 and the end
        // to 298, or 156.
        const float plateEnd = valueX + XTextNode::measure(value, 24) + kPlateMargin;
        if (auto* back = engine::Sprite::create("data/commonui/di4.png")) {
            // Anchored at its lower left corner, the plate grows only to the right when it is
            // scaled.
            back->setAnchorPoint({0, 0});
            back->setPosition({kPlateX, y - 5});
            const float width = back->getContentSize().width;
            // The plate is stretched but never shrunk, and the check for a positive width keeps
            // the division valid. For a picture 130 wide, a needed 128 changes nothing and a
            // needed 156 gives a scale of 1.2.
            if (width > 0 && plateEnd - kPlateX > width) back->setScaleX((plateEnd - kPlateX) / width);
            container->addChild(back);
        }
        text(container, name, {168, y}, 24, kYellow);
        text(container, value, {valueX, y}, 24, kYellow);
        y -= 40;
    }
}

// ---- The info page ---------------------------------------------------------------------------------------------

XJingZhenInfoAttrPage* XJingZhenInfoAttrPage::create() {
    return createScreen<XJingZhenInfoAttrPage>();
}

XJingZhenInfoAttrPage::XJingZhenInfoAttrPage() {
    setTag(kTag);
    listen(&XJingZhenInfoAttrPage::recv_jingmai_jinzhen_load);
    listen(&XJingZhenInfoAttrPage::recv_jingmai_jinzhen_unload);
}

bool XJingZhenInfoAttrPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({440, 518});
    addPicture("data/bag/imgname.png", {180, 464});
    _name = addLabel("", {200, 467});
    _icon = items::XBagItem::create(100, 100);
    _icon->setPosition({55, 405});
    addChild(_icon, 2);
    _level = addLabel("", {200, 418});
    addPicture("data/commonui/line2.png", {20, 362});
    addPicture("data/commonui/lanmu.png", {50, 352});
    addLabel(kDescHeading, {65, 357}, {.size = 22});
    addPicture("data/commonui/line2.png", {20, 110});
    _desc = addRichEdit({62, 115, 360, 80}, 22, 0xFFFFFF);
    addPicture("data/commonui/line1.png", {48, 100});
    addPicture("data/commonui/lanmu.png", {50, 205});
    addLabel(kAttrHeading, {65, 210}, {.size = 22});
    // A separate node for the stars and attribute lines, which setData throws away and makes
    // again.
    _attrs = engine::Node::create();
    addChild(_attrs, 3);
    return true;
}

void XJingZhenInfoAttrPage::setData(const proto::p_jinzhen_info& needle) {
    _attrs->removeAllChildren();
    // Kept even when the item lookup below fails, since the reply handlers need its id to read the
    // needle again.
    _needle = needle;
    const auto* item = data::XItemXml::Instance()->getData(needle.m_type_id);
    if (!item) return;
    // The name comes from the item table here, not from the needle's own m_name as in the details
    // popup.
    _name->setString(item->name);
    _icon->setGoodsData(needle, 0);
    // The stars run downwards in steps of 35: the first at 460, the third at 390.
    items::addStars(_attrs, needle.m_star, {5, 460}, {0, -35});
    _level->setString(formatText(kLevelFormat, needle.m_level));
    _desc->setString(item->desc);
    addNeedleAttrLines(_attrs, needle, 320);
}

// Only the id of the needle shown is used, not the reply, so the store has to be up to date before
// this runs.
void XJingZhenInfoAttrPage::recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& /*reply*/) {
    setData(XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id));
}

void XJingZhenInfoAttrPage::recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& /*reply*/) {
    setData(XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id));
}

// ---- The growth popup ------------------------------------------------------------------------------------------

XJinzhenGrowupLayer* XJinzhenGrowupLayer::create() {
    return createScreen<XJinzhenGrowupLayer>();
}

XJinzhenGrowupLayer::XJinzhenGrowupLayer() {
    setTag(kTag);
}

bool XJinzhenGrowupLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/roleboost/jingmai/growupbg.png", {288, 168});
    addLabel(kGrowthTitle, centre(174, 190), {.color = kYellow});
    _rows = engine::Node::create();
    addChild(_rows, 3);
    return true;
}

// Measures all rows first and places them afterwards, so that the columns line up across the rows.
// An id the store doesn't hold leaves the popup without rows. Rows are added and never cleared, so
// it expects a fresh popup.
void XJinzhenGrowupLayer::setup(int needleId) {
    const auto needle = XRoleBoostData::Instance()->GetInfoData(needleId);
    if (needle.m_jinzhen_id <= 0 || needle.m_type_id <= 0) return;
    const auto attrs = needleAttrs(needle, true);
    // The columns stand where they are meant to, or further right when a caption or a value is wider than its
    // room, so that no text runs into the next.
    constexpr float kSize = 20, kGap = 8;
    float captionWidth = 0, valueWidth = 0;
    for (const auto& attr : attrs) {
        captionWidth =
            std::max(captionWidth,
                     XTextNode::measure(textOf(TextId{items::XBagCache::GetAttrItemByType(attr.attrType)}), kSize));
        valueWidth = std::max(valueWidth, XTextNode::measure(formatText("%d", attr.value), kSize));
    }
    // Each column builds on the one before. Captions 40 wide would need 35 + 40 + 8 = 83, so the
    // values stay at 92. Captions 70 wide move them to 113; values 70 wide then put the growth
    // caption at 113 + 70 + 24 = 207, and if that is 45 wide the rate goes to 260.
    const float valueX = std::max(92.0f, 35 + captionWidth + kGap);
    const float growthX = std::max(200.0f, valueX + valueWidth + 3 * kGap);
    const float rateX = std::max(257.0f, growthX + XTextNode::measure(textOf(kGrowthCaption), kSize) + kGap);
    float y = firstGrowthRowY(attrs.size());
    for (const auto& attr : attrs) {
        text(_rows, textOf(TextId{items::XBagCache::GetAttrItemByType(attr.attrType)}), {35, y}, kSize, kYellow);
        text(_rows, formatText("%d", attr.value), {valueX, y}, kSize, engine::Color3B::WHITE);
        text(_rows, textOf(kGrowthCaption), {growthX, y}, kSize, kGreen);
        // Growth is held in ten-thousandths, so 12500 is shown as 1.25; digits beyond the second
        // decimal are rounded away.
        text(_rows, formatText("%.2f", static_cast<double>(attr.growth) / 10000.0), {rateX, y}, kSize,
             engine::Color3B::WHITE);
        y -= 35;
    }
}

}  // namespace growth
