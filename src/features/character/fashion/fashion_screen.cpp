/*
 * Draws the fashion screen and drives it from the server's list. Opening it asks for that list;
 * the reply rebuilds the rows, the bonus sums and the selection, and the selection fills the
 * figure, the texts, the price or time and the action button. The button's mode is kept beside the
 * chosen type id, so a press acts on what is shown. Wear, take-off and buy answers change nothing
 * by themselves but fetch the list again. A named timer counts down a fashion's last day and
 * fetches the list when it ends.
 */
#include "features/character/fashion/fashion_screen.h"

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/character/character_world.h"
#include "features/character/fashion/fashion_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"
#include "platform/engine/texture.h"
#include "protocol/messages/growth/m_shizhuang_endtime_toc.h"
#include "protocol/messages/growth/m_shizhuang_load_toc.h"
#include "protocol/messages/growth/m_shizhuang_load_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_buy_tos.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_tos.h"
#include "protocol/messages/growth/m_shizhuang_unload_toc.h"
#include "protocol/messages/growth/m_shizhuang_unload_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/toast.h"

namespace character {

namespace {

constexpr TextId kDaysLeft{11001201};
constexpr TextId kTimeLeft{11001202};
constexpr const char* kRing = "loginselectrole";
// The timer's key: schedule and unschedule must use the same one, or the countdown could not be
// stopped.
constexpr const char* kCountdown = "fashion_countdown";
constexpr engine::Rect kListArea{515, 350, 400, 172};
constexpr engine::Size kListCell{90, 108};
const engine::Color3B kMagenta{255, 0, 255};

// Read from the role cache at each call, so the look follows the category the cache holds at that
// moment.
int plistIndex() {
    return XRoleCache::Instance()->_role.m_attr.m_category;
}

// Tells whether the item table has a look of this type for the role's category. It is a plain
// function because listedOrder takes a function pointer, which leaves no room for captured state.
bool hasPlist(int typeId) {
    return data::XItemXml::Instance()->GetItemPlist(typeId, plistIndex()) > 0;
}

}  // namespace

XFashionLayer* XFashionLayer::create() {
    return createScreen<XFashionLayer>();
}

XFashionLayer::XFashionLayer() {
    setTag(kTag);
    // The ring's sheets hold straight colours: the loader is told so while they load.
    engine::Image::setPVRImagesHavePremultipliedAlpha(false);
    XCreateAnimationCacheByPlists(kRing, 0.1f);
    // The setting is shared by the whole image loader, so it must go back to true at once or later
    // PVR pictures would be read with the wrong alpha.
    engine::Image::setPVRImagesHavePremultipliedAlpha(true);
    listen(&XFashionLayer::recv_shizhuang_shop_info);
    // Every action's answer, and the end of a fashion's time, only asks for the list again.
    auto& on = subscriptions();
    // The answer's content is not read, a refusal included: the screen changes only when the new
    // list arrives.
    on.on<proto::m_shizhuang_shop_buy_toc>([this](const auto&) { send_shizhuang_shop_info(); });
    on.on<proto::m_shizhuang_load_toc>([this](const auto&) { send_shizhuang_shop_info(); });
    on.on<proto::m_shizhuang_unload_toc>([this](const auto&) { send_shizhuang_shop_info(); });
    on.on<proto::m_shizhuang_endtime_toc>([this](const auto&) { send_shizhuang_shop_info(); });
}

XFashionLayer::~XFashionLayer() {
    stopCountdown();
    // Pairs with the constructor, which registered the ring's animation under the same name.
    XRemoveAnimationCache(kRing);
}

// Builds the nodes from back to front and asks for the list last, because the reply's handler
// writes to the labels and the list made here.
bool XFashionLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addPicture("data/role/fashion/10.png", {20, 30});
    addPicture("data/role/fashion/9.png", {490, 30});
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");

    const auto& base = XRoleCache::Instance()->_role.m_base;
    // A role without a faction has id 0 and gets no emblem, as there is no picture to name.
    if (base.m_faction_id > 0) addPicture("data/role/faction" + std::to_string(base.m_faction_id) + ".png", {40, 450});
    addPicture("data/role/name.png", centre(240, 545));
    addLabel(base.m_role_name, centre(240, 545), {.size = 22, .anchor = {0.5f, 0.5f}});
    auto* ring = engine::Sprite::create();
    ring->setPosition({240, 210});
    if (auto* animate = XCreateAnimate(kRing)) ring->runAction(engine::RepeatForever::create(animate));
    addChild(ring, 1);
    // An empty holder keeps the place and the 1.8 scale, so a selection only has to swap the child
    // inside it.
    _figureHolder = engine::Node::create();
    _figureHolder->setPosition({240, 310});
    _figureHolder->setScale(1.8f);
    addChild(_figureHolder, 2);

    _name = addLabel("", {525, 318}, {.size = 22, .color = engine::Color3B::YELLOW});
    _desc = addLabel("", {525, 258}, {.size = 18, .box = {380, 56}});
    _getWay = addLabel("", {525, 228}, {.size = 20, .color = engine::Color3B::GREEN});
    // The bonus box stands clear of the action button below it; the sum box clear of its frame's bottom edge.
    addPicture("data/role/fashion/attrfg.png", {510, 120});
    // Two columns, filled row by row: index 3 lands at x 530 + 190 = 720 and y 176 - 34 = 142.
    for (std::size_t i = 0; i < _bonuses.size(); ++i) {
        _bonuses[i] =
            addLabel("", {530.0f + 190.0f * static_cast<float>(i % 2), 176.0f - 34.0f * static_cast<float>(i / 2)},
                     {.size = 18, .color = engine::Color3B::GREEN});
    }
    addPicture("data/role/fashion/attr.png", {45, 50});
    // The same two-column layout for the sums: index 4 starts the third row at x 65 and y 125 - 60
    // = 65.
    for (std::size_t i = 0; i < _sums.size(); ++i) {
        _sums[i] = addLabel(
            "", {65.0f + 200.0f * static_cast<float>(i % 2), 125.0f - 30.0f * static_cast<float>(i / 2)}, {.size = 18});
    }
    _priceIcon = addPicture("data/commonui/gold.png", {530, 65});
    _priceOrTime = addLabel("", {570, 70}, {.size = 20});
    // The buy pictures are only a start; each selection replaces them, while the handler stays the
    // same and branches on the mode.
    _action = addButton({"data/role/fashion/buy1.png", "data/role/fashion/buy2.png", ""}, {755, 50},
                        &XFashionLayer::onButtonBuy);

    _list = addList(kListArea, kListCell, 4, {10, 20});
    _list->setScrollBarVisible(false);
    // The cast gives null for a node that is not a fashion row, which onListItemSelected ignores.
    _list->setTarget([this](engine::Node* content, int index) {
        onListItemSelected(dynamic_cast<XFashionRoleItemLayer*>(content), index);
    });
    send_shizhuang_shop_info();
    return true;
}

void XFashionLayer::send_shizhuang_shop_info() {
    features::sendMessage(proto::m_shizhuang_shop_info_tos{});
}

// Rebuilds the list from the server's reply and selects the same fashion again by its type id,
// since the rows themselves are new. The reselection also refreshes the button, the price and the
// countdown from the new data.
void XFashionLayer::recv_shizhuang_shop_info(const proto::m_shizhuang_shop_info_toc& reply) {
    // A refused request shows its reason and leaves the list and selection as they were.
    if (!reply.m_succ) return toast(reply.m_reason);
    // Kept beyond this call, because a later selection needs the end times for its action.
    _owned = reply.m_fashions;
    // Taken before the selection is cleared; 0 means that nothing was selected, as on the first
    // reply.
    const int remembered = _selected ? _typeId : 0;
    // Cleared before rows are selected again, otherwise onListItemSelected would switch off the
    // highlight of a row from the former list.
    _selected = nullptr;
    _list->reset();
    const auto entries = fashionStates(data::XFashionXml::Instance()->GetFahionsVec(), _owned);
    // Summed over the whole table before the rows are filtered, so an owned fashion without a look
    // for this category still counts.
    _sum = fashionSums(entries);
    for (auto* row : _sums) row->setString("");
    // Each label takes the kind at its own index, so there must be no more labels than entries in
    // kSummedKinds, which has five.
    for (std::size_t i = 0; i < _sums.size(); ++i)
        _sums[i]->setString(bonusLine(kSummedKinds[i], _sum[kSummedKinds[i]]));
    // Worn first, then owned, then not owned, leaving out the types that have no look for the
    // role's category.
    for (const auto& entry : listedOrder(entries, hasPlist)) {
        auto* item = XFashionRoleItemLayer::create();
        item->setData(entry.fashion, entry.state);
        _list->addItem(item);
        if (entry.fashion.type_id == remembered) onListItemSelected(item, 0);
    }
    // With nothing to restore, the first row is chosen, which is the worn fashion if there is one
    // in the list.
    if (remembered == 0 && _list->size() > 0) {
        onListItemSelected(dynamic_cast<XFashionRoleItemLayer*>(_list->getItem(0)), 0);
    }
}

void XFashionLayer::setButtonPictures(const std::string& normal, const std::string& pressed) {
    _action->setTexture(XButtonState::Normal, normal);
    _action->setTexture(XButtonState::Pressed, pressed);
}

void XFashionLayer::stopCountdown() {
    unschedule(kCountdown);
}

// Makes a row the current one and redraws all that depends on it. It also stores the fashion, the
// type id and the mode that onButtonBuy reads later, so these must be set together here.
void XFashionLayer::onListItemSelected(XFashionRoleItemLayer* item, int /*index*/) {
    if (item == nullptr) return;
    // The former row loses its highlight before the new one gains it, so choosing the same row
    // twice leaves it lit.
    if (_selected) _selected->showHighlight(false);
    item->showHighlight(true);
    _selected = item;
    // The screen keeps the row's data in its own member, so a button press does not have to go
    // through the row.
    _fashion = item->getData();
    _typeId = _fashion.type_id;

    _figureHolder->removeAllChildren();
    // The host may have no figure for the look; the holder then stays empty, since the former
    // figure is already gone.
    if (auto* figure =
            characterWorld().standingFigure(data::XItemXml::Instance()->GetItemPlist(_typeId, plistIndex()))) {
        _figureHolder->addChild(figure);
    }
    _name->setString(_fashion.name);
    _desc->setString(_fashion.desc);
    _getWay->setString(_fashion.getwaydesc);
    // Cleared first, because a fashion with fewer bonuses than the one before would leave old
    // lines standing.
    for (auto* row : _bonuses) row->setString("");
    // Bounded by the labels as well as both lists: bonuses beyond the number of labels are not
    // shown.
    for (std::size_t i = 0; i < _bonuses.size() && i < _fashion.attrtype.size() && i < _fashion.attrvalue.size(); ++i) {
        _bonuses[i]->setString(bonusLine(_fashion.attrtype[i], _fashion.attrvalue[i]));
    }

    // The former fashion's timer must end before the label is filled, or it would go on writing
    // its time over the new text.
    stopCountdown();
    _priceOrTime->setString("");
    const auto action = fashionAction(_fashion, _owned, data::tableContext().serverTime());
    _mode = action.mode;
    _priceIcon->setVisible(action.priceShown);
    // Back to white, since a price that was out of reach may have left the label red.
    _priceOrTime->setTextColor({255, 255, 255, 255});
    switch (action.mode) {
        case kFashionWear:
        case kFashionTakeOff:
            // Days and countdown are never both set, so the label gets one of the two, or stays
            // empty for a fashion without a time limit.
            if (action.days > 0) _priceOrTime->setString(formatText(kDaysLeft, action.days));
            if (action.countdown > 0) {
                _remaining = action.countdown;
                // Shows the time at once, as the timer's first call comes only after a second. The
                // count is above 0 here, so this call cannot take the ending branch.
                updateTime(0);
                schedule([this](float dt) { updateTime(dt); }, kCountdown, 1.0f);
            }
            if (action.mode == kFashionTakeOff) {
                setButtonPictures("data/role/fashion/down1.png", "data/role/fashion/down2.png");
            } else {
                setButtonPictures("data/role/fashion/up1.png", "data/role/fashion/up2.png");
            }
            break;
        case kFashionBuy: {
            setButtonPictures("data/role/fashion/buy1.png", "data/role/fashion/buy2.png");
            _priceOrTime->setString(formatText("%d", _fashion.price));
            // A hint only: the request goes whatever the gold, and the server decides.
            const bool short_ = items::XBagCache::Instance()->gold() < _fashion.price;
            // Red when the gold is below the price: 50 gold against a price of 80 shows red, 80
            // against 80 white.
            _priceOrTime->setTextColor(short_ ? engine::Color4B{255, 0, 0, 255} : engine::Color4B{255, 255, 255, 255});
            break;
        }
        case kFashionGo:
            setButtonPictures("data/role/fashion/go1.png", "data/role/fashion/go2.png");
            break;
    }
    // Sets the button to its normal state after its two pictures have been swapped.
    _action->setState(XButtonState::Normal);
}

// Writes the seconds left and then takes one off, counting calls and not the time passed in. From
// 5000 the first call shows 1 hour, 23 minutes and 20 seconds, and the next one 19 seconds.
void XFashionLayer::updateTime(float /*dt*/) {
    // The timer is stopped before the request, so the list is asked for once and not every second
    // until the reply comes.
    if (_remaining < 1) {
        stopCountdown();
        return send_shizhuang_shop_info();
    }
    _priceOrTime->setString(formatText(kTimeLeft, _remaining / 3600, _remaining % 3600 / 60, _remaining % 60));
    --_remaining;
}

// Acts on the mode and type id stored by the last selection. Nothing is changed on screen here:
// the server's answer triggers a new list, and that redraws the button.
void XFashionLayer::onButtonBuy() {
    switch (_mode) {
        case kFashionBuy: {
            proto::m_shizhuang_shop_buy_tos buy;
            buy.m_type_id = _typeId;
            // The price and buy types come from the table row and go back to the server along with
            // the type id.
            buy.m_price_type = _fashion.price_type;
            buy.m_buy_type = _fashion.buy_type;
            return features::sendMessage(buy);
        }
        case kFashionWear: {
            proto::m_shizhuang_load_tos wear;
            wear.m_type_id = _typeId;
            return features::sendMessage(wear);
        }
        case kFashionTakeOff: {
            proto::m_shizhuang_unload_tos takeOff;
            takeOff.m_type_id = _typeId;
            return features::sendMessage(takeOff);
        }
        // Sends no request of its own; the item host follows the link text of the fashion's table
        // row.
        case kFashionGo:
            return items::itemsHost().runLink(_fashion.getway);
        default:
            return;
    }
}

// --- XFashionRoleItemLayer -----------------------------------------------------------------------------------------

XFashionRoleItemLayer* XFashionRoleItemLayer::create() {
    return createScreen<XFashionRoleItemLayer>();
}

// Builds the row empty; setData fills in the icon, the name and the marks of the state.
bool XFashionRoleItemLayer::init() {
    XSelectLayer::init();
    setContentSize({100, 120});
    // Drawn at 100 x 120 and shown in the list's 90 x 108 cells.
    setScale(0.9f);
    _highlight = engine::Sprite::create("data/commonui/itemselected1.png");
    _highlight->setAnchorPoint({0, 0});
    _highlight->setPosition({0, 20});
    _highlight->setVisible(false);
    // The high order keeps the highlight above the frame, the icon, the name and the badge, which
    // use 1 to 4.
    addChild(_highlight, 99);
    auto* frame = engine::Sprite::createWithSpriteFrameName("data_uiframe_item_quality4.png");
    // If the frame's picture is not among the loaded sprite frames, an empty sprite takes its
    // place so that the calls below have a node to work on.
    if (frame == nullptr) frame = engine::Sprite::create();
    frame->setPosition({50, 70});
    addChild(frame, 1);
    _icon = engine::Sprite::create();
    _icon->setPosition({50, 70});
    addChild(_icon, 2);
    _name = XTextNode::create("", XFontManager::SystemFont(), 18);
    _name->setTextColor({kMagenta.r, kMagenta.g, kMagenta.b, 255});
    _name->setAnchorPoint({0.5f, 0});
    _name->setPosition({50, 0});
    addChild(_name, 3);
    return true;
}

// Meant for one call on a new row: the badge and the grey shader are only ever added, never taken
// off. A change of state reaches the list through new rows.
void XFashionRoleItemLayer::setData(const data::XFashionData& fashion, int state) {
    _fashion = fashion;
    _icon->setTexture("data/fashion/" + fashion.ico + ".png");
    _name->setString(fashion.name);
    if (state == kFashionWorn) {
        auto* badge = engine::Sprite::create("data/role/fashion/used.png");
        // Anchored by its far corner, so the badge stays inside the 100 x 120 row whatever the
        // picture's size.
        badge->setAnchorPoint({1, 1});
        badge->setPosition({100, 120});
        addChild(badge, 4);
    } else if (state == kFashionNotOwned) {
        // A fashion not owned is drawn in grey. Without the shader program the icon keeps its
        // colours, and the row still works.
        if (auto* program =
                engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY)) {
            _icon->setShaderProgram(engine::Ptr<engine::ShaderProgram>(program));
        }
    }
}

// Only toggles visibility; keeping a single row lit is up to the screen, which switches the former
// one off.
void XFashionRoleItemLayer::showHighlight(bool shown) {
    _highlight->setVisible(shown);
}

}  // namespace character
