/*
 * Shows the family's two buildings and the devotion page, and sends the requests to raise a
 * building or to give silver and gold. XFamilyBuildLayer holds the tabs and one page at a time;
 * both building pages are an XFamilyBuildPage told apart by its kind. Costs and gifts are not
 * booked here: after a reply the pages ask for the family record again and redraw their figures
 * from the held record and the bag. The one value changed ahead of that record is the family level
 * after a hall upgrade.
 */
#include "features/family/family/family_build.h"

#include "data/game_config.h"
#include "data/pk_family_tables.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/family_country/m_family_member_devote_toc.h"
#include "protocol/messages/family_country/m_family_member_devote_tos.h"
#include "protocol/messages/family_country/p_family_build_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/toast.h"

namespace family {

namespace {

constexpr TextId kHallLevel{11005016};
constexpr TextId kSkillHallLevel{11005019};
constexpr TextId kMemberLimit{11005005};
constexpr TextId kApprenticeLimit{11005006};
constexpr TextId kNeedsHall{11000720};
constexpr TextId kTopLevel{11002061};
constexpr TextId kNoRight{11000728};
constexpr TextId kNoRow{11000726};
constexpr TextId kNoFunds{11000727};
constexpr TextId kNothingGiven{11000503};
constexpr TextId kDevoted{11000738};
constexpr TextId kSilverUnit{17000014};
constexpr int kMaxGoldTyped = 9999;
constexpr const char* kMoneySheet = "plist/uiframe/family_money.plist";

// The layer takes the button as its child and onClick moves into the button's callback, so
// whatever onClick captures must stay valid as long as the button does. The wrapper drops the node
// argument and supplies the result, which lets callers pass a plain action.
XRunButton* addRunButton(XLayer* layer, engine::Vec2 at, bool add, std::function<void()> onClick) {
    auto* button = XRunButton::create();
    button->setup(at, add ? "data/family/build/add1.png" : "data/family/build/sub1.png",
                  add ? "data/family/build/add2.png" : "data/family/build/sub2.png", "");
    // A stepper: every tap is one step, however quick the next one comes.
    button->_clickInterval = 0;
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        onClick();
        return true;
    };
    layer->addChild(button, 3);
    return button;
}

/// The funds and contribution rows at the foot of the building and devotion pages.
std::pair<XTextNode*, XTextNode*> addFigureRows(XLayer* layer) {
    layer->addPicture("data/family/main/familygold.png", {650, 75});
    layer->addLabel(TextId{11000717}, {685, 75}, {.size = 22, .font = XFontManager::SystemFont()});
    auto* funds = layer->addLabel("", {785, 75}, {.size = 22, .font = XFontManager::SystemFont()});
    layer->addPicture("data/family/main/familyscore.png", {650, 37});
    layer->addLabel(TextId{11005021}, {685, 37}, {.size = 22, .font = XFontManager::SystemFont()});
    auto* contribution = layer->addLabel("", {785, 37}, {.size = 22, .font = XFontManager::SystemFont()});
    return {funds, contribution};
}

}  // namespace

// --- The building screen -------------------------------------------------------------------------------------

XFamilyBuildLayer* XFamilyBuildLayer::create() {
    return createScreen<XFamilyBuildLayer>();
}

XFamilyBuildLayer::XFamilyBuildLayer() {
    setTag(kTagBuild);
}

bool XFamilyBuildLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    _group = XTabButtonGroup::create();
    const char* pictures[2][2] = {{"data/family/build/11.png", "data/family/build/12.png"},
                                  {"data/family/build/13.png", "data/family/build/14.png"}};
    // Index 0 is the hall and index 1 the skill hall; setChild relies on the same order when it
    // picks the tab to focus.
    for (int i = 0; i < 2; ++i) {
        auto* tab = XTabButton::create();
        tab->setup({i == 0 ? 40.0f : 180.0f, 550}, pictures[i][0], pictures[i][1], "");
        tab->setGroup(_group);
        // The index is captured by value, since the loop variable is gone by the time a tab is
        // tapped.
        tab->_callback = [this, i](engine::Node*) {
            i == 0 ? onButtonClickFamilyBuild() : onButtonClickSkillBuild();
            return true;
        };
        addChild(tab, 10);
        _tabs[i] = tab;
    }
    onButtonClickFamilyBuild();
    return true;
}

// Replaces the shown page. The group is reset before the tab takes the focus, so the tabs also
// follow when code and not a tap chooses the page. An unknown page number drops the old page and
// is kept in _page, but shows nothing and leaves the tabs as they were.
void XFamilyBuildLayer::setChild(int page) {
    dropPage(_current);
    const bool known = page == kPageBuildFamily || page == kPageBuildSkill;
    if (known) {
        _group->reset();
        _tabs[page == kPageBuildFamily ? 0 : 1]->setFocus();
    }
    _page = page;
    if (!known) return;
    if (_frame) _frame->setTexture("data/family/build/frame.png");
    XLayer* shown = page == kPageBuildFamily ? static_cast<XLayer*>(XFamilyBuildFamilyLayer::create())
                                             : static_cast<XLayer*>(XFamilyBuildSkillLayer::create());
    if (!shown) return;
    shown->setPosition({0, 0});
    addChild(shown, 5);
    _current = shown;
}

// --- A building page -----------------------------------------------------------------------------------------

XFamilyBuildFamilyLayer* XFamilyBuildFamilyLayer::create() {
    return createScreen<XFamilyBuildFamilyLayer>();
}

XFamilyBuildSkillLayer* XFamilyBuildSkillLayer::create() {
    return createScreen<XFamilyBuildSkillLayer>();
}

// The kind chooses the tag here and the pictures, texts and level table later, so both building
// pages share this code. The level-up reply has its own handler; family record and money events
// rewrite the two figures at the foot.
XFamilyBuildPage::XFamilyBuildPage(int kind) : _kind(kind) {
    setTag(kind == kBuildingHall ? kTagBuildFamily : kTagBuildSkill);
    listen(&XFamilyBuildPage::recv_m_family_build_level_up_toc);
    listen("m_family_info_toc", [this](void*) { updateMoney(); });
    listen("event_money_change", [this](void*) { updateMoney(); });
}

bool XFamilyBuildPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 500});
    const bool hall = _kind == kBuildingHall;
    addPicture(hall ? "data/family/build/18.png" : "data/family/build/19.png", {90, 290});
    addPicture(hall ? "data/family/build/4.png" : "data/family/build/5.png", {325, 290});
    addPicture("data/family/build/1.png", {76, 122});
    for (int i = 0; i < 3; ++i) _lines[i] = addLabel("", {335, 470.0f - 32.0f * static_cast<float>(i)}, {.size = 20});
    addLabel(TextId{11005022}, {335, 296}, {.size = 20});
    addPicture("data/family/build/2.png", {430, 296});
    // Has the same origin as the picture before it, so the two must be moved together.
    _bar = addBar(this, "data/family/build/3.png", {430, 296});
    _barLabel = addLabel("", centre(620, 307), {.size = 16, .anchor = {0.5f, 0.5f}});
    _barLabel->setLocalZOrder(3);
    _desc = addRichEdit({{95, 140}, {770, 110}}, 20, 0xFFFFFF);
    _desc->setString(textOf(TextId{hall ? 11005017 : 11005018}));
    _levelUp = addButton({"data/family/build/9.png", "data/family/build/10.png", ""}, {392, 35},
                         &XFamilyBuildPage::OnButtonClickBtnLevelup);
    // Has to come before updateMoney, which writes through both labels; updateShow likewise needs
    // the lines, bar and button made above.
    std::tie(_funds, _contribution) = addFigureRows(this);
    updateShow();
    updateMoney();
    return true;
}

// Fills the level lines and the cost bar from the table row of the building's level. Hall and
// skill hall have tables of their own, and found tells a missing row from a row whose cost is 0.
void XFamilyBuildPage::updateShow() {
    const auto* record = heldFamily();
    // The click handler tests the same limit, as "more than 2" and "at least 3" agree for whole
    // numbers; change both together.
    if (XFamilyCache::Instance()->getMyMemberLevel() > 2) enable(_levelUp, false);
    const auto builds = record ? record->m_builds : std::vector<proto::p_family_build_info>{};
    const bool held =
        std::any_of(builds.begin(), builds.end(), [this](const auto& b) { return b.m_build_id == _kind; });
    const int level = buildingLevel(builds, _kind, _kind == kBuildingSkill);
    const std::int64_t funds = record ? record->m_summary.m_funds : 0;
    int cost = 0;
    bool found = false;
    if (_kind == kBuildingHall) {
        if (const auto* row = data::XFamilyBulidFamilyXml::Instance()->getData(level)) {
            found = true;
            cost = row->levelupcost;
            _lines[0]->setString(formatText(kHallLevel, level));
            _lines[1]->setString(formatText("%s%d", textOf(kMemberLimit), row->max));
            _lines[2]->setString(formatText("%s%d", textOf(kApprenticeLimit), row->xtmax));
        }
    } else if (const auto* row = data::XFamilyBulidSkillXml::Instance()->getData(level)) {
        found = true;
        cost = row->levelupcost;
        _lines[0]->setString(formatText(kSkillHallLevel, level));
        _lines[1]->setString("");
        _lines[2]->setString(formatText(kNeedsHall, row->needbuildlevel));
    }
    // No row for this level: the texts are cleared, and a building that the record does hold also
    // gets an empty bar.
    if (!found) {
        for (auto* line : _lines) line->setString("");
        _barLabel->setString("");
        if (held) _bar->setPercentage(0);
        return;
    }
    // A cost of 0 stands for the top level and shows the text for it. Otherwise funds of 500
    // against a cost of 2000 read 500/2000.
    _barLabel->setString(cost == 0 ? textOf(kTopLevel) : formatText("%d/%d", static_cast<int>(funds), cost));
    // The clamp keeps the bar at full when the percentage passes 100.
    _bar->setPercentage(std::clamp(fundsPercent(funds, cost), 0.0f, 100.0f));
}

void XFamilyBuildPage::updateMoney() {
    const auto* record = heldFamily();
    _funds->setString(formatText("%d", record ? record->m_summary.m_funds : 0));
    _contribution->setString(formatText("%d", ownContribution()));
}

// Checks right, table row and funds in that order and tells the player the first that fails. Funds
// equal to the cost are enough: 2000 against 2000 sends the request, 1999 does not. Nothing is
// deducted here; new figures come with the server's replies.
void XFamilyBuildPage::OnButtonClickBtnLevelup() {
    if (XFamilyCache::Instance()->getMyMemberLevel() >= 3) return toast(kNoRight);
    const auto* record = heldFamily();
    const auto builds = record ? record->m_builds : std::vector<proto::p_family_build_info>{};
    const int level = buildingLevel(builds, _kind, false);
    int cost = 0;
    if (_kind == kBuildingHall) {
        const auto* row = data::XFamilyBulidFamilyXml::Instance()->getData(level);
        if (!row) return toast(kNoRow);
        cost = row->levelupcost;
    } else {
        const auto* row = data::XFamilyBulidSkillXml::Instance()->getData(level);
        if (!row) return toast(kNoRow);
        cost = row->levelupcost;
    }
    if ((record ? record->m_summary.m_funds : 0) < cost) return toast(kNoFunds);
    proto::m_family_build_level_up_tos request;
    request.m_build_id = _kind;
    features::sendMessage(request);
}

void XFamilyBuildPage::recv_m_family_build_level_up_toc(const proto::m_family_build_level_up_toc&) {
    // The family level is raised at once, so that a skill page built before the new record caps by it.
    if (_kind == kBuildingHall) {
        // The saturating addition stops at the type's upper limit, where a plain one would
        // overflow.
        if (auto* record = heldFamily()) record->m_summary.m_level = sat::add(record->m_summary.m_level, 1);
    }
    // The reply's content is not read, so the new building level and funds have to be fetched with
    // a fresh family record.
    proto::m_family_info_tos request;
    request.m_family_id = ownFamilyId();
    features::sendMessage(request);
    items::playItemEffect(data::XGameConfigXml::Instance()->uiEffect.Levelupsuc);
}

// --- Devotion ------------------------------------------------------------------------------------------------

XFamilyBuildDevoteLayer* XFamilyBuildDevoteLayer::create() {
    return createScreen<XFamilyBuildDevoteLayer>();
}

// The money event redraws the purse and the family figures, while a family record only touches the
// two at the foot; neither resets the amounts being chosen.
XFamilyBuildDevoteLayer::XFamilyBuildDevoteLayer() {
    setTag(kTagDevote);
    listen("event_money_change", [this](void*) { updateMoney(); });
    listen(&XFamilyBuildDevoteLayer::recv_m_family_member_devote_toc);
    listen(&XFamilyBuildDevoteLayer::recv_m_family_info_toc);
}

bool XFamilyBuildDevoteLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 500});
    addPicture("data/family/build/1.png", {76, 122});
    addPicture("data/family/build/17.png", {480, 400});
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The frame cache is shared, so the sheet is loaded only if it is not there yet. It must be in
    // before the icons below are created by frame name.
    if (!frames->isSpriteFramesWithFileLoaded(kMoneySheet)) frames->addSpriteFramesWithFile(kMoneySheet);
    for (const auto& [frame, y] :
         {std::pair{"data_uiframe_item_silver.png", 462.0f}, std::pair{"data_uiframe_item_gold.png", 345.0f}}) {
        // An icon that cannot be created is left out, and the page works without it.
        if (auto* icon = XSprite::createWithSpriteFrameName(frame)) {
            icon->setPosition({350, y});
            addChild(icon, 1);
        }
    }
    _silverLabel = addLabel("", centre(520, 462), {.size = 24, .anchor = {0.5f, 0.5f}});
    showSilver();
    _gold = addField(this, {80, 38}, 32, {488, 326}, 4);
    // Typed gold is held between 0 and 9999; silver has no field and moves only by the buttons.
    _gold->setNumberMode(true, 0, kMaxGoldTyped);
    _gold->setString("0");
    auto* underline = engine::LayerColor::create({255, 255, 255, 255}, 80, 2);
    underline->setPosition({488, 322});
    addChild(underline, 5);
    underline->runAction(engine::RepeatForever::create(engine::Blink::create(0.8f, 1)));
    addRunButton(this, {385, 415}, false, [this] { OnButtonClickSubSilver(); });
    addRunButton(this, {565, 415}, true, [this] { OnButtonClickAddSilver(); });
    addRunButton(this, {385, 300}, false, [this] { OnButtonClickSubGold(); });
    addRunButton(this, {565, 300}, true, [this] { OnButtonClickAddGold(); });
    const char* icons[3] = {"data/family/build/silver.png", "data/family/build/goldbind.png",
                            "data/family/build/gold.png"};
    // Pointers to the three label members, so that the loop below can fill them. icons, labels and
    // kPurse are matched by index and must keep the same order.
    XTextNode** labels[3] = {&_heldSilver, &_heldGoldBind, &_heldGold};
    // The silver purse, written in gold, silver and copper pieces, takes a line of its own above the two golds, so
    // that a large purse does not run into the bound gold beside it.
    constexpr engine::Vec2 kPurse[3] = {{40, 88}, {40, 40}, {240, 40}};
    for (int i = 0; i < 3; ++i) {
        addPicture(icons[i], kPurse[i]);
        *labels[i] =
            addLabel("", {kPurse[i].x + 45, kPurse[i].y + 7}, {.size = 22, .font = XFontManager::SystemFont()});
    }
    auto* desc = addRichEdit({{95, 140}, {770, 110}}, 20, 0xFFFFFF);
    desc->setString(textOf(TextId{11005020}));
    addButton({"data/family/build/7.png", "data/family/build/8.png", ""}, {450, 40},
              &XFamilyBuildDevoteLayer::onButtonOK);
    std::tie(_funds, _contribution) = addFigureRows(this);
    // Writes to the purse labels and to the two at the foot, so it runs after they are made.
    updateMoney();
    return true;
}

void XFamilyBuildDevoteLayer::showSilver() {
    // Zero gets a text of its own; any other amount goes through the item host's formatting.
    _silverLabel->setString(_silver == 0 ? "0" + textOf(kSilverUnit) : items::itemsHost().formatSilver(_silver));
}

void XFamilyBuildDevoteLayer::updateFamilyFigures() {
    const auto* record = heldFamily();
    _funds->setString(formatText("%d", record ? record->m_summary.m_funds : 0));
    _contribution->setString(formatText("%d", ownContribution()));
}

void XFamilyBuildDevoteLayer::updateMoney() {
    const auto* bag = items::XBagCache::Instance();
    _heldSilver->setString(items::itemsHost().formatSilver(bag->silver()));
    _heldGoldBind->setString(formatText("%d", bag->goldBind()));
    _heldGold->setString(formatText("%d", bag->gold()));
    updateFamilyFigures();
}

// Reads the held record and not the message, so the cache has to take in the new record before
// this handler runs.
void XFamilyBuildDevoteLayer::recv_m_family_info_toc(const proto::m_family_info_toc&) {
    updateFamilyFigures();
}

// The chosen silver lives in _silver, because the label holds formatted text that is not read
// back. Gold is the other way round: the field holds the amount until OK, since the player can
// type there.
void XFamilyBuildDevoteLayer::OnButtonClickSubSilver() {
    _silver = silverMinus(_silver);
    showSilver();
}

void XFamilyBuildDevoteLayer::OnButtonClickAddSilver() {
    _silver = silverPlus(_silver, items::XBagCache::Instance()->silver());
    showSilver();
}

void XFamilyBuildDevoteLayer::OnButtonClickSubGold() {
    _gold->setString(formatText("%d", goldMinus(_gold->getInt())));
}

void XFamilyBuildDevoteLayer::OnButtonClickAddGold() {
    const auto* bag = items::XBagCache::Instance();
    // Bound and unbound gold count together. Widening one side first makes the sum 64 bits wide:
    // 2000000000 and 500000000 together would not fit a 32-bit int.
    const std::int64_t held = static_cast<std::int64_t>(bag->gold()) + bag->goldBind();
    _gold->setString(formatText("%d", goldPlus(_gold->getInt(), held)));
}

// The field is read at the moment of the click, which picks up typed and stepped gold alike. One
// positive amount is enough: silver 0 with gold 5 is sent, while 0 and 0 brings only a notice.
void XFamilyBuildDevoteLayer::onButtonOK() {
    _goldAmount = _gold->getInt();
    if (_silver <= 0 && _goldAmount <= 0) return toast(kNothingGiven);
    proto::m_family_member_devote_tos request;
    request.m_silver = _silver;
    request.m_gold = _goldAmount;
    features::sendMessage(request);
}

// The record is fetched again so that funds and contribution follow the gift;
// recv_m_family_info_toc redraws them when it arrives. The notice uses the figures of the reply,
// not the amounts that were sent.
void XFamilyBuildDevoteLayer::recv_m_family_member_devote_toc(const proto::m_family_member_devote_toc& reply) {
    proto::m_family_info_tos request;
    const auto* record = heldFamily();
    request.m_family_id = record ? record->m_summary.m_family_id : 0;
    features::sendMessage(request);
    toast(formatText(kDevoted, reply.m_field3, reply.m_field4));
}

}  // namespace family
