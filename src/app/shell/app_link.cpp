#include "app/shell/app_link.h"

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "data/game_config.h"
#include "ui/language_manager.h"

std::string AppLinkHost::text(int id) {
    return XLanguageManager::Instance()->getText(id);
}

void AppLinkHost::gameError(const std::string& text, bool closeFirst) {
    g_game_error(text, closeFirst);
}

void AppLinkHost::logoutToLogin() {
    XLogin::logout();
}

bool AppLinkHost::resumeFlag() {
    return XGame::Instance()->resumeFlag();
}

void AppLinkHost::clearResumeFlag() {
    XGame::Instance()->clearResumeFlag();
}

std::int64_t AppLinkHost::serverTime() {
    return XGame::_serverTime;
}

void AppLinkHost::setServerTime(std::int64_t t) {
    XGame::_serverTime = t;
}

std::int64_t AppLinkHost::lastServerTime() {
    return XGame::_lastServerTime;
}

int AppLinkHost::heartbeatInterval() {
    return data::XGameConfigXml::Instance()->network.heartbeat;
}

int AppLinkHost::disconnectLimit() {
    return data::XGameConfigXml::Instance()->network.disconnect;
}
