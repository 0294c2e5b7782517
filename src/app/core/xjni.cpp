#include "app/core/xjni.h"

#include <array>
#include <optional>
#include <span>

#include "platform/host/java_bridge.h"

namespace {

using host::JavaValue;

std::function<void(int)>& videoFinishedHandler() {
    static std::function<void(int)> run;
    return run;
}

std::optional<JavaValue> call(const char* javaClass, const char* method, const char* signature,
                              std::span<const JavaValue> args = {}) {
    return host::javaBridge().callStatic(javaClass, method, signature, args);
}

std::string textOr(const std::optional<JavaValue>& result, std::string fallback) {
    if (result && std::holds_alternative<std::string>(*result)) return std::get<std::string>(*result);
    return fallback;
}

}  // namespace

void XJni::playVideoInAssets(const std::string& name, int handler, bool loop, bool skippable, int volume) {
    const std::array<JavaValue, 5> args{name, std::int32_t{handler}, loop, skippable, std::int32_t{volume}};
    if (!call("XVideoView", "jniPlayVideoInAssets", "(Ljava/lang/String;IZZI)V", args)) videoFinished(handler);
}

void XJni::playVideo(const std::string& name, int a) {
    const std::array<JavaValue, 3> args{name, std::int32_t{a}, std::int32_t{100}};
    call("XVideoView", "jniPlayVideo", "(Ljava/lang/String;II)V", args);
}

void XJni::videoFinished(int handler) {
    if (handler > 0 && videoFinishedHandler()) videoFinishedHandler()(handler);
}

void XJni::setVideoFinishedHandler(std::function<void(int handler)> run) {
    videoFinishedHandler() = std::move(run);
}

void XJni::showDownloadDialog(const std::string& url) {
    const std::array<JavaValue, 1> args{url};
    call("UpdateUtil", "jniShowDownloadDialog", "(Ljava/lang/String;)V", args);
}

void XJni::uploadPhoto(int source) {
    const std::array<JavaValue, 1> args{std::int32_t{source}};
    call("PhotoUtil", "jniUploadPhoto", "(I)V", args);
}

int XJni::getContactsCount() {
    const auto result = call("SMSUtil", "jniGetContactsCount", "()I");
    return result && std::holds_alternative<std::int32_t>(*result) ? std::get<std::int32_t>(*result) : -1;
}

std::string XJni::getContactsName(int index) {
    const std::array<JavaValue, 1> args{std::int32_t{index}};
    return textOr(call("SMSUtil", "jniGetContactsName", "(I)Ljava/lang/String;", args), "");
}

std::string XJni::getContactsNumber(int index) {
    const std::array<JavaValue, 1> args{std::int32_t{index}};
    return textOr(call("SMSUtil", "jniGetContactsNumber", "(I)Ljava/lang/String;", args), "");
}

void XJni::sendSMS(const std::string& number, const std::string& text) {
    const std::array<JavaValue, 2> args{number, text};
    call("SMSUtil", "jniSendSMS", "(Ljava/lang/String;Ljava/lang/String;)V", args);
}

void XJni::sendSMS(const std::vector<std::string>& numbers, const std::string& text) {
    for (const auto& number : numbers) sendSMS(number, text);
}

void XJni::wxshare(const std::string& description, const std::string&, const std::string& picture) {
    const std::array<JavaValue, 2> args{description, picture};
    call("WXSDK", "jniWXShare", "(Ljava/lang/String;Ljava/lang/String;)V", args);
}

void XJni::wxshare(const std::string& a, const std::string& b, const std::uint8_t* bytes, int count) {
    std::vector<std::uint8_t> data;
    if (bytes != nullptr && count > 0) data.assign(bytes, bytes + count);
    const std::array<JavaValue, 3> args{a, b, std::move(data)};
    call("WXSDK", "jniWXShare", "(Ljava/lang/String;Ljava/lang/String;[B)V", args);
}

bool XJni::isPad() {
    const auto result = call("AppActivity", "jniIsPad", "()Z");
    return !result || !std::holds_alternative<bool>(*result) || std::get<bool>(*result);
}

std::string XJni::getWritablePath(bool flag) {
    const std::array<JavaValue, 1> args{flag};
    return textOr(call("PathUtil", "jniGetWritablePath", "(Z)Ljava/lang/String;", args), "");
}

std::string XJni::getCachePath(bool flag) {
    const std::array<JavaValue, 1> args{flag};
    return textOr(call("PathUtil", "jniGetCachePath", "(Z)Ljava/lang/String;", args), "");
}

std::string XJni::getExternPath() {
    return textOr(call("PathUtil", "jniGetExternPath", "()Ljava/lang/String;"), "");
}

void XJni::alipay(const std::string& a, const std::string& b, int amount, const std::string&, const std::string& e) {
    const std::array<JavaValue, 4> args{a, b, std::int32_t{amount}, e};
    call("AliSDK", "jniAliPay", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", args);
}

void XJni::wxpay(const std::string& a, const std::string& b, int amount, const std::string&, const std::string& e) {
    const std::array<JavaValue, 4> args{a, b, std::int32_t{amount}, e};
    call("WXSDK", "jniWXPay", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", args);
}
