/*
 * Builds the end screen of a boss fight with empty value labels, then fills it from a fight stop
 * message. Building and filling are separate steps: init must have run before
 * recv_world_boss_fb_fight_stop, which writes to the nodes made there. Leaving takes a round trip,
 * as the exit button only sends the quit request and the panel stays up until the quit reply
 * arrives.
 */
#include "features/activities/boss/boss_result.h"

#include <fmt/format.h>

#include "data/adventure_tables.h"
#include "features/activities/boss/boss_rules.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_tos.h"

namespace activities {

namespace {
constexpr const char* kNoText = "undefined";
const engine::Color3B kRed{255, 0, 0};
constexpr float kTurnSeconds = 2;
}  // namespace

XFYZQResultLayer* XFYZQResultLayer::create() {
    return createScreen<XFYZQResultLayer>();
}

XFYZQResultLayer::XFYZQResultLayer() {
    setTag(kTag);
    listen(&XFYZQResultLayer::recv_world_boss_fb_quit);
}

bool XFYZQResultLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addButton({"data/dungeon/exit1.png", "data/dungeon/exit2.png"}, {390, 15}, &XFYZQResultLayer::onButtonClose);
    // The light turns behind the board: its rays reach down over the board's first row.
    _light = addPicture("data/dungeon/fyzq/roll.png", centre(480, 505));
    addPicture("data/dungeon/fyzq/attr_di.png", {154, 125});
    _result = addPicture("data/dungeon/fyzq/success.png", centre(480, 505));
    _boss = addPicture("data/dungeon/fyzq/successboss1.png", centre(180, 370));
    const XLabelStyle caption{.size = 24};
    // The captions run down from y 400 in steps of 45, so the sixth sits at 175. The value labels
    // below repeat these heights and have to move with them.
    const int captions[] = {12000250, 12000251, 12000249, 12000253, 12000254, 12000255};
    for (int i = 0; i < 6; ++i) addLabel(TextId{captions[i]}, {340, 400.0f - 45 * i}, caption);
    _damage = addLabel(std::string{}, {480, 400}, caption);
    _share = addLabel(std::string{}, {620, 400}, {.size = 24, .color = kRed});
    _rank = addLabel(std::string{}, {480, 355}, caption);
    _reward = addLabel(std::string{}, {480, 310}, caption);
    // Heights 265, 220 and 175, level with the fourth to sixth captions.
    for (int i = 0; i < 3; ++i) _texts[i] = addLabel(std::string{}, {480, 265.0f - 45 * i}, caption);
    addLabel(TextId{12000256}, centre(480, 95), {.size = 20});
    return true;
}

bool XFYZQResultLayer::lightShown() const {
    return _light->isVisible();
}

void XFYZQResultLayer::recv_world_boss_fb_fight_stop(const proto::m_world_boss_fb_fight_stop_toc& stop) {
    // An id without a record leaves the boss picture as it was; the rest of the screen is still
    // filled.
    const auto* boss = data::XFYZQXml::Instance()->getData(stop.m_boss_id);
    // Stopping first keeps a second message from stacking another endless turn on the light, and
    // leaves nothing turning once the light is hidden.
    _light->stopAllActions();
    if (stop.m_succ) {
        _resultPicture = "data/dungeon/fyzq/success.png";
        _light->setVisible(true);
        _light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360)));
        if (boss != nullptr) _boss->setTexture(boss->success);
    } else {
        _resultPicture = "data/dungeon/fyzq/faild.png";
        _light->setVisible(false);
        if (boss != nullptr) _boss->setTexture(boss->failed);
    }
    _result->setTexture(_resultPicture);
    const auto& mark = stop.m_mark;
    // 250 out of 1000 reads 25.00%, and a total of 0 reads 0.00%.
    const std::string share = fmt::format("{:.2f}%", damageShare(mark.m_mark_value, mark.m_mark_total));
    _damage->setString(std::to_string(mark.m_mark_value));
    _share->setString(share);
    _rank->setString(std::to_string(mark.m_rank));
    _reward->setString(std::to_string(mark.m_field8));
    _texts[0]->setString(stop.m_field4);
    // The literal word "undefined" counts as no text: the label then keeps what it held, which is
    // empty after init.
    if (stop.m_field5 != kNoText) _texts[1]->setString(stop.m_field5);
    _texts[2]->setString(stop.m_field6);
}

void XFYZQResultLayer::send_world_boss_fb_quit() {
    features::sendMessage(proto::m_world_boss_fb_quit_tos{});
}

void XFYZQResultLayer::recv_world_boss_fb_quit(const proto::m_world_boss_fb_quit_toc&) {
    close();
}

void XFYZQResultLayer::onButtonClose() {
    send_world_boss_fb_quit();
}

}  // namespace activities
