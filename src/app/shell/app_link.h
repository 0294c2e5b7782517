#pragma once

#include <memory>

#include "net/link_host.h"

// What the game link needs from the shell, filled in at launch: texts, the fatal-error box,
// the way back to the login scene, the resume flag, the server clock and the network timings of the game
// configuration.

class AppLinkHost : public net::LinkHost {
public:
    std::string text(int id) override;
    void gameError(const std::string& text, bool closeFirst) override;
    void logoutToLogin() override;
    bool resumeFlag() override;
    void clearResumeFlag() override;
    std::int64_t serverTime() override;
    void setServerTime(std::int64_t t) override;
    std::int64_t lastServerTime() override;
    int heartbeatInterval() override;
    int disconnectLimit() override;
};
