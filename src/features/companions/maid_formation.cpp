/*
 * Draws the formation page and the card list that chooses a maid for a place, and sends the
 * request that puts her there. The two screens share state through the maid cache: the current
 * grid, the selected position and the placing flag. A touch on a place writes the position first,
 * and the chooser, the replace question and the load request read it afterwards. Sending a request
 * changes nothing on the page. The load reply makes the page ask for the maid info, and the info
 * reply redraws everything from the cache.
 */
#include "features/companions/maid_formation.h"

#include <algorithm>

#include "data/maid_tables.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/items/ui_host.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_tos.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/font_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace companions {

namespace {

constexpr TextId kReplace{11000530};
constexpr TextId kColon{11000531};
// First of five consecutive text ids, one for each place: row 0 reads 11000534 and row 4 reads
// 11000538.
constexpr int kPlaceNames = 11000534;
constexpr int kQualityNames = 11000321;
constexpr TextId kLevelSuffix{11000634};
constexpr int kHelpMaid = 22;
constexpr int kSlots = 3;
// Indexed by the position number used in the messages, 0 to 4: two places on top, one in the
// middle, two below. The badges beneath follow the same order, so both arrays must be changed
// together.
constexpr engine::Vec2 kPlaceAt[XMaidFightPage::kPlaces] = {{60, 410}, {230, 410}, {145, 275}, {60, 145}, {230, 145}};
constexpr const char* kPlaceBadges[XMaidFightPage::kPlaces] = {"data/maid/fight/f0.png", "data/maid/fight/f1.png",
                                                               "data/maid/fight/f2.png", "data/maid/fight/f3.png",
                                                               "data/maid/fight/f4.png"};
// Used both for the row labels made in init and for the suit lines made in refresh. Sharing it
// keeps each label level with its lines.
constexpr float kRowStep = 38;
constexpr float kFrameLeft = 4;  // the chooser card's quality frame, from its lower left corner
constexpr float kFrameBottom = 53;

int roleLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}
int roleVip() {
    return XRoleCache::Instance()->_vip.m_vip_level;
}

// The result points into the cache's own list, so use it at once and do not store it. It is null
// when the list has no entry for the current grid id, and callers must handle that.
const proto::p_nvpu_grid* currentGrid() {
    auto* cache = XMaidCache::Instance();
    for (const auto& grid : cache->_own.m_grid_list) {
        if (grid.m_grid_id == cache->_currentGridId) return &grid;
    }
    return nullptr;
}

}  // namespace

// Looks at _selectedPos, so the touched position has to be in the cache before this is called. A
// grid without an entry counts as empty.
bool selectedPlaceTaken() {
    const auto* grid = currentGrid();
    if (!grid) return false;
    const int position = XMaidCache::Instance()->_selectedPos;
    return std::any_of(grid->m_pos_list.begin(), grid->m_pos_list.end(),
                       [&](const auto& place) { return place.m_pos == position; });
}

// --- The page ------------------------------------------------------------------------------------------------

XMaidFightPage* XMaidFightPage::create() {
    return createScreen<XMaidFightPage>();
}

XMaidFightPage::XMaidFightPage() {
    listen(&XMaidFightPage::recv_m_nvpu_load_toc);
    listen(&XMaidFightPage::recv_nvpu_info);
}

bool XMaidFightPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addPicture("data/maid/fight/frame.png", {20, 20});
    for (int p = 0; p < kPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        auto* cell = items::XBagItem::create(100, 100);
        cell->setPosition(kPlaceAt[i]);
        // The tag carries the place index, which onBagItemSelect later stores as the selected
        // position and sends to the server.
        cell->setTag(p);
        cell->setTarget([this](items::XBagItem* touched) {
            onBagItemSelect(touched);
            return true;
        });
        addChild(cell, 3);
        _cells[i] = cell;
        _badges[i] = addPicture(kPlaceBadges[i], {kPlaceAt[i].x - 6, kPlaceAt[i].y + 70}, 5);
        _starHolders[i] = engine::Node::create();
        _starHolders[i]->setPosition(kPlaceAt[i]);
        addChild(_starHolders[i], 6);
    }
    _suits = engine::Node::create();
    _suits->setPosition({515, 462});
    addChild(_suits, 4);
    _attrs = engine::Node::create();
    _attrs->setPosition({420, 261});
    addChild(_attrs, 4);
    // The labels are children of the page and not of _suits, because refresh empties _suits each
    // time while it only rewrites the labels.
    for (int k = 0; k < kPlaces; ++k) {
        _rowLabels[static_cast<std::size_t>(k)] =
            addLabel("", {395, 462 - kRowStep * static_cast<float>(k)}, {.size = 22});
    }
    const auto* grids = data::XMaidGridXml::Instance();
    for (int i = 1; i <= kGrids; ++i) {
        if (auto* frame = XSprite::createWithSpriteFrameName("data_uiframe_item_quality1.png")) {
            frame->setAnchorPoint({0, 0});
            frame->setPosition({160.0f * static_cast<float>(i - 1) + 75, 35});
            addChild(frame, 2);
        }
        const auto* grid = grids->getData(i);
        // A grid without a table row keeps its frame but gets no button. Its slot in _grids stays
        // null, which is why the code that walks the array tests each entry.
        if (!grid) continue;
        const std::string picture = "data/maid/fight/btngrid" + std::to_string(i) + ".png";
        auto* button = XButton::create();
        button->setup(engine::Vec2{160.0f * static_cast<float>(i - 1) + 80, 40}, picture, picture, "");
        button->setTag(i);
        button->_callback = [this](engine::Node* sender) {
            onButtonClickGrid(dynamic_cast<XButton*>(sender));
            return true;
        };
        // A closed grid is only painted grey. Its callback stays, so that touching it can tell the
        // player what is required.
        if (gridGate(grid->level, grid->vip, roleLevel(), roleVip()).open == false) {
            drawGrey(button);
        }
        addChild(button, 4);
        _grids[static_cast<std::size_t>(i - 1)] = button;
    }
    _marker = addPicture("data/maid/fight/select.png", {76, 36}, 5);
    // Has to come after the cells, labels, holders and marker are built, since it moves the marker
    // and refreshes all of them. If grid 1 has no button, the null only causes a refresh.
    onButtonClickGrid(buttonOf(1));
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {870, 200}, &XMaidFightPage::onButtonHelp);
    return true;
}

// Returns null for an id outside 1 to 5 and for a grid whose button was not made.
// onButtonClickGrid accepts that null.
XButton* XMaidFightPage::buttonOf(int gridId) const {
    if (gridId < 1 || gridId > kGrids) return nullptr;
    return _grids[static_cast<std::size_t>(gridId - 1)];
}

void XMaidFightPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpMaid);
}

// Serves both a touch and the redraw after an info reply. When the gate is closed it returns
// before anything changes, so the current grid, the marker and the places shown stay as they were.
void XMaidFightPage::onButtonClickGrid(XButton* button) {
    if (button) {
        const int g = button->getTag();
        const auto* grid = data::XMaidGridXml::Instance()->getData(g);
        const auto gate = grid ? gridGate(grid->level, grid->vip, roleLevel(), roleVip()) : GridGate{};
        if (!gate.open) {
            // This text takes two arguments and the others take one. Text 0 means there is nothing
            // to say, and the touch is dropped silently.
            if (gate.text == 11000528) return features::toastText(gate.text, gate.args[0], gate.args[1]);
            if (gate.text != 0) return features::toastText(gate.text, gate.args[0]);
            return;
        }
        XMaidCache::Instance()->_currentGridId = g;
        // The marker's corner lies 4 units left of and below the button's: grid 1 at {80, 40} puts
        // it at {76, 36}, where init created it.
        _marker->setPosition(button->getPosition() - engine::Vec2{4, 4});
        for (auto* other : _grids) {
            if (other && other != button) other->setState(XButtonState::Normal);
        }
    }
    refresh();
}

// Rebuilds the page from the cache in a fixed order: clear the places, fill them, write the suit
// rows, then the bonus. Nothing is carried over from the previous drawing, so it can be called at
// any time after init has built the nodes.
void XMaidFightPage::refresh() {
    auto* cache = XMaidCache::Instance();
    for (int p = 0; p < kPlaces; ++p) {
        const auto i = static_cast<std::size_t>(p);
        _cells[i]->ResetGoodsData();
        _starHolders[i]->removeAllChildren();
        _occupied[i] = false;
        _badges[i]->setVisible(true);
    }
    // The bubble is a child of _suits, which is emptied just below. Both pointers are cleared
    // first, or the next touch on a slot would use a deleted node.
    if (_bubble) {
        _bubble->removeFromParent();
        _bubble = nullptr;
        _bubbleLabel = nullptr;
    }
    _suits->removeAllChildren();
    const auto* grid = currentGrid();
    if (grid) {
        for (const auto& place : grid->m_pos_list) {
            if (place.m_pos < 0 || place.m_pos >= kPlaces) continue;  // a place the page has no cell for
            const auto i = static_cast<std::size_t>(place.m_pos);
            // A place is filled only if its maid is also in the owned list. She then counts as
            // occupying it even when a table row is missing and no picture or stars can be drawn.
            for (const auto& owned : cache->_own.m_nvpu_list) {
                if (owned.m_nvpu_id != place.m_nvpu_id) continue;
                const auto* maid = data::XMaidXml::Instance()->getData(owned.m_nvpu_id);
                const auto* level = data::XMaidLevelXml::Instance()->getData(owned.m_level);
                if (maid && level) {
                    _cells[i]->setGoodsData(maid->getid, 0, level->quality, 0, false, 0);
                    for (int s = 0; s < maid->star; ++s) {
                        if (auto* star = XSprite::create("data/commonui/itemstar.png")) {
                            // Centres the star row in the 100-wide cell, 17 units per star. With
                            // three stars, 50 - 25 + 8 puts the first at 33, and the others follow
                            // at 50 and 67.
                            star->setPosition({static_cast<float>(50 - (17 * maid->star) / 2 + 17 * s + 8), 75});
                            _starHolders[i]->addChild(star);
                        }
                    }
                }
                _occupied[i] = true;
                _badges[i]->setVisible(false);
            }
        }
    }
    for (int k = 0; k < kPlaces; ++k) {
        const auto row = static_cast<std::size_t>(k);
        const float y = -kRowStep * static_cast<float>(k);
        auto* label = _rowLabels[row];
        // Every row goes back to the place name in white before a maid's name may replace it, so a
        // maid taken off the grid leaves no name or colour behind.
        label->setString(textOf(TextId{kPlaceNames + k}) + textOf(kColon));
        label->setTextColor(engine::Color4B(engine::Color3B::WHITE));
        // The lines are kept as a member because a slot button knows only its row and index, and
        // onButtonClickInfo looks the description up here later.
        _rowLines[row] = cache->getMySuitDesc(k);
        const auto& lines = _rowLines[row];
        if (!grid) {
            addMaidText(_suits, lines.empty() ? std::string{} : lines.front().text, {0, y}, 22);
            continue;
        }
        // Two or more lines are drawn as slots with an open or closed icon, at most three of them.
        // A single line is drawn as plain text, and an empty row gets none.
        if (lines.size() >= 2) {
            for (const auto& place : grid->m_pos_list) {
                if (place.m_pos != k) continue;
                const auto* maid = data::XMaidXml::Instance()->getData(place.m_nvpu_id);
                if (!maid) continue;
                label->setString(maid->name + textOf(kColon));
                if (const auto* owned = cache->getMaidInfo(place.m_nvpu_id)) {
                    if (const auto* level = data::XMaidLevelXml::Instance()->getData(owned->m_level)) {
                        label->setTextColor(engine::Color4B(qualityRgb(level->quality)));
                    }
                }
            }
            for (int j = 0; j < kSlots && static_cast<std::size_t>(j) < lines.size(); ++j) {
                const auto& line = lines[static_cast<std::size_t>(j)];
                const float x = 130.0f * static_cast<float>(j);
                if (auto* icon =
                        XSprite::create(line.active ? "data/maid/maid/attropen.png" : "data/maid/maid/attrclose.png")) {
                    icon->setAnchorPoint({0, 0});
                    icon->setPosition({x, y - 2});
                    _suits->addChild(icon);
                }
                addMaidText(_suits, line.text, {x + 30, y}, 20, line.active ? kGreen : kGrey);
                auto* slot = XButton::create();
                slot->setup(engine::Rect{x + 30, y, 100, 30}, "data/commonui/touming.png", "data/commonui/touming.png",
                            "");
                // Packs slot and row into one number: slot 2 of row 4 becomes 42, which
                // onButtonClickInfo splits with / 10 and % 10. This works while a row has no more
                // than ten slots.
                slot->setTag(j + 10 * k);
                slot->_callback = [this](engine::Node* sender) {
                    onButtonClickInfo(dynamic_cast<XButton*>(sender));
                    return true;
                };
                _suits->addChild(slot, 3);
            }
        } else if (lines.size() == 1) {
            addMaidText(_suits, lines.front().text, {0, y}, 22);
        }
    }
    _attrs->removeAllChildren();
    struct Place {
        int type;
        engine::Vec2 at;
    };
    // Only the attribute types listed here have a spot on the page. A bonus line of another type
    // matches no entry and is not drawn.
    constexpr Place kBonusAt[] = {{1, {0, 0}}, {5, {0, -37}}, {7, {236, -37}}, {9, {0, -74}}, {11, {236, -74}}};
    for (const auto& line : cache->getGridMaidAttrAdd()) {
        for (const auto& place : kBonusAt) {
            if (place.type != line.m_attr_type) continue;
            addMaidText(
                _attrs,
                items::formatItemText(items::XBagCache::GetAttrItemByTypeValue(line.m_attr_type, line.m_attr_value)),
                place.at, 24, kYellow, {0, 1});
        }
    }
}

// One bubble serves all slots. It is made on the first touch, then moved and refilled, until
// refresh removes it. The row and index are checked against the stored lines before use.
void XMaidFightPage::onButtonClickInfo(XButton* slot) {
    if (!slot) return;
    const int row = slot->getTag() / 10;
    const int index = slot->getTag() % 10;
    if (row < 0 || row >= kPlaces) return;
    const auto& lines = _rowLines[static_cast<std::size_t>(row)];
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return;
    if (!_bubble) {
        _bubble = XSprite::create("data/maid/fight/bubble.png");
        if (!_bubble) return;
        _bubble->setAnchorPoint({0, 0});
        // Lets the label fade together with the bubble, as the fade action runs on the bubble
        // alone.
        _bubble->setCascadeOpacityEnabled(true);
        _suits->addChild(_bubble, 99);
        _bubbleLabel = XTextNode::create("", XFontManager::TTFFont(), 24);
        _bubbleLabel->setAnchorPoint({0.5f, 0.5f});
        _bubbleLabel->setPosition({198, 21});
        _bubble->addChild(_bubbleLabel);
    }
    // Ends the fade of an earlier touch, which would otherwise hide the new text too soon. The
    // opacity is set back to 255 because a finished fade leaves it at 0.
    _bubble->stopAllActions();
    _bubble->setPosition({130.0f * static_cast<float>(index) - 230, -kRowStep * static_cast<float>(row) - 55});
    _bubble->setOpacity(255);
    _bubble->setVisible(true);
    const auto& line = lines[static_cast<std::size_t>(index)];
    _bubbleLabel->setString(line.desc);
    _bubbleLabel->setTextColor(engine::Color4B(line.active ? kGreen : kGrey));
    // The counted pointer keeps the page alive for as long as the action holds its callback.
    engine::Ptr<XMaidFightPage> self(this);
    _bubble->runAction(engine::Sequence::create({engine::DelayTime::create(2.0f), engine::FadeOut::create(1.0f),
                                                 engine::CallFunc::create([self] { self->InfoBtnEnable(); })}));
}

void XMaidFightPage::InfoBtnEnable() {
    if (_bubble) _bubble->setVisible(false);
}

void XMaidFightPage::onBagItemSelect(items::XBagItem* cell) {
    if (!cell) return;
    auto* cache = XMaidCache::Instance();
    // Stored before anything else, because the chooser, the taken check and the load request all
    // read the position from the cache.
    cache->_selectedPos = cell->getTag();
    if (!cache->_placing) {
        if (auto* chooser = XMaidSelectLayer::create()) chooser->push();
        return;
    }
    if (selectedPlaceTaken()) {
        if (auto* box = XTipsLayer::create()) {
            engine::Ptr<XMaidFightPage> self(this);
            box->setup(textOf(kReplace), TIPS_OK_CANCEL, [self] { self->openMaidSelect(); }, {});
            box->show();
        }
    } else {
        openMaidSelect();
    }
    // Placing ends as soon as the question is shown, not when it is answered. After a cancel, the
    // next touch therefore opens the chooser; after an OK, the request still works because it does
    // not read this flag.
    cache->_placing = false;
}

void XMaidFightPage::openMaidSelect() {
    auto* cache = XMaidCache::Instance();
    proto::m_nvpu_load_tos request;
    request.m_grid_id = cache->_currentGridId;
    request.m_pos = cache->_selectedPos;
    request.m_nvpu_id = cache->_currentMaidId;
    features::sendMessage(request);
}

// The reply's content is not used. It only signals that the formation may have changed, and the
// full info is requested so the page can be redrawn from it.
void XMaidFightPage::recv_m_nvpu_load_toc(const proto::m_nvpu_load_toc&) {
    features::sendMessage(proto::m_nvpu_info_tos{});
}

void XMaidFightPage::recv_nvpu_info(const proto::m_nvpu_info_toc&) {
    onButtonClickGrid(buttonOf(XMaidCache::Instance()->_currentGridId));
}

// --- The chooser ---------------------------------------------------------------------------------------------

XMaidSelectItem* XMaidSelectItem::create() {
    return createScreen<XMaidSelectItem>();
}

bool XMaidSelectItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    // The quality frame spans the card's width; the picture sits inside it, and the element on its upper left
    // corner.
    _quality = addPicture(kFirstQualityFrame, {kFrameLeft, kFrameBottom}, 1);
    // Fits the frame to the card width less 4 units on each side, 131 in all; a picture 262 wide
    // would be scaled by 0.5. The maid's picture and the selection frame reuse this scale so that
    // they line up.
    const float scale = (kSize.width - 2 * kFrameLeft) / _quality->getContentSize().width;
    _quality->setScale(scale);
    const engine::Size frame = _quality->getContentSize() * scale;
    _picture = addPicture(maidPicture(1), centre(kFrameLeft + frame.width / 2, kFrameBottom + frame.height / 2), 2);
    _picture->setScale(scale);
    _element = addPicture("data/maid/five/btn11.png", {kFrameLeft, kFrameBottom + frame.height - 28}, 4);
    _element->setScale(0.46f);
    _stars = addStarRow(this, "data/commonui/itemstar.png", {28, 62}, 21);
    // The name on its plate, between the picture and the quality row beneath.
    addPicture("data/maid/maid/namebg1.png", centre(69, 40), 1)->setScale(0.46f);
    _name = addLabel("", centre(69, 40), {.size = 20, .anchor = {0.5f, 0.5f}});
    _qualityName = addLabel("", {8, 6}, {.size = 18});
    _level = addLabel("", {80, 6}, {.size = 18});
    _badges = engine::Node::create();
    addChild(_badges, 5);
    return true;
}

// The maid row and the level row are looked up separately, and either may be missing. Without the
// maid row the card keeps its starting id 0 and pictures; without the level row it keeps empty
// quality and level texts.
void XMaidSelectItem::setData(const proto::p_nvpu_info& owned) {
    const auto* maid = data::XMaidXml::Instance()->getData(owned.m_nvpu_id);
    const auto* level = data::XMaidLevelXml::Instance()->getData(owned.m_level);
    if (maid) {
        _maidId = maid->id;
        _name->setString(maid->name);
        _quality->setTexture(level ? maidQualityFrame(level->quality) : std::string(kFirstQualityFrame));
        _picture->setTexture(maidPicture(maid->img));
        _element->setTexture("data/maid/five/btn" + std::to_string(maid->attrib) + "1.png");
        _badges->removeAllChildren();
        for (const auto& grid : XMaidCache::Instance()->_own.m_grid_list) {
            const auto* row = data::XMaidGridXml::Instance()->getData(grid.m_grid_id);
            const bool holds = std::any_of(grid.m_pos_list.begin(), grid.m_pos_list.end(),
                                           [&](const auto& place) { return place.m_nvpu_id == maid->id; });
            if (!holds || !row) continue;
            if (auto* badge = XSprite::create(row->path)) {
                badge->setPosition({125, 210});
                badge->setScale(0.46f);
                _badges->addChild(badge);
            }
        }
    }
    showStars(_stars, maid ? maid->star : 0);
    if (level) {
        const auto colour = engine::Color4B(qualityRgb(level->quality));
        _qualityName->setString(textOf(textIdAt(kQualityNames, level->quality)));
        _qualityName->setTextColor(colour);
        // Shows the remainder of the level divided by 11, so level 10 reads 10, level 11 reads 0
        // and level 25 reads 3.
        _level->setString(formatText("%d%s", owned.m_level % 11, textOf(kLevelSuffix)));
        _level->setTextColor(colour);
    }
}

void XMaidSelectItem::setSelect(bool selected) {
    _selected = selected;
    // The frame is created on the first selection and afterwards only shown or hidden, so cards
    // that are never picked do not carry one.
    if (selected && !_frame) {
        _frame = addPicture("data/maid/img/select.png", {kFrameLeft, kFrameBottom}, 6);
        _frame->setScale(_quality->getScale());
    }
    if (_frame) _frame->setVisible(selected);
}

XMaidSelectLayer* XMaidSelectLayer::create() {
    return createScreen<XMaidSelectLayer>();
}

XMaidSelectLayer::XMaidSelectLayer() {
    setTag(kTag);
}

bool XMaidSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/maid/selectbg.png");
    _list = addList({20, 110, 882, 280}, XMaidSelectItem::kSize, 1, {8, 6});
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* content, int index) { onListItemSelected(content, index); });
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png", ""}, {260, 25},
              &XMaidSelectLayer::onButtonClickOK);
    addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png", ""}, {510, 25},
              &XMaidSelectLayer::onButtonClickCanle);
    refresh();
    return true;
}

void XMaidSelectLayer::refresh() {
    _list->reset();
    // _selected does not own its card, and the reset list has just let its cards go, so the
    // pointer must not outlive them.
    _selected = nullptr;
    for (const auto& owned : XMaidCache::Instance()->_own.m_nvpu_list) {
        auto* card = XMaidSelectItem::create();
        card->setData(owned);
        _list->addItem(card);
    }
}

void XMaidSelectLayer::onListItemSelected(engine::Node* content, int) {
    auto* card = dynamic_cast<XMaidSelectItem*>(content);
    if (!card) return;
    // The old card is cleared before the new one is marked, which keeps at most one selected.
    // Touching the selected card again leaves it selected.
    if (_selected) _selected->setSelect(false);
    _selected = card;
    card->setSelect(true);
}

// Without a selection the button does nothing and the panel stays open. For a taken place the
// panel also stays open under the question, and closes only once the player confirms.
void XMaidSelectLayer::onButtonClickOK() {
    if (!_selected) return;
    if (selectedPlaceTaken()) {
        if (auto* box = XTipsLayer::create()) {
            engine::Ptr<XMaidSelectLayer> self(this);
            box->setup(textOf(kReplace), TIPS_OK_CANCEL, [self] { self->openMaidSelect(); }, {});
            box->show();
        }
        return;
    }
    openMaidSelect();
}

void XMaidSelectLayer::onButtonClickCanle() {
    close();
}

void XMaidSelectLayer::openMaidSelect() {
    // Checked again because this can run from the question box, some time after OK was pressed,
    // and a refresh in between clears the selection.
    if (!_selected || !data::XMaidXml::Instance()->getData(_selected->maidId())) return;
    auto* cache = XMaidCache::Instance();
    proto::m_nvpu_load_tos request;
    request.m_grid_id = cache->_currentGridId;
    request.m_pos = cache->_selectedPos;
    request.m_nvpu_id = _selected->maidId();
    features::sendMessage(request);
    // Closes without waiting for the reply; the formation page listens for it and redraws itself.
    close();
}

}  // namespace companions
