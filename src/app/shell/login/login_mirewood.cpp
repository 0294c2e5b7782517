/*
 * Runs the account panel in front of the server panel: log-in, registration and a quick
 * registration with a generated account. Each form is checked or generated locally, posted through
 * XLogin::postForm and answered in its own completion method. A successful log-in fills XLoginInfo
 * and opens the server panel; a successful registration goes on to that same log-in. A quick
 * account first shows its password in clear for a screenshot, so the paths after it mask the boxes
 * again. The boxes, the two remember flags and XLoginInfo are the state these steps share.
 */
#include "app/shell/login/login_mirewood.h"

#include <filesystem>
#include <system_error>

#include "app/core/folders.h"
#include "app/core/login_info.h"
#include "app/core/service_requests.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/login/login_rules.h"
#include "app/shell/login/server_list.h"
#include "data/game_config.h"
#include "foundation/time_utils.h"
#include "platform/engine/director.h"
#include "platform/engine/http/http_client.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"
#include "ui/toast.h"

namespace {

constexpr TextId kRememberAccount{10000014};
constexpr TextId kRememberPassword{10000015};
constexpr TextId kAccountSaved{11000790};
constexpr TextId kAccountServiceUnreachable{10000106};
// Stored as the player's channel, by which refreshSelectServer picks the servers to offer.
constexpr const char* kChannel = "mirewood";
constexpr const char* kAppId = "MOSK";
constexpr const char* kInputBackground = "shuru.png";
constexpr engine::Size kInputSize{228, 45};
// What a log-in takes: the boxes accept no more, so that no account is registered that could never log in.
constexpr int kInputLimit = 12;
constexpr TextId kAccountHint{10000030};
constexpr TextId kPasswordHint{10000031};

/// One box at a time: typing on while it is open adds none.
void tellRefusal(TextId text) {
    // Looks for the tag that message boxes share, so another message still open also holds this
    // one back.
    if (LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) == nullptr) messageBox(text);
}

const XButtonPictures kStart{"start1.png", "start2.png"};
const XButtonPictures kRegister{"register1.png", "register2.png"};
const XButtonPictures kFastEnter{"fastenter1.png", "fastenter2.png"};
const XButtonPictures kRegisterAndEnter{"regenter1.png", "regenter2.png"};

}  // namespace

engine::Scene* XLogin_Mirewood::scene() {
    auto* scene = XBaseScene::create();
    // If the screen cannot be created, the caller still gets a scene, only an empty one.
    if (auto* layer = createScreen<XLogin_Mirewood>()) scene->addChild(layer);
    return scene;
}

XLogin_Mirewood::~XLogin_Mirewood() {
    // The screenshot of a new account stays only in the external folder.
    if (!_screenshot.empty()) {
        // The overload with an error code does not throw, which matters in a destructor. A path is
        // left here only if exportScreenshot has not run; a file that was never written does no
        // harm.
        std::error_code ignored;
        std::filesystem::remove(_screenshot, ignored);
    }
}

bool XLogin_Mirewood::init() {
    // The base must come first: it sets the factors behind scaled() and creates the back button
    // and the server panel.
    if (!XLogin::init()) return false;
    _accountPanel = XLayer::create();
    addChild(_accountPanel, 6);

    // Brings in the two flags and the stored account before the boxes are built; they are put into
    // the controls at the end.
    XLoginInfo::Instance()->loadAccountInfo(_rememberAccount, _rememberPassword);
    // Builds all three boxes alike. A secure one is masked and gets the password hint; the account
    // box takes ASCII only and also tells when it refuses a character.
    const auto makeBox = [this](engine::Vec2 at, bool secure) {
        auto* box = XEditBox::create(kInputSize, kInputBackground);
        box->setPlaceHolder(textOf(secure ? kPasswordHint : kAccountHint));
        box->setAnchorPoint({0, 0});
        box->setPosition(scaled(at.x, at.y));
        box->setMaxLength(kInputLimit);
        // A character the box refuses is told with the rule that refused it, in the box the log-in uses for it:
        // the login scene shows no toasts.
        box->onTooLong = [secure] {
            tellRefusal(TextId{secure ? login_rules::kBadPasswordLength : login_rules::kBadAccountLength});
        };
        if (secure) {
            box->setSecureMode(true);
        } else {
            box->setAsciiMode(true);
            box->onCharacterRefused = [] { tellRefusal(TextId{login_rules::kBadCharacters}); };
        }
        _accountPanel->addChild(box, 2);
        return box;
    };
    _accountCaption = _accountPanel->addPicture("username.png", scaled(300, 175));
    _accountBox = makeBox({397, 170}, false);
    _passwordCaption = _accountPanel->addPicture("password.png", scaled(300, 105));
    _passwordBox = makeBox({397, 105}, true);
    _confirmCaption = _accountPanel->addPicture("agin.png", scaled(221, 35));
    _confirmBox = makeBox({397, 35}, true);

    _rememberAccountLabel = _accountPanel->addLabel(kRememberAccount, scaled(345, 20), {.size = 26});
    _rememberAccountBox = XCheckBox::create();
    _rememberAccountBox->setup(scaled(300, 20), "select1.png", "select2.png", nullptr);
    _rememberAccountBox->setTarget([this](engine::Node*) { onCheckBoxAutoUsername(); });
    _accountPanel->addChild(_rememberAccountBox, 3);
    _rememberPasswordLabel = _accountPanel->addLabel(kRememberPassword, scaled(525, 20), {.size = 26});
    _rememberPasswordBox = XCheckBox::create();
    _rememberPasswordBox->setup(scaled(480, 20), "select1.png", "select2.png", nullptr);
    _rememberPasswordBox->setTarget([this](engine::Node*) { onCheckBoxAutoPassword(); });
    _accountPanel->addChild(_rememberPasswordBox, 3);

    _start = _accountPanel->addButton(kStart, scaled(630, 164), [this] { onButtonEnter(); });
    // This button and the quick one below it lie almost on the same spot, at heights 97 and 92, so
    // only one of them may be visible at a time; showRegistration sees to that.
    _register = _accountPanel->addButton(kRegister, scaled(630, 97), [this] { onButtonRegister(); });
    _fastEnter = _accountPanel->addButton(kFastEnter, scaled(630, 92), [this] { onButtonFastEnter(); });
    _registerAndEnter =
        _accountPanel->addButton(kRegisterAndEnter, scaled(630, 22), [this] { onButtonClickRegisterAndEnter(); });

    const auto* info = XLoginInfo::Instance();
    // The password is filled in only along with the account, never by itself.
    if (_rememberAccount) {
        _accountBox->setText(info->_account);
        if (_rememberPassword) _passwordBox->setText(info->_password);
    }
    _rememberAccountBox->setSelected(_rememberAccount);
    _rememberPasswordBox->setSelected(_rememberPassword);
    showRegistration(false);
    return true;
}

// Switches between two sets of controls that share the same space: the remember boxes, start and
// register on one side, the confirm box and the two registration buttons on the other. The account
// and password boxes serve both. The back button is not touched, so a caller that opens the
// registration shows it itself.
void XLogin_Mirewood::showRegistration(bool on) {
    _rememberAccountBox->setVisible(!on);
    _rememberPasswordBox->setVisible(!on);
    _rememberAccountLabel->setVisible(!on);
    _rememberPasswordLabel->setVisible(!on);
    _start->setVisible(!on);
    _register->setVisible(!on);
    _confirmCaption->setVisible(on);
    _confirmBox->setVisible(on);
    _fastEnter->setVisible(on);
    _registerAndEnter->setVisible(on);
}

// Keeps the rule that a remembered password implies a remembered account: turning the account off
// turns the password off too. Both boxes are set from the flags, because one click can change
// both.
void XLogin_Mirewood::onCheckBoxAutoUsername() {
    _rememberAccount = !_rememberAccount;
    if (!_rememberAccount) _rememberPassword = false;
    _rememberAccountBox->setSelected(_rememberAccount);
    _rememberPasswordBox->setSelected(_rememberPassword);
}

// The other half of the rule: turning the password on turns the account on, while turning it off
// leaves the account as it was.
void XLogin_Mirewood::onCheckBoxAutoPassword() {
    _rememberPassword = !_rememberPassword;
    if (_rememberPassword && !_rememberAccount) _rememberAccount = true;
    _rememberAccountBox->setSelected(_rememberAccount);
    _rememberPasswordBox->setSelected(_rememberPassword);
}

// Local rules come first, so input they refuse never reaches the service. The form is signed with
// the settings' key and carries the time in whole seconds.
void XLogin_Mirewood::onButtonEnter() {
    const std::string account = _accountBox->getText();
    const std::string password = _passwordBox->getText();
    if (const int refusal = login_rules::checkLogin(account, password); refusal != 0) {
        messageBox(TextId{refusal});
        return;
    }
    const std::int64_t time = CurrentTimeMillis() / 1000;
    const std::string body = accountForm(DeploymentSettings::current().signingKey, account, password, time);
    loginAccount(data::XGameConfigXml::Instance()->mirewood.login_url + "/logintest.jsp", body);
}

// Lets a completion method be named by a member pointer. It passes the address of a real response,
// so on this path the method never sees null; failures are told by the response's succeeded flag.
void XLogin_Mirewood::post(const std::string& address, const std::string& body,
                           void (XLogin_Mirewood::*done)(const engine::HttpResponse*)) {
    postForm(address, body, [this, done](const engine::HttpResponse& response) { (this->*done)(&response); });
}

void XLogin_Mirewood::loginAccount(const std::string& address, const std::string& body) {
    post(address, body, &XLogin_Mirewood::onLoginAccountCompleted);
}

void XLogin_Mirewood::sendRegisterAccount(const std::string& address, const std::string& body) {
    post(address, body, &XLogin_Mirewood::onRegisterAccountCompleted);
}

// The account service answers with a code: 1 is success, and other codes are looked up as a
// refusal text. A reply without a code, a success without uin or token, and a code with no text
// are passed over silently.
void XLogin_Mirewood::onLoginAccountCompleted(const engine::HttpResponse* response) {
    if (response == nullptr) return g_game_error("loginAccount error", false);
    // An account service that cannot be reached, or fails, is told: the player would wait for nothing.
    if (!response->succeeded) {
        messageBox(kAccountServiceUnreachable);
        return;
    }
    const AccountReply reply = parseAccountReply(response->body);
    if (!reply.succ) return;
    if (*reply.succ == 1) {
        if (!reply.uin || !reply.token) return;
        auto* info = XLoginInfo::Instance();
        // The key request for the chosen server is built from XLoginInfo, so these values must be
        // in place before the server panel opens.
        info->_appId = kAppId;
        info->_appKey = DeploymentSettings::current().signingKey;
        info->_uin = *reply.uin;
        info->_token = *reply.token;
        openServerPanel(_rememberAccount, _rememberPassword);
        return;
    }
    if (const int refusal = login_rules::loginRefusal(*reply.succ); refusal != 0)
        g_game_error(textOf(TextId{refusal}), false);
}

// The order matters: the account, password and channel are stored and saved first, then
// loadLoginInfo runs, and only after it are the last area and server used to set the list and the
// button. What is saved is the text in the boxes at this moment, not what was sent.
void XLogin_Mirewood::openServerPanel(bool rememberAccount, bool rememberPassword) {
    auto* info = XLoginInfo::Instance();
    info->_account = _accountBox->getText();
    info->_password = _passwordBox->getText();
    info->_channel = kChannel;
    info->saveAccounInfo(rememberAccount, rememberPassword);
    _accountPanel->setVisible(false);
    info->loadLoginInfo();
    _serverList->switchToArea(info->_lastArea);
    refreshSelectServer();
}

void XLogin_Mirewood::onButtonRegister() {
    _accountBox->setText("");
    // The empty boxes tell the limits that the log-in will hold the new account to.
    _accountBox->setPlaceHolder(textOf(kAccountHint));
    _passwordBox->setText("");
    _confirmBox->setText("");
    showRegistration(true);
    // showRegistration leaves this button alone; without it the player could not return to the
    // log-in.
    _back->setVisible(true);
}

// Reached through onButtonBack, both from the server panel and from the registration, so it resets
// everything either may have changed. Masking comes first, since a quick account may have left the
// passwords readable.
void XLogin_Mirewood::back() {
    maskPasswords();
    _accountPanel->setVisible(true);
    // Only what the player chose to keep comes back into the boxes.
    const auto* info = XLoginInfo::Instance();
    // An account that is not remembered leaves an empty box, even though XLoginInfo still holds
    // it.
    _accountBox->setText(_rememberAccount ? info->_account : std::string{});
    _passwordBox->setText(_rememberPassword ? info->_password : std::string{});
    _confirmBox->setText("");
    showRegistration(false);
}

// Checks the three boxes and, only if they pass, stores the account and password in XLoginInfo for
// the steps that follow. When the two passwords differ both are emptied for retyping and the
// account stays; after other refusals the boxes keep their text.
bool XLogin_Mirewood::takeRegistration() {
    const std::string account = _accountBox->getText();
    const std::string password = _passwordBox->getText();
    const int refusal = login_rules::checkRegistration(account, password, _confirmBox->getText());
    if (refusal == login_rules::kPasswordsDiffer) {
        _passwordBox->setText("");
        _confirmBox->setText("");
    }
    if (refusal != 0) {
        messageBox(TextId{refusal});
        return false;
    }
    auto* info = XLoginInfo::Instance();
    info->_account = account;
    info->_password = password;
    return true;
}

void XLogin_Mirewood::onButtonClickRegisterAndEnter() {
    if (!takeRegistration()) return;
    const auto* info = XLoginInfo::Instance();
    // Copies, so that the request does not depend on the shared object staying unchanged.
    const std::string account = info->_account;
    const std::string password = info->_password;
    registerAccount(account, password);
}

// Signs and stamps the form in the same way as the log-in, but sends it to the registration
// address.
void XLogin_Mirewood::registerAccount(const std::string& account, const std::string& password) {
    const std::int64_t time = CurrentTimeMillis() / 1000;
    const std::string body = accountForm(DeploymentSettings::current().signingKey, account, password, time);
    sendRegisterAccount(data::XGameConfigXml::Instance()->mirewood.register_url + "/register.jsp", body);
}

// Hides both registration buttons so that the account cannot be registered twice, and unmasks the
// passwords so that the screenshot can show them. Whoever calls this must see that maskPasswords
// runs afterwards, also when something fails.
void XLogin_Mirewood::showQuickAccount(const std::string& account, const std::string& password) {
    _fastEnter->setVisible(false);
    _registerAndEnter->setVisible(false);
    _passwordBox->setSecureMode(false);
    _confirmBox->setSecureMode(false);
    _accountBox->setText(account);
    _passwordBox->setText(password);
    _confirmBox->setText(password);
    auto* info = XLoginInfo::Instance();
    info->_account = account;
    info->_password = password;
}

void XLogin_Mirewood::onButtonFastEnter() {
    const auto [account, password] = quickRegistration();
    showQuickAccount(account, password);
    // Set before the request goes out, because the completion method reads it to choose between
    // the screenshot and the direct log-in.
    _quickRegistration = true;
    registerAccount(account, password);
}

// The failing paths mask the passwords before they report anything, since a quick registration has
// left them readable.
void XLogin_Mirewood::onRegisterAccountCompleted(const engine::HttpResponse* response) {
    if (response == nullptr) {
        maskPasswords();
        return g_game_error("registerAccount error", false);
    }
    if (!response->succeeded) {
        maskPasswords();
        messageBox(kAccountServiceUnreachable);
        return;
    }
    const AccountReply reply = parseAccountReply(response->body);
    if (!reply.succ) return maskPasswords();
    if (*reply.succ == 1) {
        auto* info = XLoginInfo::Instance();
        // The boxes could have been edited while the request was out. They are set back to the
        // registered account, because onButtonEnter reads the boxes and not XLoginInfo.
        _accountBox->setText(info->_account);
        _passwordBox->setText(info->_password);
        if (reply.uin) info->_uin = *reply.uin;
        if (reply.token) info->_token = *reply.token;
        // An ordinary registration logs in at once; the player chose that password and needs no
        // picture of it.
        if (!_quickRegistration) return onButtonEnter();
        _screenshot = __xxfile.writable + XLoginInfo::screenshotFileName(info->_account);
        // Holds the screen until the capture has answered, even if the scene is left meanwhile.
        engine::Ptr<XLogin_Mirewood> self(this);
        engine::Director::getInstance()->captureScreen(
            [self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); }, _screenshot);
        return;
    }
    maskPasswords();
    if (const int refusal = login_rules::registrationRefusal(*reply.succ); refusal != 0) {
        g_game_error(textOf(TextId{refusal}), false);
    }
}

// The picture is taken by now, so the passwords are masked whether or not it succeeded. It is
// exported even if the player has left the scene, but the message, whose OK logs in, appears only
// while this screen is running.
void XLogin_Mirewood::afterCaptured(bool succeeded, const std::string& path) {
    maskPasswords();
    if (!succeeded) return;
    exportScreenshot(path);
    if (!isRunning()) return;
    messageBox(kAccountSaved, [this] { onButtonEnter(); });
}

// Uses the error-code forms throughout, so a failing folder or copy does not throw into the
// capture callback. A picture of the same name in the external folder is replaced.
void XLogin_Mirewood::exportScreenshot(const std::string& path) {
    // The picture goes to the external folder for the player; the writable folder keeps no copy of it.
    std::error_code error;
    const std::filesystem::path source(path);
    std::filesystem::create_directories(__xxfile.external, error);
    std::filesystem::copy_file(source, std::filesystem::path(__xxfile.external) / source.filename(),
                               std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(source, error);
    // Tells the destructor that there is nothing left to delete.
    _screenshot.clear();
}

// Reverses the unmasking of showQuickAccount; calling it on boxes already masked changes nothing.
void XLogin_Mirewood::maskPasswords() {
    _passwordBox->setSecureMode(true);
    _confirmBox->setSecureMode(true);
}

// Empties the box alone: the remember flag and the password in XLoginInfo stay, so back can fill
// it in again.
void XLogin_Mirewood::clearPassword() {
    _passwordBox->setText("");
}
