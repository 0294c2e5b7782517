/*
 * Supplies the layout data and drawing helpers that character pages share: a table pairing each
 * attribute caption with two value readers, the grid position of a row, head pictures fitted to a
 * square, and horizontal progress bars. The index of a table entry is also the row number
 * attributeRowPlace takes. Both head functions pass their path through drawable first, so a button
 * and a sprite fall back to the career picture by one rule.
 */
#include "features/character/role/role_widgets.h"

#include "features/character/head_picture.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/p_other_role_info.h"
#include "protocol/messages/shared_records/p_role_base.h"

namespace character {

namespace {

constexpr float kRowStep = 40;
constexpr float kFirstRowY = 195;
constexpr std::size_t kLeftRows = 5;

/// The path to draw: the career's picture when the path is empty or names a photo that cannot be drawn.
std::string drawable(const std::string& path, int career) {
    // Only a lower-case ".jpg" ending counts as a photo, and the length test keeps the compare
    // from starting before the string. "a.png" therefore skips the usable check and is returned as
    // it is.
    const bool photo = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    if (path.empty() || (photo && !XHeadPicture::usablePhotoFile(path))) return XHeadPicture::shippedPicture(career);
    return path;
}

}  // namespace

const std::array<XAttributeRow, 9> kAttributeRows = {{
    {TextId{11000099}, [](const proto::p_role_base& b) { return b.m_attack; },
     [](const proto::p_other_role_info& o) { return o.m_attack; }},
    {TextId{11000100}, [](const proto::p_role_base& b) { return b.m_defense; },
     [](const proto::p_other_role_info& o) { return o.m_defense; }},
    {TextId{11000101}, [](const proto::p_role_base& b) { return b.m_max_hp; },
     [](const proto::p_other_role_info& o) { return o.m_max_hp; }},
    {TextId{11000102}, [](const proto::p_role_base& b) { return b.m_neigong_attack; },
     [](const proto::p_other_role_info& o) { return o.m_neigong_attack; }},
    {TextId{11000103}, [](const proto::p_role_base& b) { return b.m_neigong_defense; },
     [](const proto::p_other_role_info& o) { return o.m_neigong_defense; }},
    {TextId{11000104}, [](const proto::p_role_base& b) { return b.m_critical; },
     [](const proto::p_other_role_info& o) { return o.m_critical; }},
    {TextId{11000105}, [](const proto::p_role_base& b) { return b.m_hit; },
     [](const proto::p_other_role_info& o) { return o.m_hit; }},
    {TextId{11000107}, [](const proto::p_role_base& b) { return b.m_ren_xing; },
     [](const proto::p_other_role_info& o) { return o.m_ren_xing; }},
    {TextId{11000106}, [](const proto::p_role_base& b) { return b.m_miss; },
     [](const proto::p_other_role_info& o) { return o.m_miss; }},
}};

engine::Vec2 attributeRowPlace(std::size_t row) {
    const bool left = row < kLeftRows;
    const auto line = static_cast<float>(left ? row : row - kLeftRows);
    return {left ? 15.0f : 225.0f, kFirstRowY - line * kRowStep};
}

void showHeadOnButton(XButton* button, const std::string& path, int career, float side) {
    const auto picture = drawable(path, career);
    button->setTexture(XButtonState::Normal, picture);
    button->setTexture(XButtonState::Pressed, picture);
    const auto size = button->getContentSize();
    // Width and height scale separately, so a 128 by 64 picture with side 64 gets 0.5 and 1. A
    // zero size keeps the old scale instead of dividing by zero.
    if (size.width > 0 && size.height > 0) button->setScale(side / size.width, side / size.height);
}

void showHeadOnSprite(engine::Sprite* sprite, const std::string& path, int career, float side) {
    sprite->setTexture(drawable(path, career));
    const auto size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) sprite->setScale(side / size.width, side / size.height);
}

engine::ProgressTimer* addProgressBar(XLayer& layer, const std::string& picture, engine::Vec2 at) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint pins the fill to the left edge, and the change rate below lets only the width
    // follow the percentage.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(at);
    layer.addChild(bar, 2);
    return bar;
}

}  // namespace character
