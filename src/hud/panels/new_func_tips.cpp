#include "hud/panels/new_func_tips.h"

#include <algorithm>

#include "data/tutorial_tables.h"
#include "hud/panels/hud_world.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/tips.h"
#include "ui/ui_environment.h"

namespace {
// The card is 360 x 260 with its title along the top: the picture stands in the middle of the space between the
// title and the button.
constexpr engine::Vec2 kButtonAt{125, 14};
constexpr engine::Vec2 kPictureCentre{180, 142};
}  // namespace

XNewFuncTips::XNewFuncTips() {
    setTag(kTag);
    _showPos = PANEL_POS_CENTER;
}

bool XNewFuncTips::init() {
    XPanel::init();
    addBackground("data/newfunc/bg.png");
    const auto window = engine::Director::getInstance()->getWinSize();
    auto* mask = engine::LayerColor::create(kMaskColor, window.width * 3, window.height * 3);
    mask->setPosition({-window.width, -window.height});
    addChild(mask, -1000);
    // The button stands on the card, at the foot of it, under the picture: below the card it read as a control of
    // the screen behind.
    _ok =
        addButton({"data/dungeon/jhll/exit1.png", "data/dungeon/jhll/exit2.png"}, kButtonAt, &XNewFuncTips::onButtonOK);
    return true;
}

void XNewFuncTips::setNewFunc(int id) {
    _id = id;
    const auto* entry = data::XNewFuncXml::Instance()->getNewFuncData(id);
    if (!entry) return;
    _picture = addPicture(entry->pic, centre(kPictureCentre.x, kPictureCentre.y), 1);
    if (!_picture) return;
    _picture->setScale(1.5f);
    if (!entry->soundeffect.empty()) {
        XSoundManager::stopAllAddPlayEffect(entry->soundeffect, false);
    }
}

void XNewFuncTips::onButtonOK() {
    // Without a picture there is nothing to fly away: the card just goes.
    if (!_picture) return close();
    if (_background) _background->setVisible(false);
    _ok->setVisible(false);
    const auto window = engine::Director::getInstance()->getWinSize();
    const float s = uiEnvironment().uiScale;
    const auto target = convertToNodeSpace({80 * s, window.height - 60 * s});
    engine::Ptr<XNewFuncTips> self(this);
    _picture->runAction(engine::Sequence::create({engine::MoveTo::create(0.6f, target),
                                                  engine::ScaleTo::create(0.6f, 0.6f), engine::FadeOut::create(0.5f),
                                                  engine::CallFunc::create([self] { self->EndAction(); })}));
}

void XNewFuncTips::EndAction() {
    const auto* entry = data::XNewFuncXml::Instance()->getNewFuncData(_id);
    const std::string link = entry ? entry->event : std::string();
    close();
    if (!link.empty()) XHudWorld::current().runEvent(link);
}

bool XNewFuncTips::waits(int id) const {
    return std::find(_waitingCards.begin(), _waitingCards.end(), id) != _waitingCards.end();
}

void XNewFuncTips::close() {
    auto waiting = std::move(_afterClose);
    _afterClose.clear();
    _waitingCards.clear();
    XPanel::close();
    for (auto& open : waiting) open();
}

void showNewFuncTips(int id) {
    // A question in a message box is answered first: the card, and the screen its button opens, would hide it.
    if (auto* box = dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag))) {
        box->openAfterClose([id] { showNewFuncTips(id); });
        return;
    }
    // One card at a time: a second announcement of the same function is dropped, another waits for its turn.
    if (auto* open = dynamic_cast<XNewFuncTips*>(LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag))) {
        if (open->shownId() != id && !open->waits(id)) open->openAfterClose([id] { showNewFuncTips(id); }, id);
        return;
    }
    auto* card = createScreen<XNewFuncTips>();
    if (!card) return;
    card->setNewFunc(id);
    card->show();
    card->setLocalZOrder(50);
}
