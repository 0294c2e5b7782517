/*
 * Connects the welfare screens to the start-up flags, the resource description, the phone's calls
 * and the saved records. Sharing takes two steps: shareContent gathers the text, link, picture and
 * rewards for the screen, and share later hands the first three to the phone. The state behind
 * these calls lives in other classes, mostly as static fields, so it can be read without one of
 * their objects.
 */
#include "assembly/welfare_port.h"

#include "app/core/login_info.h"
#include "app/core/resource_xml.h"
#include "app/core/system_config.h"
#include "app/core/xjni.h"
#include "app/shell/game.h"
#include "app/shell/logo/logo_scenes.h"
#include "hud/panels/help_open.h"
#include "hud/widgets/icon_links.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/avatar_part.h"

namespace assembly {

void WelfarePort::refreshIcons() {
    if (auto* icons = XIconLinksLayer::instance) icons->reset();
}

bool WelfarePort::friendInvited() const {
    return XPreLogo::_friendInvited;
}

bool WelfarePort::keyReward() const {
    return XPreLogo::_keyReward;
}

activities::ShareContent WelfarePort::shareContent() const {
    activities::ShareContent content{
        .description = XResourceXml::_wxshareDescription,
        .url = XResourceXml::_wxshareUrl,
        .picturePath = engine::FileUtils::Instance()->fullPathForFilename(XResourceXml::_wxsharePic)};
    // The rewards are copied in their configured order; an empty list gives content without
    // rewards.
    for (const XWXSharedReward& reward : XResourceXml::_wxsharedReward) {
        content.rewards.push_back({.goodsId = reward.goodsId,
                                   .quality = reward.quality,
                                   .subQuality = reward.subQuality,
                                   .amount = reward.amount});
    }
    return content;
}

// The rewards are for display in the game and are not passed to the phone.
void WelfarePort::share(const activities::ShareContent& content) {
    XJni::wxshare(content.description, content.url, content.picturePath);
}

void WelfarePort::rateInStore() {
    XJni::rate();
}

// Rating leaves two marks, one in the login record and one in the player settings. They are saved
// separately, so both saves are needed for the marks to outlast the session.
void WelfarePort::markRated() {
    auto* login = XLoginInfo::Instance();
    login->_rate = 0;
    login->saveGameInfo();
    auto* settings = SystemConfig::Instance();
    settings->rated = true;
    settings->save();
}

void WelfarePort::delayRate(float seconds) {
    XGame::Instance()->delayRate(seconds);
}

void WelfarePort::openHelp(int id) {
    openHelpPanel(id);
}

}  // namespace assembly

namespace assembly {

// Builds a standing role figure for the skin and returns null when the skin has no body picture,
// so the caller must check before adding it to a screen.
engine::Node* WelfarePort::figureOfSkin(const proto::p_skin& skin) {
    std::string effect;
    float scale = 1;
    int offsetY = 0, extra = 0;
    // The call takes effect, scale and offsets as well, but just the body id it returns is used
    // for this figure.
    const int body = XRoleAnimation::GetRoleSkinPlist(skin, effect, scale, offsetY, extra);
    if (body <= 0) return nullptr;
    auto* figure = XRoleAnimation::create();
    figure->createRoleAni(body, 4, A_STAND, "role", 0);
    return figure;
}

}  // namespace assembly
