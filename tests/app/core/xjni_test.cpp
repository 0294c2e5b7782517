#include "app/core/xjni.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/java_bridge.h"

namespace {

// A Java side that knows only the methods it is given, and records every call.
class ScriptedBridge : public host::JavaBridge {
public:
    std::optional<host::JavaValue> callStatic(std::string_view className, std::string_view method,
                                              std::string_view signature,
                                              std::span<const host::JavaValue> args) override {
        calls.push_back(std::string(className) + "." + std::string(method) + std::string(signature) + " " +
                        std::to_string(args.size()));
        if (method == "jniGetContactsCount") return host::JavaValue{std::int32_t{2}};
        if (method == "jniGetContactsName") return host::JavaValue{std::string("Lin")};
        if (method == "jniSendSMS" || method == "jniAliPay") return host::JavaValue{};
        return std::nullopt;
    }
    std::vector<std::string> calls;
};

class XJniTest : public testing::Test {
protected:
    void TearDown() override {
        host::setJavaBridge(nullptr);
        XJni::setVideoFinishedHandler(nullptr);
    }
};

TEST_F(XJniTest, MissingMethodsGiveTheirFallbacks) {
    host::setJavaBridge(std::make_unique<ScriptedBridge>());
    EXPECT_TRUE(XJni::isPad());
    EXPECT_EQ(XJni::getContactsNumber(0), "");
    EXPECT_EQ(XJni::getWritablePath(), "");
    std::vector<int> finished;
    XJni::setVideoFinishedHandler([&](int handler) { finished.push_back(handler); });
    XJni::playVideoInAssets("logo.mp4", 7, false, true, 100);
    XJni::playVideoInAssets("logo.mp4", 0, false, true, 100);  // no script function: nothing to call
    EXPECT_EQ(finished, std::vector<int>{7}) << "without a video view the video ends at once";
}

TEST_F(XJniTest, CallsGoOutWithTheirSignaturesAndArguments) {
    auto bridge = std::make_unique<ScriptedBridge>();
    auto* calls = &bridge->calls;
    host::setJavaBridge(std::move(bridge));
    EXPECT_EQ(XJni::getContactsCount(), 2);
    EXPECT_EQ(XJni::getContactsName(1), "Lin");
    XJni::sendSMS(std::vector<std::string>{"1", "2"}, "come and play");
    XJni::alipay("a", "b", 6, "not passed", "e");
    XJni::wxshare("description", "not passed", "/tmp/share.png");
    EXPECT_EQ(*calls, (std::vector<std::string>{
                          "SMSUtil.jniGetContactsCount()I 0",
                          "SMSUtil.jniGetContactsName(I)Ljava/lang/String; 1",
                          "SMSUtil.jniSendSMS(Ljava/lang/String;Ljava/lang/String;)V 2",
                          "SMSUtil.jniSendSMS(Ljava/lang/String;Ljava/lang/String;)V 2",
                          "AliSDK.jniAliPay(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V 4",
                          "WXSDK.jniWXShare(Ljava/lang/String;Ljava/lang/String;)V 2",
                      }));
}

}  // namespace
