/*
 * Connects the pack updater to the screen: it maps failures to text ids and passes questions and
 * notices on to the Java side, message boxes and toasts.
 */
#include "app/shell/update/update_host.h"

#include <array>

#include "app/core/xjni.h"
#include "ui/toast.h"

namespace {
constexpr TextId kMobileData{10000018};
}  // namespace

// 0 means there is nothing to show, and callers test for it before using the id.
int updateFailureText(UpdateFailure failure) {
    switch (failure) {
        case UpdateFailure::None:
            return 0;
        case UpdateFailure::NoAddress:
            return 10000120;
        case UpdateFailure::VersionCheck:
            return 10000121;
        case UpdateFailure::Store:
            return 10000122;
        case UpdateFailure::BadPack:
            return 10000123;
        case UpdateFailure::UnverifiedPack:
            return 10000124;
        case UpdateFailure::Download:
            return 10000125;
        case UpdateFailure::Unpack:
            return 10000126;
        case UpdateFailure::Unsigned:
            return 10000127;
        case UpdateFailure::PackMismatch:
            return 10000128;
    }
    // Reached only by a value outside the listed enumerators.
    return 0;
}

void ScreenUpdateHost::showDownloadDialog(const std::string& url) {
    XJni::showDownloadDialog(url);
}

void ScreenUpdateHost::askMobileData(std::function<void()> proceed, std::function<void()> quit) {
    messageBox(kMobileData, std::move(proceed), std::move(quit));
}

void ScreenUpdateHost::updateFailed(UpdateFailure failure) {
    // XResChecker shows the same text on its status line while the updater pauses.
    if (const int text = updateFailureText(failure); text != 0) toast(TextId{text});
}
