#pragma once

#include <memory>

#include "data/table_context.h"
#include "net/link_host.h"

// What the game link and the static tables need from the shell, filled in at launch: texts, the fatal-error box,
// the way back to the login scene, the resume flag, the server clock and the network timings of the game
// configuration; for the tables, the server clock and the device kind.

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

class AppTableContext : public data::TableContext {
public:
    long long serverTime() const override;
};
