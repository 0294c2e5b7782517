#pragma once

#include <string>

#include "app/shell/login/login_layer.h"
#include "ui/edit_box.h"

namespace engine {
class Scene;
}

// The login scene as players see it: the login layer with the account panel (account and password boxes with
// check boxes that remember them, log-in and register buttons, a registration mode with a confirmation box and a
// quick registration that invents an account, registers it and keeps a screenshot of it for the player). Log-in
// and registration are signed form posts to the account service; a log-in opens the server panel.

class XLogin_Mirewood : public XLogin {
public:
    static engine::Scene* scene();
    ~XLogin_Mirewood() override;

    bool init() override;
    void back() override;

    virtual void onButtonEnter();
    void onButtonRegister();
    virtual void onButtonFastEnter();
    virtual void onButtonClickRegisterAndEnter();
    void onCheckBoxAutoUsername();
    void onCheckBoxAutoPassword();

    void loginAccount(const std::string& address, const std::string& body);
    void sendRegisterAccount(const std::string& address, const std::string& body);
    void registerAccount(const std::string& account, const std::string& password);
    void onLoginAccountCompleted(const engine::HttpResponse* response);
    void onRegisterAccountCompleted(const engine::HttpResponse* response);
    virtual void afterCaptured(bool succeeded, const std::string& path);
    void clearPassword();

    virtual bool onTextFieldInputText() {
        clearPassword();
        return false;
    }
    virtual bool onTextFieldInputBackward() {
        clearPassword();
        return true;
    }

    XEditBox* accountBox() const { return _accountBox; }
    XEditBox* passwordBox() const { return _passwordBox; }
    XEditBox* confirmBox() const { return _confirmBox; }
    XLayer* accountPanel() const { return _accountPanel; }

protected:
    /// The account panel's fields taken into the login record, the account file written, the server list opened
    /// at the last area.
    void openServerPanel(bool rememberAccount, bool rememberPassword);
    /// Copies the new account's screenshot into the external folder and deletes it from the writable one.
    void exportScreenshot(const std::string& path);
    /// The password boxes show bullets again.
    void maskPasswords();
    /// Login mode or registration mode.
    void showRegistration(bool on);
    /// The registration form checked: a refusal is told in a message box (and two passwords that differ are
    /// cleared); an accepted account and password go into the login record. True when accepted.
    bool takeRegistration();
    /// A made-up account and its password in the form and the login record, the passwords shown, for a quick start.
    void showQuickAccount(const std::string& account, const std::string& password);
    /// Posts a form with this screen as the owner of the reply.
    void post(const std::string& address, const std::string& body,
              void (XLogin_Mirewood::*done)(const engine::HttpResponse*));

    XButton* _start = nullptr;
    XButton* _register = nullptr;
    XButton* _fastEnter = nullptr;
    XButton* _registerAndEnter = nullptr;
    engine::Sprite* _accountCaption = nullptr;
    XEditBox* _accountBox = nullptr;
    engine::Sprite* _passwordCaption = nullptr;
    XEditBox* _passwordBox = nullptr;
    engine::Sprite* _confirmCaption = nullptr;
    XEditBox* _confirmBox = nullptr;
    bool _quickRegistration = false;
    bool _rememberAccount = true;
    bool _rememberPassword = true;
    XCheckBox* _rememberAccountBox = nullptr;
    XCheckBox* _rememberPasswordBox = nullptr;
    XTextNode* _rememberAccountLabel = nullptr;
    XTextNode* _rememberPasswordLabel = nullptr;
    XLayer* _accountPanel = nullptr;
    std::string _screenshot;
};
