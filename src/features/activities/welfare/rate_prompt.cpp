/*
 * Asks the player to rate the game and passes the answer to the welfare host, which opens the
 * store, notes that the player has rated or sets a later reminder. Each of the three buttons ends
 * by closing the prompt.
 */
#include "features/activities/welfare/rate_prompt.h"

#include "data/game_config.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/mission_welfare/m_zaxiang_game_appraise_tos.h"

namespace activities {

XRate* XRate::create() {
    return createScreen<XRate>();
}

XRate::XRate() {
    setTag(kTag);
}

bool XRate::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/activity/rate/bg.png");
    addButton({"data/activity/rate/bt1_1.png", "data/activity/rate/bt1_2.png"}, {95, 258}, &XRate::onButtonClickRate1);
    addButton({"data/activity/rate/bt2_1.png", "data/activity/rate/bt2_2.png"}, {95, 188}, &XRate::onButtonClickRate2);
    addButton({"data/activity/rate/bt3_1.png", "data/activity/rate/bt3_2.png"}, {95, 118}, &XRate::onButtonClickRate3);
    return true;
}

void XRate::onButtonClickRate1() {
    welfareHost().rateInStore();
    welfareHost().markRated();
    close();
}

void XRate::onButtonClickRate2() {
    // The configured delay is in milliseconds and the host is given seconds, so 90000 becomes
    // 90.0. The cast comes before the division so that fractions of a second survive.
    welfareHost().delayRate(static_cast<float>(data::XGameConfigXml::Instance()->rate.delay) / 1000.0f);
    close();
}

// Leaves the host untouched: no rating is noted and no new delay is set.
void XRate::onButtonClickRate3() {
    close();
}

void XRate::send_zaxiang_game_appraise() {
    features::sendMessage(proto::m_zaxiang_game_appraise_tos{});
}

}  // namespace activities

namespace nav {

void openRate() {
    if (auto* rate = activities::XRate::create()) rate->push();
}

}  // namespace nav
