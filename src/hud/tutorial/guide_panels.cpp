/*
 * Builds two guide prompts that steer the tutorial through its shared state number. The welcome
 * moves it from 1 to 3, while the new-item prompt sets 0 when it enters and 3 once the item is
 * used; cancelling leaves the state alone. Screens that would cover the item prompt can queue
 * their opening on it, and its close runs them.
 */
#include "hud/tutorial/guide_panels.h"

#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/button.h"
#include "ui/sound_manager.h"
#include "ui/text_node.h"
#include "world/tutorial/tutorial.h"

namespace {

constexpr int kWelcomeState = 1;
constexpr int kGuideOnState = 3;
constexpr int kNewItemState = 0;
// Both ends belong to the range: goods types 100 to 199 get the "use" button pictures instead of
// the "equip" ones.
constexpr int kOtherGoodsFirst = 100;
constexpr int kOtherGoodsLast = 199;
/// The new item's name on its card: where it starts, its size and the room it keeps from the card's right edge.
constexpr float kNameLeft = 160;
constexpr float kNameSize = 32;
// On a card 400 wide the name has 400 - 160 - 16 = 224 to fit in.
constexpr float kNameMargin = 16;

}  // namespace

// --- Welcome -----------------------------------------------------------------------------------------------------

XWelcome::XWelcome() {
    setTag(kTag);
}

bool XWelcome::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/mainui/welcome.png");
    addButton({"data/mainui/welcome1.png", "data/mainui/welcome2.png"}, {575, 100}, &XWelcome::onButtonBegin);
    XSoundManager::playEffect("audio/internal/welcome.mp3");
    Tutorial::Instance()->delTip();
    return true;
}

void XWelcome::onButtonBegin() {
    // The state moves on only from the welcome state, so pressing the button later does not throw
    // back a guide that has gone further.
    if (Tutorial::Instance()->isState(kWelcomeState)) Tutorial::Instance()->changeState(kGuideOnState);
    close();
}

// --- New item ----------------------------------------------------------------------------------------------------

XNewHandPutonLayer::XNewHandPutonLayer() {
    setTag(kTag);
}

bool XNewHandPutonLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/mainui/newhandbg.png");
    setAnchorPoint({0.5f, 0.5f});
    _showPos = {480, 150};
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({50, 90});
    addChild(_cell);
    _name = addLabel("", {kNameLeft, 130}, {.size = kNameSize});
    _buttonPuton =
        addButton({"data/mainui/equip1.png", "data/mainui/equip2.png"}, {26, 25}, &XNewHandPutonLayer::onButtonPuton);
    _buttonCancel = addButton({"data/mainui/cancle1.png", "data/mainui/cancle2.png", "data/mainui/cancle3.png"},
                              {202, 25}, &XNewHandPutonLayer::onButtonCancel);
    setLocalZOrder(-2);
    return true;
}

void XNewHandPutonLayer::onEnter() {
    XPanel::onEnter();
    Tutorial::Instance()->delTip();
    Tutorial::Instance()->changeState(kNewItemState);
}

// Needs init to have run, since it fills the cell, label and button made there. The panel keeps
// its own copy of the goods for onButtonPuton to use later.
void XNewHandPutonLayer::SetGoods(const proto::p_goods& goods) {
    _goods = goods;
    _cell->setGoodsData(goods, 0);
    // Goods without a display name show their plain name.
    const std::string& name = goods.m_display_name.empty() ? goods.m_name : goods.m_display_name;
    // A long name takes a smaller size, down to 16, so that it keeps within the card.
    float size = kNameSize;
    while (size > 16 && XTextNode::measure(name, size) > getContentSize().width - kNameLeft - kNameMargin) size -= 1;
    _name->setFontSize(size);
    _name->setString(name);
    if (goods.m_type >= kOtherGoodsFirst && goods.m_type <= kOtherGoodsLast) {
        _buttonPuton->setTexture(XButtonState::Normal, "data/mainui/use1.png");
        _buttonPuton->setTexture(XButtonState::Disabled, "data/mainui/use2.png");
    }
}

void XNewHandPutonLayer::setBtnCancleDisEnable() {
    _buttonCancel->setEnable(false);
}

void XNewHandPutonLayer::onButtonPuton() {
    // The item is used and the state changed before close, while the panel and its _goods are sure
    // to exist.
    items::XBagCache::Instance()->useItem(_goods);
    Tutorial::Instance()->changeState(kGuideOnState);
    close();
}

void XNewHandPutonLayer::onButtonCancel() {
    close();
}

void XNewHandPutonLayer::close() {
    // The queue is moved into a local first, so the loop below touches no member after the panel
    // has closed, and a second close finds nothing to run again.
    auto waiting = std::move(_afterClose);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _afterClose.clear();
    XPanel::close();
    for (auto& open : waiting) open();
}
