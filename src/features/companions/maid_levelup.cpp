/*
 * Shows what the next level of the current maid costs and brings, and leads from the level-up
 * button to the card roll. The page's reset works out the cost and keeps it for the button, which
 * checks silver and items and then either opens the roll or first asks about a success item. The
 * dialog's two buttons lead to the same roll, with or without that item in the list. Nothing here
 * sends the level-up itself; the page is redrawn from XMaidCache through recv_nvpu_jinhua.
 */
#include "features/companions/maid_levelup.h"

#include "data/item_table.h"
#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_card_roll.h"
#include "features/companions/maid_rules.h"
#include "features/companions/maid_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/font_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace companions {

namespace {

constexpr TextId kLineCaption{17000011};
constexpr TextId kLockedLine{11000632};
constexpr TextId kSilverShort{11000301};
constexpr TextId kItemsShort{17000033};
constexpr TextId kDialogCaption{11000635};
constexpr TextId kDialogCheck{11000636};
constexpr TextId kNeed{11002058};
constexpr TextId kShopOffer{11000637};
constexpr int kQualityNames = 11000322;
constexpr int kHelpLevelUp = 28;
constexpr int kSureSuccess = 9999;
constexpr int kMallPage = 1;

std::string itemName(int typeId) {
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    return item ? item->name : std::string{};
}

}  // namespace

void openCardRoll(std::vector<proto::p_item> spend) {
    if (auto* roll = XMaidLevelupSelectLayer::create()) {
        roll->setSuccKey(std::move(spend));
        roll->push();
    }
}

XMaidLevelupPage* XMaidLevelupPage::create() {
    return createScreen<XMaidLevelupPage>();
}

bool XMaidLevelupPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addPicture("data/maid/maid/frame1.png", {0, -2});
    // The cost side hangs on one node, so that reset can hide all of it at the highest level. Its
    // parts are therefore created by hand and added to this node, while addLabel and addPicture
    // serve the parts outside it.
    _costGroup = engine::Node::create();
    addChild(_costGroup, 3);
    auto place = [this](engine::Node* node, engine::Vec2 at, bool centred = true) {
        if (centred) node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(at);
        _costGroup->addChild(node, 2);
    };
    if (auto* plate = XSprite::create("data/commonui/namebg.png")) {
        plate->setRotation(90);
        place(plate, {150, 370});
    }
    _costName = XTextNode::create("", XFontManager::TTFFont(), 22);
    place(_costName, {150, 370});
    _costCell = items::XBagItem::create(100, 100);
    _costCell->setPosition({55, 220});
    _costGroup->addChild(_costCell, 2);
    _ownedLabel = XTextNode::create("", XFontManager::TTFFont(), 20);
    place(_ownedLabel, {185, 246});
    _chanceImage = XSprite::create("data/maid/levelup/rate.png");
    place(_chanceImage, {150, 196});
    _chance = XTextNode::create("", XFontManager::TTFFont(), 24);
    place(_chance, {150, 196});
    if (auto* di = XSprite::create("data/commonui/di1.png")) {
        di->setScale(0.8f);
        place(di, {150, 145});
    }
    if (auto* coin = XSprite::create("data/commonui/silver.png")) place(coin, {85, 145});
    _silver = XTextNode::create("", XFontManager::TTFFont(), 24);
    _silver->setAnchorPoint({0, 0.5f});
    _silver->setPosition({105, 145});
    _costGroup->addChild(_silver, 3);
    auto* button = XButton::create();
    button->setup(engine::Vec2{60, 26}, "data/maid/levelup/levelup1.png", "data/maid/levelup/levelup2.png", "");
    button->_callback = [this](engine::Node*) {
        onButtonClickLevelup();
        return true;
    };
    _costGroup->addChild(button, 4);
    _title = addLabel("", centre(480, 370), {.size = 32, .anchor = {0.5f, 0.5f}});
    addPicture("data/maid/levelup/add.png", centre(480, 330));
    addPicture("data/maid/levelup/gird.png", centre(300, 40));
    // Kept outside the cost group, since it is shown exactly when that group is hidden, in the
    // place of the success chance.
    _top = addPicture("data/maid/levelupend.png", centre(150, 196), 4);
    _top->setVisible(false);
    _lines = engine::Node::create();
    addChild(_lines, 3);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {605, 16}, &XMaidLevelupPage::onButtonHelp);
    reset();
    return true;
}

// Carries no data: the cache must already hold the new level when this is called.
void XMaidLevelupPage::recv_nvpu_jinhua() {
    reset();
}

void XMaidLevelupPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpLevelUp);
}

// Besides drawing, this leaves _costs and _owned for onButtonClickLevelup, which does not work
// them out again, so it has to run after the level or the bag has changed. If the maid or its
// level row is missing, everything stays as it was.
void XMaidLevelupPage::reset() {
    auto* cache = XMaidCache::Instance();
    const auto* maid = data::XMaidXml::Instance()->getData(cache->_currentMaidId);
    const auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr;
    if (!maid || !level) return;
    _costs.clear();
    const auto title = maidLevelTitle(owned->m_level);
    _title->setString(title.text);
    _title->setTextColor(engine::Color4B(qualityRgb(title.quality)));
    proto::p_item cost;
    // A level row without an item of its own falls back on the maid's: costitem {0, 20} with getid
    // 501 asks for 20 of item 501.
    cost.m_goods_id = level->costitem[0] != 0 ? level->costitem[0] : maid->getid;
    cost.m_amount = level->costitem[1];
    _costs.push_back(cost);
    if (data::XItemXml::Instance()->getData(cost.m_goods_id)) {
        _costName->setString(itemName(cost.m_goods_id));
        _costCell->ResetGoodsData();
        _costCell->setGoodsData(cost.m_goods_id, 0, 1, 0, false, 0);
        _owned = items::XBagCache::Instance()->GetBagGoodNumByTypeId(cost.m_goods_id);
        _ownedLabel->setString(formatText("%d/%d", _owned, cost.m_amount));
        _ownedLabel->setTextColor(_owned < cost.m_amount ? engine::Color4B(engine::Color3B::RED)
                                                         : engine::Color4B(kGreen));
    }
    _chance->setString(level->desc);
    _chanceImage->setVisible(!level->desc.empty());
    _silver->setString(items::itemsHost().formatSilver(level->costsilver));
    _silver->setTextColor(items::XBagCache::Instance()->silver() < level->costsilver
                              ? engine::Color4B(engine::Color3B::RED)
                              : engine::Color4B(engine::Color3B::WHITE));
    // The addition stops at the largest int instead of overflowing. No row for the next level
    // means that the highest one is reached.
    const auto* next = data::XMaidLevelXml::Instance()->getData(sat::add(owned->m_level, 1));
    const bool highest = next == nullptr;
    _costGroup->setVisible(!highest);
    _top->setVisible(highest);
    // At the highest level the maid is compared with its own level, so both numbers of a line are
    // equal and the loop needs no special case.
    if (!next) next = level;
    _lines->removeAllChildren();
    for (int i = 0; i < 5; ++i) {
        const float y = 263 - 42.0f * static_cast<float>(i);
        if (static_cast<std::size_t>(i) >= owned->m_xilian_attrs.size()) {
            addMaidText(_lines, formatText(kLockedLine, textOf(TextId{kQualityNames + i})), {350, y}, 22,
                        qualityRgb(i + 1));
            continue;
        }
        addMaidText(_lines, textOf(kLineCaption), {345, y}, 20, qualityRgb(i + 1));
        const int now = levelFactor(*level, i + 1);
        const int then = levelFactor(*next, i + 1);
        auto* glow = XSprite::create("data/maid/maid/ptbg2.png");
        // The bar shows how much of the next level's factor is already there: 40 now and 50 then
        // fill it to 80 percent. A next factor of zero gives an empty bar instead of a division by
        // zero.
        addBar(_lines, {423, 268 - 42.0f * static_cast<float>(i) - 9}, "data/maid/maid/ptbg.png",
               "data/maid/maid/ptfg.png", then > 0 ? static_cast<float>(now) * 100.0f / static_cast<float>(then) : 0);
        if (glow) {
            glow->setAnchorPoint({0, 0});
            glow->setPosition({423, 268 - 42.0f * static_cast<float>(i) - 9});
            glow->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
            _lines->addChild(glow, 3);
        }
        addMaidText(_lines, formatText("%d/%d", growthCap(now, maid->staradd), growthCap(then, maid->staradd)),
                    {503, y + 2}, 15, engine::Color3B::WHITE, {0.5f, 0});
    }
}

void XMaidLevelupPage::onButtonClickLevelup() {
    auto* cache = XMaidCache::Instance();
    const auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr;
    if (!level) return;
    auto* bag = items::XBagCache::Instance();
    // Silver comes before the items, so a player short of both is told about the silver. It is
    // read afresh from the bag, while the item count is the one from the last reset.
    if (bag->silver() < level->costsilver) return features::toastText(kSilverShort.value);
    if (_owned < level->costitem[1]) return features::toastText(kItemsShort.value);
    // A level counts as able to fail if its succ is at most 9999 and it has a description: 8000
    // with a text can fail, while 10000, or 8000 with an empty text, cannot.
    const bool canFail = level->succ <= kSureSuccess && !level->desc.empty();
    const int successItem = level->costsuccitem[0];
    const int needed = level->costsuccitem[1];
    // The dialog is where the player is asked about the success item; the other two roads go
    // straight to the card roll. _levelUpCheck is the setting behind the dialog's check box.
    switch (levelUpRoad(canFail, bag->GetBagGoodNumByTypeId(successItem), needed, cache->_levelUpCheck)) {
        case LevelUpRoad::Dialog:
            if (auto* dialog = XMaidLevelupSuccLayer::create()) {
                dialog->setItemList(_costs, successItem, needed);
                dialog->show();
            }
            return;
        case LevelUpRoad::RollWithSuccessItem: {
            // A copy, so that _costs does not gain another success item with every press.
            auto spend = _costs;
            proto::p_item item;
            item.m_goods_id = successItem;
            item.m_amount = needed;
            spend.push_back(item);
            return openCardRoll(spend);
        }
        case LevelUpRoad::Roll:
            return openCardRoll(_costs);
    }
}

// --- The success-item dialog ---------------------------------------------------------------------------------

XMaidLevelupSuccLayer* XMaidLevelupSuccLayer::create() {
    return createScreen<XMaidLevelupSuccLayer>();
}

XMaidLevelupSuccLayer::XMaidLevelupSuccLayer() {
    setTag(kTag);
}

bool XMaidLevelupSuccLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    addLabel(kDialogCaption, centre(233, 262), {.size = 26, .color = kGreen, .anchor = {0.5f, 0.5f}});
    _check = XCheckBox::create();
    _check->setup(engine::Vec2{50, 90}, "data/guidebook/check1.png", "data/guidebook/check2.png",
                  "data/guidebook/check1.png");
    _check->setSelected(XMaidCache::Instance()->_levelUpCheck);
    _check->setTarget([this](engine::Node*) { OnButtonClickDefualt(); });
    addChild(_check, 5);
    addLabel(kDialogCheck, {110, 96}, {.size = 22});
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({110, 135});
    addChild(_cell, 3);
    addPicture("data/bag/imgname.png", {225, 168});
    _name = addLabel("", {235, 178}, {.size = 26});
    _needed = addLabel("", {235, 130}, {.size = 24});
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png", ""}, {50, 18},
              &XMaidLevelupSuccLayer::onButtonOK);
    addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png", ""}, {240, 18},
              &XMaidLevelupSuccLayer::onButtonCancel);
    return true;
}

// Fixes _enough from the bag count, and that decides what OK does: with 3 owned and 5 needed the
// text turns red and OK offers the shop, while exactly 5 is enough.
void XMaidLevelupSuccLayer::setItemList(std::vector<proto::p_item> list, int itemId, int needed) {
    _list = std::move(list);
    _itemId = itemId;
    _neededCount = needed;
    const int owned = items::XBagCache::Instance()->GetBagGoodNumByTypeId(itemId);
    _cell->setGoodsData(itemId, owned, 1, 0, false, items::kCellAmount);
    _name->setString(itemName(itemId));
    _needed->setString(formatText("%s%d", textOf(kNeed), needed));
    _enough = owned >= needed;
    _needed->setTextColor(_enough ? engine::Color4B(kGreen) : engine::Color4B(engine::Color3B::RED));
}

// Counts the bag again for the values already held. _list can be handed to its own setter because
// the parameter is a copy, which is then moved back in; as a reference, the list would be moved
// onto itself.
void XMaidLevelupSuccLayer::updateData() {
    setItemList(_list, _itemId, _neededCount);
}

// The cache holds the setting and the box is set from it afterwards, so the two stay in step. The
// change counts at once, even if the dialog is then cancelled.
void XMaidLevelupSuccLayer::OnButtonClickDefualt() {
    auto* cache = XMaidCache::Instance();
    cache->_levelUpCheck = !cache->_levelUpCheck;
    _check->setSelected(cache->_levelUpCheck);
}

void XMaidLevelupSuccLayer::onButtonOK() {
    if (!_enough) {
        if (auto* box = XTipsLayer::create()) {
            // The callback runs later, when the player answers, so it holds a counted pointer that
            // keeps the dialog alive until the box lets go of it.
            engine::Ptr<XMaidLevelupSuccLayer> self(this);
            box->setup(textOf(kShopOffer), TIPS_OK_CANCEL, [self] { self->openShopUi(); }, {});
            box->show();
        }
        return;
    }
    auto spend = _list;
    proto::p_item item;
    item.m_goods_id = _itemId;
    item.m_amount = _neededCount;
    spend.push_back(item);
    openCardRoll(spend);
    close();
}

// Not a way out of the level-up: the roll opens all the same, with the costs alone and without the
// success item.
void XMaidLevelupSuccLayer::onButtonCancel() {
    openCardRoll(_list);
    close();
}

// Leaves the dialog open; the count it shows and _enough stay as they are until updateData runs.
void XMaidLevelupSuccLayer::openShopUi() {
    nav::openShop(kMallPage);
}

}  // namespace companions
