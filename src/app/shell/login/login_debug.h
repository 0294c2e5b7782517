#pragma once

#include "app/shell/login/login_mirewood.h"

// The login scene for test game servers, offered only when the deployment settings ask for it: the same account
// and server panels, but no account or game-key service. Any account logs in with place-holder ids, and enter
// connects straight to the chosen server with the test line key of the settings.

class XLogin_debug : public XLogin_Mirewood {
public:
    static engine::Scene* scene();

    void enter() override;
    void onButtonEnter() override;
    void onButtonFastEnter() override;
    void onButtonClickRegisterAndEnter() override;
    void afterCaptured(bool succeeded, const std::string& path) override;
};

/// Sets a label's text.
void setLabelString(XTextNode* label, const std::string& text);
