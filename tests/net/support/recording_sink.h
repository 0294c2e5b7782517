#pragma once

#include <utility>
#include <vector>

#include "net/download.h"
#include "support/common/loopback.h"

// What a download reports on its thread, kept for the test to wait on (the download and web server tests).

namespace testing_net {

class RecordingSink : public iDownloadEvent, public mirewood_test::Recorder {
public:
    std::vector<std::pair<int, int>> progress;
    std::vector<int> codes;
    int complete = 0;
    int failed = 0;

    void onConnected() override {}
    void onConnectFailed() override {
        note([&] { ++failed; });
    }
    void onDisConnected() override {}
    void onRecvHttpCode(int code) override {
        note([&] { codes.push_back(code); });
    }
    void onDownloadEvent(int done, int total) override {
        note([&] { progress.emplace_back(done, total); });
    }
    void onDownloadComplete() override {
        note([&] { ++complete; });
    }
};

}  // namespace testing_net
