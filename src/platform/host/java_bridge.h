#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The way to the app's Java side: a static method called by class, name and JNI signature, as on a phone. The
// game's free functions over it supply their own fallbacks for a method that is missing. Three callbacks go the
// other way: a video ended, the player chose to skip the login video, a photo was picked. Main thread only.

namespace host {

/// An argument or a result: nothing (void), boolean (Z), int (I), string (Ljava/lang/String;) or bytes ([B).
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, std::vector<std::uint8_t>>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// Calls the static method of a class (by its simple name). Nothing when there is no such method with that
    /// signature, or when the arguments do not fit it; a void method gives std::monostate.
    virtual std::optional<JavaValue> callStatic(std::string_view className, std::string_view method,
                                                std::string_view signature, std::span<const JavaValue> args) = 0;
};

/// What the Java side calls in the native code; filled in by the app at launch.
struct NativeCallbacks {
    /// A video ended; the handle of the Lua function given when it started.
    std::function<void(int handler)> videoFinished;
    /// The player chose whether the login video plays at the next launch.
    std::function<void(int value)> skipVideo;
    /// A photo was picked; the path of the picture.
    std::function<void(const std::string& path)> photoPicked;
};

/// The bridge in use; one that knows no method until the app sets its own.
JavaBridge& javaBridge();
void setJavaBridge(std::unique_ptr<JavaBridge> bridge);

/// The argument and result kinds of a JNI method signature, as far as the bridge carries them.
struct JniSignature {
    enum class Kind { Void, Boolean, Int, String, Bytes };
    std::vector<Kind> arguments;
    Kind result = Kind::Void;

    /// Nothing for a malformed signature or one with a kind the bridge does not carry.
    static std::optional<JniSignature> parse(std::string_view signature);
    /// True when the values are exactly of the argument kinds.
    bool fits(std::span<const JavaValue> args) const;
};

}  // namespace host
