#include "monkey/road.h"

#include <string_view>

#include "app/core/login_info.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/login/login_mirewood.h"

namespace mirewood_test {

namespace {

constexpr const char* kRoad[] = {
    "data/commonui/askok1.png", "data/mainui/skipall1.png",
    "data/loginui/create1.png", "start1.png",
    "fastenter1.png",           "regenter1.png",
};
constexpr std::string_view kLogin = "start1.png";
constexpr std::string_view kSkipStory = "data/mainui/skipall1.png";
/// How long a player waits for a tap's answer (a web reply, a connection) before trying something else.
constexpr int kPatienceFrames = 240;

}  // namespace

bool inPlay() {
    return XGame::Instance()->currentScene() == XGameScene_Game;
}

const char* RoadIntoPlay::step() {
    // Each entry into the login scene reads the sample configuration afresh, which names the sample's ports.
    if (XGame::Instance()->currentScene() == XGameScene_Login) _journey.pointServicesAtServer();
    Driver& driver = _journey.driver();
    for (const char* button : kRoad) {
        auto* node = driver.findPicture(button);
        if (!node) continue;
        auto* login = dynamic_cast<XLogin_Mirewood*>(XLogin::instance);
        if (button == kLogin && login && !_account.empty()) {
            login->accountBox()->setText(_account);
            login->passwordBox()->setText(_password);
        }
        if (button == kSkipStory && _prepare && XGame::Instance()->_roleId != 0) {
            _journey.server().world().updateRole(XGame::Instance()->_roleId, _prepare);
            _prepare = nullptr;
        }
        const int scene = XGame::Instance()->currentScene();
        driver.tap(*node);
        // The answer to the tap comes from another thread (the web service, the game link): wait for it, as a
        // player would, until the button goes or the scene changes.
        for (int i = 0; i < kPatienceFrames && driver.findPicture(button) && XGame::Instance()->currentScene() == scene;
             ++i) {
            driver.step();
        }
        return button;
    }
    return nullptr;
}

bool RoadIntoPlay::walk(int maxSteps) {
    Driver& driver = _journey.driver();
    if (_account.empty()) {
        if (auto* node = driver.findPicture("register1.png")) driver.tap(*node);
    }
    for (int i = 0; i < maxSteps && !inPlay(); ++i) {
        if (!step()) driver.step();
    }
    if (!inPlay()) return false;
    if (_account.empty()) {
        _account = XLoginInfo::Instance()->_account;
        _password = XLoginInfo::Instance()->_password;
    }
    return true;
}

}  // namespace mirewood_test
