/*
 * Turns the account and server panels of XLogin_Mirewood into a log-in that posts no form.
 * Entering writes fixed ids to XLoginInfo and opens the server panel, and enter there connects the
 * game link at once, with no key request in between. A quick account is made up, shown and
 * photographed here, but no registration is sent for it.
 */
#include "app/shell/login/login_debug.h"

#include <cstdlib>

#include "app/core/folders.h"
#include "app/core/login_info.h"
#include "app/core/service_requests.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/game.h"
#include "app/shell/login/login_rules.h"
#include "net/game_link.h"
#include "net/server_map.h"
#include "platform/engine/director.h"
#include "ui/toast.h"

namespace {
constexpr TextId kAccountSaved{11000790};
}  // namespace

engine::Scene* XLogin_debug::scene() {
    auto* scene = XBaseScene::create();
    if (auto* layer = createScreen<XLogin_debug>()) scene->addChild(layer);
    return scene;
}

// An empty account is ignored without a message; neither the password nor the form of the account
// is checked.
void XLogin_debug::onButtonEnter() {
    if (_accountBox->getText().empty()) return;
    auto* info = XLoginInfo::Instance();
    info->_uin = "user_id";
    info->_sessionId = "session_id";
    info->_token = "token";
    info->_appId = "app_id";
    openServerPanel(_rememberAccount, _rememberPassword);
}

// Relies on refreshSelectServer having stored the chosen server in XLoginInfo: its ip and port
// must reach the link before the log-in goes out.
void XLogin_debug::enter() {
    auto* info = XLoginInfo::Instance();
    ServerMapConfig::init();
    Client::Instance()->init(info->_server.ip.c_str(), Client::portOf(info->_server.port));
    XGame::Instance()->login(info->_account, DeploymentSettings::current().testLineKey);
    startSpinner();
}

void XLogin_debug::onButtonClickRegisterAndEnter() {
    if (takeRegistration()) onButtonBack();
}

void XLogin_debug::onButtonFastEnter() {
    auto [account, password] = quickRegistration();
    // Replaces the first six characters, so "abcdef123" would become "qev123"; substr throws if
    // the account is shorter than six.
    account = "qev" + account.substr(6);  // the test servers' accounts carry no edition number
    showQuickAccount(account, password);
    _screenshot = __xxfile.writable + XLoginInfo::screenshotFileName(account);
    // The capture answers through a callback, so this pointer keeps the screen alive until then.
    engine::Ptr<XLogin_debug> self(this);
    engine::Director::getInstance()->captureScreen(
        [self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); }, _screenshot);
}

void XLogin_debug::afterCaptured(bool succeeded, const std::string& path) {
    maskPasswords();
    if (!succeeded) return;
    exportScreenshot(path);
    if (!isRunning()) return;
    messageBox(kAccountSaved, [this] {
        auto* info = XLoginInfo::Instance();
        info->_account = _accountBox->getText();
        info->_password = _passwordBox->getText();
        onButtonEnter();
    });
}

void setLabelString(XTextNode* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}
