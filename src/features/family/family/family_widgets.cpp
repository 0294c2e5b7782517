/*
 * Reads the own role and the family record from their caches and builds the small controls shared
 * by the family screens. The getters look into the caches at every call and keep nothing, so a
 * caller sees the present values. addBar and addField attach the new node to the given layer
 * before returning it; the pointer is for further settings, not for adding it again.
 */
#include "features/family/family/family_widgets.h"

#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"

namespace family {

namespace {

constexpr int kTextPostBase = 11005200;
constexpr int kTextCareerBase = 12000060;
constexpr int kTextCountryBase = 12000050;

}  // namespace

// Points to the cache's own record, so changes made through it are seen by the other family
// screens. Test for null at each use.
proto::m_family_info_toc* heldFamily() {
    return XFamilyCache::Instance()->record();
}

int ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

int ownFamilyId() {
    return XRoleCache::Instance()->_role.m_base.m_family_id;
}

int ownCountry() {
    return XRoleCache::Instance()->_role.m_base.m_faction_id;
}

int ownLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}

int ownContribution() {
    const auto* record = heldFamily();
    return record ? record->m_self_info.m_devote : 0;
}

std::string postName(int memberLevel) {
    return textOf(textIdAt(kTextPostBase, memberLevel));
}

std::string careerName(int career) {
    return textOf(textIdAt(kTextCareerBase, career));
}

std::string countryName(int country) {
    return textOf(textIdAt(kTextCountryBase, country));
}

// Null labels are skipped, so a row may pass labels it has not created.
void paint(std::initializer_list<XTextNode*> labels, engine::Color3B colour) {
    for (auto* label : labels) {
        if (label) label->setTextColor(engine::Color4B(colour));
    }
}

// Sets the click behaviour and the picture together, so that a button's look matches what it does.
// A null button is ignored.
void enable(XButton* button, bool enabled) {
    if (!button) return;
    button->setEnable(enabled);
    button->setState(enabled ? XButtonState::Normal : XButtonState::Disabled);
}

engine::ProgressTimer* addBar(XLayer* layer, const std::string& fill, engine::Vec2 at, int z) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(fill));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate of 1 across and 0 upwards let the fill grow
    // to the right at full height: at 50 percent the left half of the picture shows.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(at);
    bar->setPercentage(0);
    layer->addChild(bar, z);
    return bar;
}

XTextField* addField(XLayer* layer, engine::Size size, float fontSize, engine::Vec2 at, int limit,
                     engine::Color3B colour) {
    auto* field = XTextField::textFieldWithPlaceHolder("", size, XTextAlign::Left, XFontManager::TTFFont(), fontSize);
    field->setAnchorPoint({0, 0});
    field->setPosition(at);
    field->setCharCountLimit(limit);
    field->setTextColor(engine::Color4B(colour));
    // Order 5 puts the field above a bar added with the default order of 2.
    layer->addChild(field, 5);
    return field;
}

XRichEdit* addEditor(XLayer* layer, const engine::Rect& area, unsigned fontSize, unsigned limit, bool readOnly) {
    auto* edit = layer->addRichEdit(area, fontSize, 0xFFFFFF);
    edit->_maxCount = limit;
    edit->_readOnly = readOnly;
    return edit;
}

// Takes the pointer by reference to clear the caller's own variable. A second call then does
// nothing, and no pointer to a removed page is left behind.
void dropPage(engine::Node*& page) {
    if (page) page->removeFromParent();
    page = nullptr;
}

}  // namespace family
