/*
 * Builds the engine nodes that unit plates and marks are put together from, and hands them back
 * without adding them to a parent, which is left to the caller. A missing font setting, shared
 * page or animation has a fallback.
 */
#include "world/units/unit_nodes.h"

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame.h"
#include "world/units/unit_context.h"

namespace unit_nodes {

engine::Label* ttfLabel(const std::string& text, float size) {
    const std::string font = unitContext().ttfFont();
    if (font.empty()) return engine::Label::createWithSystemFont(text, "", size);
    return engine::Label::createWithTTF(text, font, size);
}

engine::Label* systemLabel(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, "", size);
}

engine::Sprite* picture(const std::string& file) {
    return engine::Sprite::create(file);
}

engine::Scale9Sprite* nineSliceOnPages(const std::string& file, const engine::Rect& capInsets) {
    if (auto* paged = engine::SpriteFrameCache::getInstance()->pictureOnPages(file)) {
        return engine::Scale9Sprite::createWithSpriteFrame(paged, capInsets);
    }
    return engine::Scale9Sprite::create(file, capInsets);
}

engine::Sprite* animatedForever(const std::string& animation) {
    auto* sprite = engine::Sprite::create();
    if (auto* found = engine::AnimationCache::getInstance()->getAnimation(animation)) {
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(found)));
    }
    return sprite;
}

engine::ProgressTimer* horizontalBar(const std::string& file, engine::Vec2 midpoint) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(file));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    // This rate lets only the width follow the percentage; the midpoint names the side that stays
    // fixed, and x = 0 fills from the left.
    bar->setBarChangeRate({1, 0});
    return bar;
}

engine::Color3B rgb(int value) {
    // Bits above the lowest 24 are dropped: 0xFF8000 gives 255, 128 and 0.
    return {static_cast<std::uint8_t>(value >> 16 & 255), static_cast<std::uint8_t>(value >> 8 & 255),
            static_cast<std::uint8_t>(value & 255)};
}

// Takes the pointer by reference, so that the caller's own variable is cleared and a second call
// does nothing.
void drop(engine::Node*& node) {
    if (node == nullptr) return;
    node->removeFromParent(true);
    node = nullptr;
}

}  // namespace unit_nodes
