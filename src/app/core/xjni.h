#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The game's calls to the app's Java side, one function a static Java method, each with the answer it gives when the
// method is missing (as on a desktop without that part). The Java side's own calls back (a video ended, a photo was
// picked) arrive through the host's native callbacks.

class XJni {
public:
    /// Plays a video packed with the app; `handler` is the script function called once when it ends. Without a
    /// video view the video is over at once.
    static void playVideoInAssets(const std::string& name, int handler, bool loop, bool skippable, int volume);
    static void playVideo(const std::string& name, int a);
    /// The end of the video started with `handler`, as the Java side reports it.
    static void videoFinished(int handler);
    /// Who runs a script function when a video ends; the script module sets it.
    static void setVideoFinishedHandler(std::function<void(int handler)> run);

    static void showDownloadDialog(const std::string& url);
    /// 1: the camera, 2: the album.
    static void uploadPhoto(int source);

    /// -1 when the address book can't be read.
    static int getContactsCount();
    static std::string getContactsName(int index);
    static std::string getContactsNumber(int index);
    static void sendSMS(const std::string& number, const std::string& text);
    /// The same text to each number.
    static void sendSMS(const std::vector<std::string>& numbers, const std::string& text);

    /// Shares a description and a link with a picture; `unused` is not passed on.
    static void wxshare(const std::string& description, const std::string& unused, const std::string& picture);
    /// The store-rating hook; the Java side offers nothing for it, so it does nothing.
    static void rate() {}
    static void wxshare(const std::string& a, const std::string& b, const std::uint8_t* bytes, int count);

    /// True for a tablet, and when the Java side can't tell.
    static bool isPad();
    static std::string getWritablePath(bool flag = true);
    static std::string getCachePath(bool flag = true);
    static std::string getExternPath();

    /// Payments: `unused` is accepted and not passed on.
    static void alipay(const std::string& a, const std::string& b, int amount, const std::string& unused,
                       const std::string& e);
    static void wxpay(const std::string& a, const std::string& b, int amount, const std::string& unused,
                      const std::string& e);
};
