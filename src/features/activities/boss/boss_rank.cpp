/*
 * Shows the damage ranking of the world boss, with the roles that won the kill and the lucky
 * reward and the player's own line. The layer asks for the ranking when it is built and fills
 * everything that depends on data when the reply comes. rankLayout decides from the marks and the
 * player's id how many lines the list gets, where it stands and whether an own line is shown
 * apart; XFYZQRankItem then draws list lines and own line alike. The dungeon hub is hidden for as
 * long as the layer lives.
 */
#include "features/activities/boss/boss_rank.h"

#include <fmt/format.h>

#include "data/adventure_tables.h"
#include "data/game_config.h"
#include "features/activities/boss/boss_rules.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_tos.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace activities {

namespace {
constexpr int kPanelDungeonHub = 13001;
constexpr int kClassBase = 12000050;
constexpr int kBeyondHundred = 820000044;
constexpr engine::Size kLineSize{892, 46};
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kOrange{255, 126, 0};
const engine::Color3B kPurple{160, 32, 240};

void showHub(bool shown) {
    // The hub may be closed by now, and then there is nothing to switch.
    if (auto* hub = LayerManager::Instance()->getDialogByTag(kPanelDungeonHub)) hub->setVisible(shown);
}

void paint(std::initializer_list<XTextNode*> labels, engine::Color3B colour) {
    for (auto* label : labels) label->setTextColor(engine::Color4B(colour));
}
}  // namespace

// ---- One line ----

XFYZQRankItem* XFYZQRankItem::create() {
    return createScreen<XFYZQRankItem>();
}

bool XFYZQRankItem::init() {
    if (!XLayer::init()) return false;
    setContentSize({892, 49});
    addPicture("data/dungeon/fyzq/line.png", {0, 0});
    const XLabelStyle style{.size = 20, .anchor = {0.5f, 0.5f}};
    _rankPicture = addPicture("data/dungeon/fyzq/1.png", centre(65, 23));
    _rank = addLabel(std::string{}, {65, 25}, style);
    _name = addLabel(std::string{}, {235, 25}, style);
    _class = addLabel(std::string{}, {400, 25}, style);
    _damage = addLabel(std::string{}, {570, 25}, style);
    addPicture("data/shop/shop/dvk.png", centre(720, 25));
    _reward = addLabel(std::string{}, {780, 25}, style);
    return true;
}

void XFYZQRankItem::SetRankData(const std::vector<proto::p_fight_mark_info>& marks, int index) {
    // An index outside the marks leaves the line as init built it, with empty labels.
    if (index < 0 || index >= static_cast<int>(marks.size())) return;
    const auto& mark = marks[index];
    const bool own = mark.m_role_id == XRoleCache::Instance()->_role.m_attr.m_role_id;
    const auto labels = {_name, _class, _damage, _reward};
    // The first three places show a picture for the number. First place is red, or green for the
    // player; second and third keep their own colours even when the player holds them.
    if (index < 3) {
        _rankPicture->setTexture("data/dungeon/fyzq/" + std::to_string(index + 1) + ".png");
        _rankPicture->setVisible(true);
        _rank->setString(std::string{});
        if (index == 0) paint(labels, own ? kGreen : kRed);
        if (index == 1) paint(labels, kOrange);
        if (index == 2) paint(labels, kPurple);
    } else {
        _rankPicture->setVisible(false);
        // The number comes from the mark, not from the index. Labels of other roles keep the
        // colour they have, as nothing here sets it back, so a line should be filled once and not
        // reused for another mark.
        _rank->setString(std::to_string(mark.m_rank));
        if (own) paint(labels, kGreen);
    }
    // The share is a percentage: 12.5 appears after the damage as "(12.50%)". _share keeps the
    // value unrounded by the text.
    const double share = damageShare(mark.m_mark_value, mark.m_mark_total);
    _share = static_cast<float>(share);
    _name->setString(mark.m_role_name);
    _class->setString(features::gameServices().text(textIdAt(kClassBase, mark.m_faction_id).value));
    _damage->setString(fmt::format("{} ({:.2f}%)", mark.m_mark_value, share));
    _reward->setString(std::to_string(mark.m_field8));
}

// ---- The ranking ----

XFYZQRankLayer* XFYZQRankLayer::create() {
    return createScreen<XFYZQRankLayer>();
}

XFYZQRankLayer::XFYZQRankLayer() {
    setTag(kTag);
    // Registered before the request, so the reply finds its handler.
    listen(&XFYZQRankLayer::recv_world_boss_fb_query_fight_mark);
    features::sendMessage(proto::m_world_boss_fb_query_fight_mark_tos{});
    showHub(false);
}

XFYZQRankLayer::~XFYZQRankLayer() {
    // Undoes the constructor's showHub(false). Standing in the destructor, it brings the hub back
    // whichever way the layer is closed.
    showHub(true);
}

bool XFYZQRankLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addTitle(PANEL_POS_TITLE, "data/dungeon/fyzq/title_rank.png");
    addMaskLayer(kMaskColor);
    // Added ahead of the list so that the picture put into it later is drawn behind the lines.
    _back = engine::Node::create();
    _back->setPosition({480, 270});
    addChild(_back);
    const XLabelStyle head{.size = 24, .color = kYellow, .anchor = {0.5f, 0.5f}};
    const int heads[] = {11006003, 11006004, 820000043, 11006005, 11006006};
    const float xs[] = {100, 265, 435, 595, 812};
    // Kept in _heads because the reply handler hides the column heads when the ranking is empty.
    for (int i = 0; i < 5; ++i) _heads[static_cast<std::size_t>(i)] = addLabel(TextId{heads[i]}, {xs[i], 510}, head);
    _list = addList({32, 90, 892, 390}, kLineSize);
    _list->setScrollBarVisible(false);
    // A node of its own lets the own line and its background be cleared together on each reply.
    _ownBlock = engine::Node::create();
    addChild(_ownBlock);
    const XLabelStyle small{.size = 22};
    _killCaption = addLabel(TextId{11006000}, {40, 40}, small);
    _killName = addLabel(std::string{}, {160, 40}, {.size = 22, .color = kYellow});
    _killUnit = addLabel(TextId{11006002}, {300, 40}, small);
    addPicture("data/shop/shop/dvk.png", {370, 36});
    _killReward = addLabel(std::string{}, {410, 40}, small);
    _luckyCaption = addLabel(TextId{11006001}, {500, 40}, small);
    _luckyName = addLabel(std::string{}, {620, 40}, {.size = 22, .color = kYellow});
    _luckyUnit = addLabel(TextId{11006002}, {760, 40}, small);
    addPicture("data/shop/shop/dvk.png", {830, 36});
    _luckyReward = addLabel(std::string{}, {870, 40}, {.size = 22, .color = kYellow});
    addCloseButton(PANEL_POS_CLOSE, "data/commonui/return1.png", "data/commonui/return2.png", {});
    return true;
}

void XFYZQRankLayer::showWinner(const proto::p_fight_mark_info& mark, int reward, XTextNode* name, XTextNode* amount,
                                XTextNode* caption, XTextNode* unit) {
    // An empty role name means that nobody won this reward: name and amount are blanked, caption
    // and unit hidden. The amount is the configured reward, not a value from the mark.
    const bool named = !mark.m_role_name.empty();
    name->setString(named ? mark.m_role_name : std::string{});
    amount->setString(named ? std::to_string(reward) : std::string{});
    caption->setVisible(named);
    unit->setVisible(named);
}

void XFYZQRankLayer::recv_world_boss_fb_query_fight_mark(const proto::m_world_boss_fb_query_fight_mark_toc& reply) {
    // A failed reply leaves the screen as it was.
    if (!reply.m_succ) return;
    const auto& config = data::XGameConfigXml::Instance()->fyzq;
    showWinner(reply.m_kill_mark, config.reward_kill, _killName, _killReward, _killCaption, _killUnit);
    showWinner(reply.m_lucky_mark, config.reward_lucky, _luckyName, _luckyReward, _luckyCaption, _luckyUnit);
    const auto& marks = reply.m_marks;
    const RankLayout layout = rankLayout(marks, XRoleCache::Instance()->_role.m_attr.m_role_id);
    // The old lines go before setup gives the list its new place and height; otherwise a second
    // reply would add its lines to those of the first.
    _list->resetList();
    _list->setup({32, static_cast<float>(layout.listY), 892, static_cast<float>(layout.listHeight)}, 1, kLineSize, 0,
                 0);
    _ownBlock->removeAllChildren();
    // removeAllChildren can destroy the old line, so the pointer is dropped at once and set again
    // only if the new ranking has an own line.
    _ownLine = nullptr;
    if (layout.ownLine >= 0) {
        auto* mine = engine::Sprite::create("data/dungeon/fyzq/mybg.png");
        mine->setPosition({480, 120});
        _ownBlock->addChild(mine);
        _ownLine = XFYZQRankItem::create();
        _ownLine->SetRankData(marks, layout.ownLine);
        // Must follow SetRankData, which writes the rank label itself and would overwrite this
        // text.
        if (layout.beyondHundred) _ownLine->rankLabel()->setString(features::gameServices().text(kBeyondHundred));
        _ownLine->setPosition({32, 94});
        _ownBlock->addChild(_ownLine);
    }
    // Marks are taken in the order they came, from index 0, so the first three become the picture
    // places.
    for (int i = 0; i < layout.lines; ++i) {
        auto* line = XFYZQRankItem::create();
        line->SetRankData(marks, i);
        _list->addItem(line);
    }
    _back->removeAllChildren();
    // Over an empty ranking the taunt stands where the column heads are: they go with the list.
    for (auto* label : _heads) label->setVisible(!marks.empty());
    // With marks, the list background is all that is left to add; everything below the return
    // serves the empty ranking.
    if (!marks.empty()) {
        auto* back = engine::Sprite::create("data/dungeon/fyzq/listbg.png");
        back->setPosition({0, 39});
        _back->addChild(back);
        return;
    }
    auto* taunt = engine::Sprite::create("data/dungeon/fyzq/chaofeng.png");
    taunt->setPosition({480, 500});
    addChild(taunt);
    // _bossId has to be set by the opener before this reply is handled; an id without a row just
    // leaves the picture out.
    const auto* boss = data::XFYZQXml::Instance()->getData(_bossId);
    if (boss != nullptr) _back->addChild(engine::Sprite::create("data/dungeon/fyzq/" + boss->bg + ".png"));
    // With no marks there is no own line to show, so its whole block goes too.
    _ownBlock->setVisible(false);
}

}  // namespace activities
