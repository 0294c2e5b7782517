/*
 * Builds and fills the attribute page of the own role from the role cache. init lays out the head
 * button, labels, experience bar and attribute rows once, then calls refresh, which writes the
 * current values into them. The handlers for attribute changes and removed equipment call refresh
 * too and read nothing from their messages, so the page shows what the cache holds at that moment.
 * The head photo goes its own way: init sets it and recv_role2_head_get replaces it, while refresh
 * leaves it alone.
 */
#include "features/character/role/role_attr_page.h"

#include "features/character/character_world.h"
#include "features/character/head_picture.h"
#include "features/character/role/change_head_open.h"
#include "features/character/role/role_widgets.h"
#include "features/character/role_cache.h"
#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"

namespace character {

namespace {

constexpr TextId kPhotoHint{11000367};
constexpr TextId kLevel{17000034};
constexpr TextId kCareer{12000060};
constexpr TextId kNoFamily{11000087};
constexpr TextId kFamily{11000233};
constexpr TextId kExperience{11000232};
constexpr std::size_t kShortText = 30;
constexpr float kHeadSide = 145;
constexpr engine::Vec2 kHeadAt{20, 365};

// The limit counts bytes of the string: a text of 34 bytes keeps its first 30, and one of 30 or
// fewer comes back unchanged.
std::string cut(std::string text) {
    if (text.size() > kShortText) text.resize(kShortText);
    return text;
}

}  // namespace

XRoleAttrPage* XRoleAttrPage::create() {
    return createScreen<XRoleAttrPage>();
}

XRoleAttrPage::XRoleAttrPage() {
    listen(&XRoleAttrPage::recv_equip_unload);
    listen(&XRoleAttrPage::recv_role2_attr_change);
    listen(&XRoleAttrPage::recv_role2_head_get);
}

bool XRoleAttrPage::init() {
    XLayer::init();
    setContentSize({436, 520});
    const auto& role = XRoleCache::Instance()->_role;
    addPicture("data/role/headframe.png", {15, 360});
    _head = addButton({"data/role/headphoto1.png", "data/role/headphoto2.png", ""}, kHeadAt,
                      &XRoleAttrPage::onButtonClickChangeHead);
    const auto head = XHeadPicture::headIcon(role.m_attr.m_role_id, role.m_base.m_head, role.m_attr.m_category);
    showHeadOnButton(_head, head, role.m_attr.m_category, kHeadSide);

    _country = addPicture("data/role/faction1.png", {185, 465});
    _country->setVisible(false);
    _level = addLabel("", {235, 470}, {.size = 30});
    _career = addLabel("", {185, 420}, {.size = 30});
    _family = addLabel("", {185, 372}, {.size = 30});

    addPicture("data/commonui/line1.png", {18, 345});
    addLabel(kExperience, {15, 305}, {.size = 24});
    addPicture("data/role/pross2.png", {120, 307});
    _expBar = addProgressBar(*this, "data/role/pross1.png", {120, 307});
    _expValue = addLabel("", centre(245, 318), {.size = 18, .anchor = {0.5f, 0.5f}});
    _expValue->setLocalZOrder(3);
    addPicture("data/commonui/line1.png", {18, 290});
    addPicture("data/role/zhanli.png", {15, 238});
    _score = engine::Label::createWithBMFont("font/num1.fnt", "0");
    // The anchor is the lower left corner, so a longer number grows to the right, away from the
    // picture before it.
    _score->setAnchorPoint({0, 0});
    _score->setPosition({135, 240});
    addChild(_score, 3);

    // _values has room for nine labels, so kAttributeRows must not have more than nine rows.
    // refresh walks the same table, which keeps each value beside its own caption.
    for (std::size_t row = 0; row < kAttributeRows.size(); ++row) {
        const auto at = attributeRowPlace(row);
        auto* background = addPicture("data/commonui/di4.png", at);
        background->setScaleX(kAttributeRowWidth / background->getContentSize().width);
        addLabel(kAttributeRows[row].caption, {at.x + 8, at.y + 3}, {.size = 24});
        // Anchored at its right edge, 8 inside the row, so numbers of different lengths line up on
        // the right.
        _values[row] = addLabel("", {at.x + kAttributeRowWidth - 8, at.y + 3}, {.size = 24, .anchor = {1, 0}});
    }

    _hint = addLabel("", centre(90, 420), {.size = 30, .color = engine::Color3B::BLACK, .anchor = {0.5f, 0.5f}});
    _hint->setLocalZOrder(30);
    if (auto* label = _hint->label()) label->enableOutline({0, 255, 0, 255}, 3);
    // A head id equal to the career id stands for no chosen photo: with career 2, head 2 brings
    // the hint and another head leaves it empty.
    if (role.m_base.m_head == role.m_attr.m_category) {
        _hint->setString(textOf(kPhotoHint));
        // The hint keeps to the photo it lies on, in a smaller size when it is long.
        float size = 30;
        while (size > 16 && XTextNode::measure(_hint->getString(), size) > kHeadSide - 10) size -= 1;
        // The size ends between 16 and 30; at 16 the search stops, whatever the width of the text.
        _hint->setFontSize(size);
        _hint->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(1), engine::FadeIn::create(1)})));
    }
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {380, 290}, &XRoleAttrPage::onButtonHelp);
    // Last, because refresh writes to the labels, the bar and the sprite through pointers that the
    // lines above set.
    refresh();
    return true;
}

void XRoleAttrPage::refresh() {
    const auto& role = XRoleCache::Instance()->_role;
    const auto& base = role.m_base;
    const auto& attr = role.m_attr;
    if (base.m_faction_id != 0) {
        _country->setTexture("data/role/faction" + std::to_string(base.m_faction_id) + ".png");
        _country->setVisible(true);
    }
    _level->setString(formatText(kLevel, attr.m_level));
    _career->setString(textOf(kCareer) + ":" + textOf(textIdAt(kCareer.value, attr.m_category)));
    // The cut applies to the whole text, wording and family name together.
    _family->setString(base.m_family_id < 1 ? textOf(kNoFamily) : cut(formatText(kFamily, base.m_family_name)));
    _expValue->setString(cut(
        formatText("%d/%d", static_cast<std::int64_t>(attr.m_exp), static_cast<std::int64_t>(attr.m_next_level_exp))));
    // Without a next level (the highest one) the bar shows full rather than a quotient of nothing.
    const float percent = attr.m_next_level_exp > 0
                              ? static_cast<float>(attr.m_exp) / static_cast<float>(attr.m_next_level_exp) * 100.0f
                              : 100.0f;
    // 250 of 1000 points give 25 percent. The division is done in float, since whole numbers would
    // give 0 for any progress short of a full level.
    _expBar->setPercentage(percent);
    _score->setString(formatText("%d", base.m_score));
    for (std::size_t row = 0; row < kAttributeRows.size(); ++row) {
        _values[row]->setString(formatText("%d", kAttributeRows[row].own(base)));
    }
}

void XRoleAttrPage::recv_role2_head_get(const proto::m_role2_head_get_toc& reply) {
    const auto& role = XRoleCache::Instance()->_role;
    // An answer for another head id is ignored; only the own head may change this picture.
    if (reply.m_head != role.m_base.m_head) return;
    showHeadOnButton(_head, XHeadPicture::cachedPhoto(reply.m_head), role.m_attr.m_category, kHeadSide);
    // The text is emptied as well as the blinking stopped, because the fade can halt at any
    // opacity and would leave the hint lying on the photo.
    if (role.m_base.m_head != role.m_attr.m_category) {
        _hint->stopAllActions();
        _hint->setString("");
    }
}

void XRoleAttrPage::onButtonClickChangeHead() {
    openChangeHead();
}

void XRoleAttrPage::onButtonHelp() {
    characterWorld().openServerLevelHelp();
}

}  // namespace character
