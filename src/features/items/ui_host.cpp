/*
 * Shows item texts as timed tips or message boxes and fills the shared caches that item cells draw
 * from. The two members taking an ItemText pass it through formatItemText() first, while the two
 * taking a string show it unchanged. Code that looks up these sprite frames or the "itemquality"
 * animations by name needs loadItemSheets() to have run before it.
 */
#include "features/items/ui_host.h"

#include "platform/engine/caches.h"
#include "platform/engine/sprite_frame.h"
#include "ui/notices.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace items {

namespace {

constexpr int kFirstAnimatedQuality = 3;
constexpr int kLastQuality = 6;
constexpr int kQualityAnimationFrames = 4;
constexpr float kQualityAnimationDelay = 0.12f;
// The item cells' sheets: the quality frames, one sheet a quality, then the item pictures ("item_0"), the stars,
// the marks and the selection frame.
constexpr const char* kItemSheets[] = {"plist/uiframe/itemq1.plist", "plist/uiframe/itemq2.plist",
                                       "plist/uiframe/itemq3.plist", "plist/uiframe/itemq4.plist",
                                       "plist/uiframe/itemq5.plist", "plist/uiframe/itemq6.plist",
                                       "plist/uiframe/item_0.plist", "plist/uiframe/item_1.plist",
                                       "plist/uiframe/item_2.plist", "plist/uiframe/item_3.plist"};

}  // namespace

std::string formatItemText(const ItemText& text) {
    std::vector<FormatArg> args;
    for (const auto& arg : text.args) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, TextRef>) {
                    // The looked-up text goes in as a plain argument: placeholders inside it are
                    // not filled, so references resolve one level deep.
                    args.emplace_back(textOf(TextId{value.id}));
                } else {
                    args.emplace_back(value);
                }
            },
            arg);
    }
    return formatTextArgs(textOf(TextId{text.id}), args);
}

void XItemsUiHost::toast(const ItemText& text) {
    XTimerTips::Instance()->showTips(formatItemText(text));
}

void XItemsUiHost::toastText(const std::string& text) {
    XTimerTips::Instance()->showTips(text);
}

// An empty callback gives a box with an OK button alone; with a callback the user can also cancel.
void XItemsUiHost::messageBox(const ItemText& text, std::function<void()> onOk) {
    auto* box = XTipsLayer::create();
    // Chosen before the callback is moved into the box: the order in which arguments are built is not fixed.
    const int buttons = onOk ? TIPS_OK_CANCEL : TIPS_OK;
    box->setup(formatItemText(text), buttons, std::move(onOk), {});
    box->show();
}

void XItemsUiHost::messageBoxText(const std::string& text) {
    auto* box = XTipsLayer::create();
    box->setup(text, TIPS_OK, {}, {});
    box->show();
}

void loadItemSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kItemSheets) {
        // The loaded check makes repeated calls harmless, as sheets already in the cache are
        // skipped.
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
    }
    // Every animated quality is cached the same way, the highest as well.
    for (int quality = kFirstAnimatedQuality; quality <= kLastQuality; ++quality) {
        const std::string name = "itemquality" + std::to_string(quality);
        if (engine::AnimationCache::getInstance()->getAnimation(name)) continue;
        const std::string sheet = "plist/uieffect/" + name + "_0.plist";
        // The sheet has to be in the cache before the loop below, which finds its frames by name.
        // Quality 3 loads itemquality3_0.plist and then takes data_uieffect_itemquality3_1.png to
        // data_uieffect_itemquality3_4.png.
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
        auto* animation = engine::Animation::create();
        for (int frame = 1; frame <= kQualityAnimationFrames; ++frame) {
            animation->addSpriteFrameWithName("data_uieffect_" + name + "_" + std::to_string(frame) + ".png");
        }
        // Four frames at 0.12 seconds make one pass last 0.48 seconds.
        animation->setDelayPerUnit(kQualityAnimationDelay);
        engine::AnimationCache::getInstance()->addAnimation(animation, name);
    }
}

}  // namespace items
