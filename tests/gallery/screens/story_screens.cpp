// The story player's talk box and the new-player guide: the overlay with its bubble, the welcome picture, the
// new-item prompt and the skill hint.

#include <string>

#include "data/game_config.h"
#include "data/item_table.h"
#include "foundation/text_conversion.h"
#include "gallery/gallery.h"
#include "hud/story/story_layer.h"
#include "hud/tutorial/guide_panels.h"
#include "hud/tutorial/lock_layer.h"
#include "hud/widgets/skill_tips.h"
#include "platform/engine/caches.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer.h"

// The talk box slides in over the first second.
[[maybe_unused]] static const bool storyTalk = mirewood_test::registerScreen(
    {.name = "story_talk",
     .build =
         [](mirewood_test::Driver&, engine::Scene& scene) {
             // The game's configuration is loaded before the story layer is created.
             data::XGameConfigXml::Instance()->loadXml();
             auto* story = XStoryLayer::create();
             scene.addChild(story, 1);
             story->setVisible(true);
             story->showStoryPanel(true);
             // The speaker's name is converted to GBK and the sentence is passed as it stands.
             // ASCII letters have the same bytes in both encodings, so "Gatekeeper" comes out
             // unchanged.
             story->spriteBustTalk(UTF2GBK("Gatekeeper"), 2, "The mist is rising again. Few walk this road at dusk.");
         },
     .settleFrames = 30});

GALLERY_SCREEN(tutorial_overlay) {
    auto* overlay = XLockLayer::create();
    scene.addChild(overlay, 1);
    overlay->setVisible(true);
    // Leaves an open square from x 780 to 920 and y 40 to 180 in the overlay.
    overlay->setNoLockRect({780, 40, 140, 140}, true);
    auto* tip = XTutorialTipLayer::create();
    tip->setText("Your missions are here.");
    // The bubble is a child of the overlay, so it is drawn above it and goes away with it.
    overlay->addChild(tip, 10);
    tip->setDir(1);
}

GALLERY_SCREEN(welcome) {
    createScreen<XWelcome>()->show();
}

GALLERY_SCREEN(new_item_prompt) {
    // A function-local static is initialised once, so the item table is loaded on the first build
    // and skipped on later ones.
    static const bool loaded [[maybe_unused]] = (data::XItemXml::Instance()->loadXml(), true);
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("plist/uiframe/item_0.plist");
    // Loads the sheets itemq1 to itemq6, one for each quality, before the prompt needs a frame
    // from them.
    for (int quality = 1; quality <= 6; ++quality) {
        frames->addSpriteFramesWithFile("plist/uiframe/itemq" + std::to_string(quality) + ".plist");
    }
    auto* prompt = createScreen<XNewHandPutonLayer>();
    proto::p_goods sword;
    sword.m_type_id = 10010001;
    sword.m_type = 1;
    sword.m_name = "Iron Sword";
    // The goods are handed over before show(), so the prompt appears already filled.
    prompt->SetGoods(sword);
    prompt->show();
}

GALLERY_SCREEN(skill_hint) {
    createScreen<XSkillTipsLayer>()->show();
}
