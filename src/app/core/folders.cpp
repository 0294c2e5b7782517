#include "app/core/folders.h"

#include <array>

#include "platform/host/java_bridge.h"

XXFile __xxfile;

namespace {

std::string askFolder(const char* method, const char* signature, bool withFlag) {
    std::array<host::JavaValue, 1> flag{true};
    const auto result = host::javaBridge().callStatic(
        "PathUtil", method, signature,
        withFlag ? std::span<const host::JavaValue>(flag) : std::span<const host::JavaValue>());
    if (result && std::holds_alternative<std::string>(*result)) return std::get<std::string>(*result);
    return {};
}

}  // namespace

void XXFile::init() {
    set(askFolder("jniGetWritablePath", "(Z)Ljava/lang/String;", true),
        askFolder("jniGetCachePath", "(Z)Ljava/lang/String;", true),
        askFolder("jniGetExternPath", "()Ljava/lang/String;", false));
}

void XXFile::set(const std::string& writableFolder, const std::string& cacheFolder, const std::string& externalFolder) {
    writable = writableFolder + "/";
    cache = cacheFolder + "/";
    external = externalFolder + "/";
}
