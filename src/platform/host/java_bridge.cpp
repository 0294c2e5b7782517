#include "platform/host/java_bridge.h"

namespace host {

namespace {

class NoJavaSide : public JavaBridge {
public:
    std::optional<JavaValue> callStatic(std::string_view, std::string_view, std::string_view,
                                        std::span<const JavaValue>) override {
        return std::nullopt;
    }
};

std::unique_ptr<JavaBridge>& current() {
    static std::unique_ptr<JavaBridge> bridge = std::make_unique<NoJavaSide>();
    return bridge;
}

// Reads one kind off the front of `text`.
std::optional<JniSignature::Kind> takeKind(std::string_view& text) {
    using Kind = JniSignature::Kind;
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (text.starts_with(kString)) {
        text.remove_prefix(kString.size());
        return Kind::String;
    }
    if (text.starts_with("[B")) {
        text.remove_prefix(2);
        return Kind::Bytes;
    }
    if (text.empty()) return std::nullopt;
    const char letter = text.front();
    text.remove_prefix(1);
    switch (letter) {
        case 'Z':
            return Kind::Boolean;
        case 'I':
            return Kind::Int;
        case 'V':
            return Kind::Void;
        default:
            return std::nullopt;
    }
}

}  // namespace

JavaBridge& javaBridge() {
    return *current();
}

void setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    current() = bridge ? std::move(bridge) : std::make_unique<NoJavaSide>();
}

std::optional<JniSignature> JniSignature::parse(std::string_view signature) {
    if (!signature.starts_with('(')) return std::nullopt;
    signature.remove_prefix(1);
    JniSignature parsed;
    while (!signature.starts_with(')')) {
        const auto kind = takeKind(signature);
        if (!kind || *kind == Kind::Void) return std::nullopt;
        parsed.arguments.push_back(*kind);
    }
    signature.remove_prefix(1);
    const auto result = takeKind(signature);
    if (!result || !signature.empty()) return std::nullopt;
    parsed.result = *result;
    return parsed;
}

bool JniSignature::fits(std::span<const JavaValue> args) const {
    if (args.size() != arguments.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The variant's alternatives are in the order of the kinds.
        if (args[i].index() != static_cast<std::size_t>(arguments[i])) return false;
    }
    return true;
}

}  // namespace host
