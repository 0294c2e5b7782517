/*
 * Runs the panel that inserts faces, the own position, goods, maids and missions into a chat line.
 * Picking a category in XChatWidget removes the old page and creates a new one, which gathers its
 * content in init. Face, position and mission pages report a display text and its markup through
 * _callback, and the panel passes them on and closes. Goods and maids go another way: a message
 * with the id is sent and the panel is closed by its tag. Where a list index stands for a face or
 * a record, cells must stay in step with their data.
 */
#include "features/social/chat/chat_widget.h"

#include <set>

#include <fmt/format.h>

#include "data/maid_tables.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_host.h"
#include "features/social/chat/chat_rules.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_show_goods_tos.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_tos.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_format.h"

namespace {

constexpr int kTextPosition = 16000200;
constexpr int kTextPositionMarkup = 16000201;
constexpr int kTextPositionHere = 16000202;
constexpr int kTextNotHere = 16000203;
constexpr int kTextCategory = 11007001;
constexpr int kFaces = 72;
/// The room for a mission's name in its cell.
constexpr float kTaskNameWidth = 158;
constexpr int kMissionMain = 16000001;
constexpr int kMissionBranch = 16000002;
/// The kind of a round mission, with its round.
constexpr int kMissionRound = 16000006;

// Indexed by category type, so the order must follow the values from kWidgetFace to kWidgetTask.
constexpr const char* kCategoryIcons[] = {"data/chat/widget/face.png",  "data/chat/widget/pos.png",
                                          "data/chat/widget/equip.png", "data/chat/widget/general.png",
                                          "data/chat/widget/maid.png",  "data/chat/widget/task.png"};

// The type decides first and the group only for the rest: type 1 with group 6 is still a main
// mission. Groups 3 to 5 share a text, and an unlisted group gets 16000007.
int missionKindText(int type, int group) {
    if (type == 1) return kMissionMain;
    if (type == 2) return kMissionBranch;
    switch (group) {
        case 1:
            return 16000003;
        case 2:
            return 16000004;
        case 6:
            return kMissionRound;
        default:
            return group >= 3 && group <= 5 ? 16000005 : 16000007;
    }
}

/// A cell of an item page that sends its goods to be linked and closes the insert panel.
engine::Node* goodsCell(const proto::p_goods& goods, bool worn) {
    // A whole item cell drawn at three quarters is 75 points square, inside the list's 80 x 100 slot; a cell laid out
    // 80 wide kept the 100-point frame, whose left edge the list cut off.
    auto* cell = items::XBagItem::create(100, 100);
    cell->setGoodsData(goods, worn ? items::kCellWorn : items::kCellAmount);
    cell->setScale(0.75f);
    // Copied out because the handler runs on a later tap, when goods may no longer exist.
    const int id = goods.m_id;
    cell->setTarget([id](items::XBagItem*) {
        proto::m_goods_show_goods_tos show;
        show.m_goods_ids.push_back(id);
        features::sendMessage(show);
        // This path does not use the page's _callback, so it has to close the panel itself.
        LayerManager::Instance()->closePanel(XChatWidget::kTag);
        return true;
    });
    return cell;
}

}  // namespace

// ---- Cells -----------------------------------------------------------------------------------------------------

bool XCWidgetCell::init() {
    if (!XLayer::init()) return false;
    // The list under the cell takes the touch as well: it picks the cell when the finger lifts.
    registerTouchListener(false);
    return true;
}

// Stretches width and height separately to fill size, and starts hidden. Cells that never call
// this have no highlight and take no touch of their own.
void XCWidgetCell::addHighlight(const std::string& picture, engine::Vec2 at, engine::Size size) {
    _highlight = addPicture(picture, at, 4);
    const auto own = _highlight->getContentSize();
    if (own.width > 0 && own.height > 0) _highlight->setScale(size.width / own.width, size.height / own.height);
    _highlight->setVisible(false);
}

bool XCWidgetCell::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_highlight || !isVisible() || !isAncestorsVisible(this)) return false;
    const auto world = touch->getLocation();
    const auto local = convertToNodeSpace(world);
    const auto size = getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    // A cell scrolled partly out of the list still has its full bounds, so the point must also lie
    // in the visible part.
    if (!isClippingParentContainsPoint(world)) return false;
    _highlight->setVisible(true);
    return true;
}

void XCWidgetCell::ccxTouchEnded(engine::Touch*, engine::Event*) {
    setHighlight(false);
}

void XCWidgetCell::setHighlight(bool shown) {
    if (_highlight) _highlight->setVisible(shown);
}

XChatWidgetItem* XChatWidgetItem::create(int type) {
    return createScreen<XChatWidgetItem>(type);
}

bool XChatWidgetItem::init() {
    if (!XCWidgetCell::init()) return false;
    setContentSize({85, 110});
    addPicture("data/chat/widget/frame.png", {0, 20});
    addPicture(kCategoryIcons[_type], {0, 20}, 1);
    addHighlight("data/chat/widget/select.png", {0, 20}, {85, 90});
    addLabel(textIdAt(kTextCategory, _type), XPlace({42, 0}, {0.5f, 0}), {.size = 20, .color = {255, 0, 255}});
    return true;
}

XCWidgetFaceItem* XCWidgetFaceItem::create(int face) {
    return createScreen<XCWidgetFaceItem>(face);
}

bool XCWidgetFaceItem::init() {
    if (!XCWidgetCell::init()) return false;
    setContentSize({40, 40});
    auto* face = engine::Sprite::createWithSpriteFrameName(fmt::format("data_uiframe_chat_{:02}.png", _face));
    // A missing frame still yields a cell. Leaving it out would shift the faces after it, and the
    // list index is what becomes the face code.
    if (!face) face = engine::Sprite::create();
    face->setScale(1.3f);
    face->setAnchorPoint({0, 0});
    addChild(face);
    return true;
}

XCWidgetMaidItem* XCWidgetMaidItem::create(int kindId, int level) {
    return createScreen<XCWidgetMaidItem>(kindId, level);
}

bool XCWidgetMaidItem::init() {
    if (!XCWidgetCell::init()) return false;
    setContentSize({100, 153});
    const auto* kind = data::XMaidXml::Instance()->getData(_kindId);
    // An unknown kind leaves a blank card and not a failure, so the cards keep the same indexes as
    // the maid list.
    if (!kind) return true;
    const auto stretch = [](engine::Sprite* picture, engine::Size size) {
        const auto own = picture->getContentSize();
        if (own.width > 0 && own.height > 0) picture->setScale(size.width / own.width, size.height / own.height);
    };
    stretch(addPicture(fmt::format("data/maid/img/{}.png", kind->img), {1, 1}), {98, 151});
    int colour = 0xFFFFFF;
    if (const auto* level = data::XMaidLevelXml::Instance()->getData(_level)) {
        stretch(addPicture(fmt::format("data/maid/img/q{}.png", level->quality), {0, 0}, 1), {100, 153});
        colour = items::XBagCache::qualityColor(level->quality);
    }
    // Splits 0xRRGGBB by shifting, each cast keeping the low 8 bits: 0xFF8000 becomes 255, 128, 0.
    auto* name = addLabel(kind->name, XPlace({50, 8}, {0.5f, 0}),
                          {.size = 18,
                           .color = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                     static_cast<std::uint8_t>(colour)}});
    // The name reads on a dark strip over the picture's lower edge.
    auto* strip = engine::LayerColor::create({0, 0, 0, 170}, 98, 26);
    strip->setPosition({1, 4});
    addChild(strip, 2);
    // Layers from the bottom: picture, quality frame 1, strip 2, name 3, highlight 4. The name was
    // added before the strip and has to be raised above it.
    name->setLocalZOrder(3);
    addHighlight("data/maid/img/select.png", {1, 1}, {98, 151});
    return true;
}

XCWidgetTaskItem* XCWidgetTaskItem::create(const proto::p_mission_info& mission, const std::string& name) {
    return createScreen<XCWidgetTaskItem>(mission, name);
}

// Copies the few fields it draws from, so the cell does not depend on the mission list staying
// alive.
XCWidgetTaskItem::XCWidgetTaskItem(const proto::p_mission_info& mission, std::string name)
    : _type(mission.m_type), _group(mission.m_big_group), _times(mission.m_times), _name(std::move(name)) {}

bool XCWidgetTaskItem::init() {
    if (!XCWidgetCell::init()) return false;
    setContentSize({174, 84});
    addPicture("data/chat/widget/taskbg.png", {0, 0});
    addHighlight("data/chat/widget/taskselect.png", {0, 0}, {174, 84});
    const engine::Color3B kindColour = _type == 1 ? engine::Color3B{252, 255, 1} : engine::Color3B{45, 254, 17};
    const int kind = missionKindText(_type, _group);
    // Only the round kind takes a number, one above the stored count: _times of 4 shows 5.
    addLabel(kind == kMissionRound ? formatText(TextId{kind}, _times + 1) : textOf(TextId{kind}), {10, 50},
             {.size = 22, .color = kindColour});
    // A long name is drawn smaller rather than past the cell's edge.
    auto* name = addLabel(_name, {10, 14}, {.size = 20});
    const float width = name->getContentSize().width;
    if (width > kTaskNameWidth) name->setScale(kTaskNameWidth / width);
    return true;
}

// ---- Pages -----------------------------------------------------------------------------------------------------

CCXList* XCWidget::addPageList(float width, int columns, engine::Size cell, engine::Size gaps) {
    _list = addList({{8, 0}, {width, 280}}, cell, columns, gaps);
    _list->setScrollBarVisible(false);
    return _list;
}

void XCWidget::showEmpty(const std::string& picture) {
    // Needs to run after the cells are added: it judges by the list's size.
    if (_list && _list->size() == 0) addPicture(picture, {30, 180}, 3);
}

XCWidgetFace* XCWidgetFace::create() {
    return createScreen<XCWidgetFace>();
}

bool XCWidgetFace::init() {
    if (!XLayer::init()) return false;
    setContentSize({550, 280});
    // Eleven columns of 40 with ten gaps of 10 take 540 of the 550; 72 faces fill seven rows.
    addPageList(550, 11, {40, 40}, {10, 10});
    for (int n = 0; n < kFaces; ++n) {
        if (auto* face = XCWidgetFaceItem::create(n)) _list->addItem(face);
    }
    _list->setTarget([this](engine::Node*, int index) {
        // Index 7 gives "&07". The empty markup means the code needs no link.
        if (_callback) _callback(fmt::format("&{:02}", index), "");
    });
    return true;
}

XCWidgetPos* XCWidgetPos::create() {
    return createScreen<XCWidgetPos>();
}

bool XCWidgetPos::init() {
    if (!XLayer::init()) return false;
    addBackground("data/chat/widget/pos1.png");
    _pressed = addPicture("data/chat/widget/pos2.png", {0, 0}, 1);
    _pressed->setVisible(false);
    const auto place = chat::chatHost().ownPlace();
    // Null both without a known place and for a map that has no record; the label is then left
    // out.
    const auto* map = place ? data::XMapXml::Instance()->getMapData(place->mapId) : nullptr;
    if (map) {
        addLabel(formatText(TextId{kTextPositionHere}, map->name, place->x, place->y), {95, 20},
                 {.size = 18, .font = XFontManager::SystemFont()});
    }
    // The cells pass false to share a touch with their list; this page has no list beneath it and
    // passes true.
    registerTouchListener(true);
    return true;
}

bool XCWidgetPos::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isPointInContentArea(touch->getLocation())) return false;
    _pressed->setVisible(true);
    return true;
}

void XCWidgetPos::ccxTouchEnded(engine::Touch*, engine::Event*) {
    _pressed->setVisible(false);
    // Asked again at the tap, since the role may have moved after the page was built.
    const auto place = chat::chatHost().ownPlace();
    const auto* map = place ? data::XMapXml::Instance()->getMapData(place->mapId) : nullptr;
    if (!_callback || !map) return;
    // Only maps of type 0 can be linked. The toast leaves the panel open, because closing hangs on
    // the callback.
    if (map->type != 0) return features::toastText(kTextNotHere);
    _callback(textOf(TextId{kTextPosition}),
              formatText(TextId{kTextPositionMarkup}, place->mapId, place->x, place->y, map->name, place->x, place->y));
}

XCWidgetEquip* XCWidgetEquip::create() {
    return createScreen<XCWidgetEquip>();
}

bool XCWidgetEquip::init() {
    if (!XLayer::init()) return false;
    setContentSize({550, 280});
    addPageList(550, 6, {80, 100}, {10, 10});
    auto* bag = items::XBagCache::Instance();
    // Ids already handled: it stops duplicates among the worn goods and keeps these from appearing
    // again in the bag pass below.
    std::set<int> shown;
    for (const auto& worn : XRoleCache::Instance()->_role.m_attr.m_equips) {
        if (!shown.insert(worn.m_goods_id).second) continue;
        // The worn entry serves only for its id here, so the goods themselves are looked up in the
        // bag; an id not found there adds no cell.
        for (const auto& goods : bag->goods()) {
            if (goods.m_id == worn.m_goods_id) _list->addItem(goodsCell(goods, true));
        }
    }
    for (const auto& goods : bag->goods()) {
        if (goods.m_type >= 1 && goods.m_type <= 99 && !shown.contains(goods.m_id))
            _list->addItem(goodsCell(goods, false));
    }
    showEmpty("data/chat/widget/nogood.png");
    return true;
}

XCWidgetGeneral* XCWidgetGeneral::create() {
    return createScreen<XCWidgetGeneral>();
}

bool XCWidgetGeneral::init() {
    if (!XLayer::init()) return false;
    setContentSize({550, 280});
    addPageList(550, 6, {80, 100}, {10, 10});
    // Taps are handled by the cells from goodsCell, so the list gets no target.
    for (const auto& goods : items::XBagCache::Instance()->GetBagGeneralItems(true))
        _list->addItem(goodsCell(goods, false));
    showEmpty("data/chat/widget/nogood.png");
    return true;
}

XCWidgetMaid* XCWidgetMaid::create() {
    return createScreen<XCWidgetMaid>();
}

bool XCWidgetMaid::init() {
    if (!XLayer::init()) return false;
    setContentSize({550, 280});
    addPageList(550, 5, {100, 153}, {8, 10});
    // One card for each maid in cache order; the handler below turns a card's index back into a
    // maid.
    for (const auto& maid : XMaidCache::Instance()->_own.m_nvpu_list) {
        if (auto* card = XCWidgetMaidItem::create(maid.m_nvpu_id, maid.m_level)) _list->addItem(card);
    }
    _list->setTarget([](engine::Node*, int index) {
        const auto& maids = XMaidCache::Instance()->_own.m_nvpu_list;
        // The cache is read anew at the tap and may have shrunk since the cards were made.
        if (index < 0 || index >= static_cast<int>(maids.size())) return;
        proto::m_nvpu_show_tos show;
        // m_id names the maid itself, while the cards used m_nvpu_id, which selects the kind
        // record.
        show.m_nvpu_ids.push_back(maids[static_cast<std::size_t>(index)].m_id);
        features::sendMessage(show);
        LayerManager::Instance()->closePanel(XChatWidget::kTag);
    });
    showEmpty("data/chat/widget/nomaid.png");
    return true;
}

XCWidgetTask* XCWidgetTask::create() {
    return createScreen<XCWidgetTask>();
}

bool XCWidgetTask::init() {
    if (!XLayer::init()) return false;
    setContentSize({542, 280});
    addPageList(542, 3, {174, 84}, {10, 10});
    auto* list = XMissionCache::Instance()->list();
    // Shared with the tap handler, which outlives init. It holds copies in cell order, so later
    // changes to the cache cannot shift an index.
    auto shown = std::make_shared<std::vector<proto::p_mission_info>>();
    const int level = XRoleCache::Instance()->_role.m_attr.m_level;
    // Three passes group the missions by type 1, 2 and 3 and keep the cache's order within each.
    // Without a mission list the loop never starts.
    for (int type = 1; list && type <= 3; ++type) {
        for (const auto& m : list->m_missions) {
            if (m.m_type != type) continue;
            const auto* record = data::XMissionXml::Instance()->getData(m.m_id);
            // Leaves out missions at step 0 and at the last step: with 4 statuses, steps 0 and 3
            // are skipped and 1 and 2 remain.
            if (!record || m.m_step == 0 || m.m_step == static_cast<int>(record->statuses.size()) - 1 ||
                level < record->min_level)
                continue;
            if (auto* cell = XCWidgetTaskItem::create(m, record->name)) _list->addItem(cell);
            shown->push_back(m);
        }
    }
    _list->setTarget([this, shown](engine::Node*, int index) {
        if (index < 0 || index >= static_cast<int>(shown->size()) || !_callback) return;
        const auto& m = (*shown)[static_cast<std::size_t>(index)];
        const auto* record = data::XMissionXml::Instance()->getData(m.m_id);
        if (!record) return;
        const std::string markup =
            fmt::format("<a href=\"event:taskinfo,{},{},{},{}\"><font color={}>[{}]</font></a>", m.m_id, m.m_times,
                        XRoleCache::Instance()->_role.m_base.m_role_name, XMissionCache::makeMissonVo(m, false),
                        XMissionCache::missionColor(record->type), record->name);
        // The display text matches the visible part of the markup, so the line reads the same
        // before and after the exchange.
        _callback(chat::bracketed(record->name), markup);
    });
    showEmpty("data/chat/widget/notask.png");
    return true;
}

// ---- The panel -------------------------------------------------------------------------------------------------

XChatWidget* XChatWidget::create() {
    return createScreen<XChatWidget>();
}

XChatWidget::XChatWidget() {
    setTag(kTag);
    // The picker inserts into the line behind it, which goes on taking what is typed.
    _keepsKeyboard = true;
}

bool XChatWidget::init() {
    if (!XPanel::init()) return false;
    addBackground("data/chat/widget/widget.png");
    addMaskLayer(kMaskColor);
    _showPos = {50, 100};
    addCloseButton({830, 280}, kCloseNormal, kClosePressed, "");
    _categories = addList({{18, 20}, {275, 280}}, {85, 110}, 3, {8, 10});
    _categories->setScrollBarVisible(false);
    // Cells are added in type order, since onListItemSelected compares the list index with these
    // values.
    for (int type = kWidgetFace; type <= kWidgetTask; ++type) {
        if (auto* cell = XChatWidgetItem::create(type)) _categories->addItem(cell);
    }
    _categories->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    // Comes after the cells exist, because it lights the chosen one; the panel opens on the faces.
    onListItemSelected(kWidgetFace);
    return true;
}

void XChatWidget::onListItemSelected(int index) {
    for (int i = 0; i < _categories->size(); ++i) {
        if (auto* cell = dynamic_cast<XChatWidgetItem*>(_categories->getItem(i))) cell->setHighlight(i == index);
    }
    // The pointer is cleared with the page, so an index without a page leaves nothing stale
    // behind. Choosing the same category again rebuilds it.
    if (_page) {
        removeChild(_page);
        _page = nullptr;
    }
    XCWidget* page = nullptr;
    switch (index) {
        case kWidgetFace:
            page = XCWidgetFace::create();
            break;
        case kWidgetPos:
            page = XCWidgetPos::create();
            break;
        case kWidgetEquip:
            page = XCWidgetEquip::create();
            break;
        case kWidgetGeneral:
            page = XCWidgetGeneral::create();
            break;
        case kWidgetMaid:
            page = XCWidgetMaid::create();
            break;
        case kWidgetTask:
            page = XCWidgetTask::create();
            break;
        default:
            return;
    }
    if (!page) return;
    page->setPosition(index == kWidgetPos ? engine::Vec2{380, 200} : engine::Vec2{300, 20});
    // Set after create, so no page can report from its init; the pages test _callback at the tap.
    page->_callback = [this](const std::string& display, const std::string& markup) {
        onWidgetSelected(display, markup);
    };
    addChild(page, 2);
    _page = page;
}

void XChatWidget::onWidgetSelected(const std::string& display, const std::string& markup) {
    // The callback may lead to the panel being released; this reference keeps it alive until close
    // has returned.
    engine::Ptr<XChatWidget> hold(this);
    if (_callback) _callback(display, markup);
    close();
}
