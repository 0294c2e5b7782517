#pragma once

#include "app/core/res_update.h"

// What the pack updater asks of the player while the resource check screen runs: the app-update download dialog of
// the Java side, the question before downloading on mobile data, and a toast for each failure before it tries again.

class ScreenUpdateHost : public ResUpdateHost {
public:
    void showDownloadDialog(const std::string& url) override;
    void askMobileData(std::function<void()> proceed, std::function<void()> quit) override;
    void updateFailed(UpdateFailure failure) override;
};

/// The text id that tells the player of a failure; 0 for none.
int updateFailureText(UpdateFailure failure);
