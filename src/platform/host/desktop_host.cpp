#include "platform/host/desktop_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "foundation/digest.h"
#include "platform/engine/http/http_client.h"
#include "platform/host/sample_photo.h"

namespace fs = std::filesystem;

namespace host {

namespace {

const std::vector<Contact>& sampleContacts() {
    static const std::vector<Contact> contacts = {
        {"Rowan Vale", "13800138001"},
        {"Ilsa Thorn", "13800138002"},
        {"Bram Ashford", "13900139003"},
        {"Mara Holt", "15500155004"},
    };
    return contacts;
}

// Tabs and line ends inside a field would break the one-line-per-entry form of the outbox.
std::string escapeField(std::string_view field) {
    std::string escaped;
    for (char c : field) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const std::string& text(const JavaValue& value) {
    return std::get<std::string>(value);
}
std::int32_t integer(const JavaValue& value) {
    return std::get<std::int32_t>(value);
}

}  // namespace

DesktopOptions DesktopOptions::fromArguments(int argc, const char* const* argv) {
    DesktopOptions options;
    constexpr std::string_view kFlag = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kFlag && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (argument.starts_with(kFlag) && argument.size() > kFlag.size() && argument[kFlag.size()] == '=') {
            options.dataDir = argument.substr(kFlag.size() + 1);
        }
    }
    return options;
}

fs::path DesktopHost::resolveDataDir(const fs::path& given) {
    if (!given.empty()) return given;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME names no fixed place, so it is passed over as if unset.
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "mirewood";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : ".") / ".local/share/mirewood";
}

DesktopHost::DesktopHost(DesktopOptions options)
    : _dataDir(resolveDataDir(options.dataDir)), _isPad(options.isPad), _keyStore((_dataDir / "keystore").string()) {
    std::error_code error;
    fs::create_directories(_dataDir, error);
    addMethods();
}

void DesktopHost::add(std::string className, std::string name, std::string signature, Handler handler) {
    _methods.push_back({std::move(className), std::move(name), std::move(signature), std::move(handler)});
}

std::optional<JavaValue> DesktopHost::callStatic(std::string_view className, std::string_view method,
                                                 std::string_view signature, std::span<const JavaValue> args) {
    for (const auto& m : _methods) {
        if (m.className != className || m.name != method || m.signature != signature) continue;
        const auto parsed = JniSignature::parse(signature);
        if (!parsed || !parsed->fits(args)) return std::nullopt;
        return m.handler(args);
    }
    return std::nullopt;
}

void DesktopHost::pump() {
    // Callbacks queued while these run wait for the next frame.
    auto queued = std::exchange(_queued, {});
    for (auto& callback : queued) callback();
}

std::string DesktopHost::folder(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return path.string();  // without a trailing '/', as the phone gives it
}

std::string DesktopHost::photoPath() {
    const fs::path path = _dataDir / "samples" / "photo.jpg";
    std::error_code error;
    if (!fs::exists(path, error)) {
        fs::create_directories(path.parent_path(), error);
        const auto photo = samplePhoto();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    }
    return path.string();
}

const std::vector<Contact>& DesktopHost::contacts() {
    if (_contacts) return *_contacts;
    std::ifstream file(_dataDir / "contacts.txt");
    if (!file) return *(_contacts = sampleContacts());
    std::vector<Contact> read;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        read.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return *(_contacts = std::move(read));
}

void DesktopHost::post(const std::vector<std::string>& fields) {
    std::string line = timestamp();
    for (const auto& field : fields) line += '\t' + escapeField(field);
    line += '\n';
    // Phone numbers, messages and orders are the user's own: the outbox is readable by the user alone.
    const int fd = ::open(outboxPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

void DesktopHost::notifyPaid(const std::string& notifyUrl, const std::string& orderId, std::int64_t amount) {
    // The payment stand-in: the order is paid at once, and the partner tells the order's notice address so.
    if (notifyUrl.empty()) return;
    std::string encoded;
    for (const unsigned char c : orderId) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = notifyUrl;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    // The notice is signed over the values as they stand, with the secret of the game server and the partner.
    const std::string sign =
        hmacSha256Hex(_paymentNoticeKey, "orderid=" + orderId + "&amount=" + std::to_string(amount));
    request.body = "orderid=" + encoded + "&amount=" + std::to_string(amount) + "&sign=" + sign;
    engine::HttpClient::Instance()->send(std::move(request), [](const engine::HttpResponse&) {});
}

void DesktopHost::addMethods() {
    constexpr const char* kString = "Ljava/lang/String;";

    const auto videoEnds = [this](std::span<const JavaValue> args) -> JavaValue {
        const int handler = integer(args[1]);
        _queued.emplace_back([this, handler] {
            if (_callbacks.videoFinished) _callbacks.videoFinished(handler);
        });
        return std::monostate{};
    };
    add("XVideoView", "jniPlayVideoInAssets", std::string("(") + kString + "IZZI)V", videoEnds);
    add("XVideoView", "jniPlayVideo", std::string("(") + kString + "II)V", videoEnds);

    add("UpdateUtil", "jniShowDownloadDialog", std::string("(") + kString + ")V", [this](auto args) -> JavaValue {
        post({"download", text(args[0])});
        return std::monostate{};
    });

    add("PhotoUtil", "jniUploadPhoto", "(I)V", [this](auto) -> JavaValue {
        // Camera and album alike give the sample photo.
        _queued.emplace_back([this, path = photoPath()] {
            if (_callbacks.photoPicked) _callbacks.photoPicked(path);
        });
        return std::monostate{};
    });

    add("SMSUtil", "jniGetContactsCount", "()I",
        [this](auto) -> JavaValue { return static_cast<std::int32_t>(contacts().size()); });
    const auto contactAt = [this](std::int32_t index) -> const Contact* {
        const auto& all = contacts();
        return index >= 0 && static_cast<std::size_t>(index) < all.size() ? &all[static_cast<std::size_t>(index)]
                                                                          : nullptr;
    };
    add("SMSUtil", "jniGetContactsName", std::string("(I)") + kString, [contactAt](auto args) -> JavaValue {
        const Contact* contact = contactAt(integer(args[0]));
        return contact != nullptr ? contact->name : std::string();
    });
    add("SMSUtil", "jniGetContactsNumber", std::string("(I)") + kString, [contactAt](auto args) -> JavaValue {
        const Contact* contact = contactAt(integer(args[0]));
        return contact != nullptr ? contact->number : std::string();
    });
    add("SMSUtil", "jniSendSMS", std::string("(") + kString + kString + ")V", [this](auto args) -> JavaValue {
        post({"sms", text(args[0]), text(args[1])});
        return std::monostate{};
    });

    add("WXSDK", "jniWXShare", std::string("(") + kString + kString + ")V", [this](auto args) -> JavaValue {
        post({"share", text(args[0]), text(args[1])});
        return std::monostate{};
    });
    add("WXSDK", "jniWXShare", std::string("(") + kString + kString + "[B)V", [this](auto args) -> JavaValue {
        const auto& bytes = std::get<std::vector<std::uint8_t>>(args[2]);
        post({"share", text(args[0]), text(args[1]), std::to_string(bytes.size()) + " bytes"});
        return std::monostate{};
    });
    const auto pay = [this](const char* kind) {
        return [this, kind](std::span<const JavaValue> args) -> JavaValue {
            post({kind, text(args[0]), text(args[1]), std::to_string(integer(args[2])), text(args[3])});
            notifyPaid(text(args[3]), text(args[0]), integer(args[2]));
            return std::monostate{};
        };
    };
    add("AliSDK", "jniAliPay", std::string("(") + kString + kString + "I" + kString + ")V", pay("alipay"));
    add("WXSDK", "jniWXPay", std::string("(") + kString + kString + "I" + kString + ")V", pay("wxpay"));

    add("AppActivity", "jniIsPad", "()Z", [this](auto) -> JavaValue { return _isPad; });

    add("PathUtil", "jniGetWritablePath", std::string("(Z)") + kString,
        [this](auto) -> JavaValue { return folder(writableFolder()); });
    add("PathUtil", "jniGetCachePath", std::string("(Z)") + kString,
        [this](auto) -> JavaValue { return folder(cacheFolder()); });
    add("PathUtil", "jniGetExternPath", std::string("()") + kString,
        [this](auto) -> JavaValue { return folder(externalFolder()); });
}

}  // namespace host
