/*
 * Puts animated buttons on a layer and gives nodes their gray or looping look for the reward
 * screens. The functions keep no state of their own and act on the node they are given. The two
 * that start a loop clear the earlier one first, so they can be called again on the same node, and
 * a missing animation or shader just leaves that effect out.
 */
#include "features/activities/reward_effects.h"

#include "features/items/item_cells.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/layer.h"

namespace activities {

namespace {
constexpr float kRewardFrame = 0.13f;
constexpr int kAniZ = 1;
}  // namespace

XAniButton* addAniButton(XLayer& layer, const XButtonPictures& pictures, const XPlace& place,
                         std::function<void()> onClick, int z) {
    auto* button = XAniButton::create();
    button->setup(pictures.normal, pictures.pressed, pictures.disabled, XTextureResType::Image);
    const engine::Size size = button->getContentSize();
    // The anchor is applied by hand as a share of the size: a 100 by 40 button with anchor (0.5,
    // 0.5) placed at (200, 100) is set at (150, 80).
    button->setPosition(place.position - engine::Vec2{size.width * place.anchor.x, size.height * place.anchor.y});
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        if (onClick) onClick();
        return true;
    };
    layer.addChild(button, z);
    return button;
}

void bindRewardAni(XAniButton& button, engine::Size frame) {
    button.removeAni();
    if (auto* animate = XCreateAnimateByPlists("rewardbtn", kRewardFrame)) button.bindAni(animate, frame, true, kAniZ);
}

void grayOut(engine::Node* node) {
    if (node == nullptr) return;
    if (auto* program =
            engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY)) {
        node->setShaderProgram(engine::Ptr<engine::ShaderProgram>(program));
    }
}

void blinkReady(items::XBagItem& cell) {
    auto* effect = cell.effectSprite();
    if (effect == nullptr) return;
    // Without this a second call would run two loops on the same sprite.
    effect->stopAllActions();
    effect->setVisible(true);
    if (auto* animate = XCreateAnimate("itemquality4")) effect->runAction(engine::RepeatForever::create(animate));
}

}  // namespace activities
