#include "app/settings/deployment_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool isTrue(const std::string& value) {
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

DeploymentSettings& currentSettings() {
    static DeploymentSettings settings;
    return settings;
}

}  // namespace

std::string randomKeyText(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(source)];
    return text;
}

DeploymentSettings DeploymentSettings::parse(const std::string& text) {
    DeploymentSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string stripped = trim(line);
        if (stripped.empty() || stripped[0] == '#') continue;
        const auto equals = stripped.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = trim(stripped.substr(0, equals));
        const std::string value = trim(stripped.substr(equals + 1));
        if (name == "signing_key") {
            settings.signingKey = value;
        } else if (name == "test_line_key") {
            settings.testLineKey = value;
        } else if (name == "feedback_password") {
            settings.feedbackPassword = value;
        } else if (name == "payment_notice_key") {
            settings.paymentNoticeKey = value;
        } else if (name == "test_login") {
            settings.testLogin = isTrue(value);
        } else if (name == "require_pack_digest") {
            settings.requirePackDigest = isTrue(value);
        }
    }
    return settings;
}

std::optional<DeploymentSettings> DeploymentSettings::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return parse(text.str());
}

bool DeploymentSettings::save(const std::string& path) const {
    std::ostringstream text;
    text << "# Settings of this installation. Keep this file private: it holds the keys shared with the services.\n"
         << "signing_key = " << signingKey << "\n"
         << (testLogin ? "test_line_key = " + testLineKey + "\n" : std::string{})
         << "feedback_password = " << feedbackPassword << "\n"
         << (paymentNoticeKey.empty() ? std::string{} : "payment_notice_key = " + paymentNoticeKey + "\n")
         << "# 1 shows the test login screen in place of the account login.\n"
         << "test_login = " << (testLogin ? 1 : 0) << "\n"
         << "# 1 refuses resource packs that the resource description lists without a digest.\n"
         << "require_pack_digest = " << (requirePackDigest ? 1 : 0) << "\n";
    const std::string data = text.str();

    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

std::optional<DeploymentSettings> DeploymentSettings::loadOrCreate(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        DeploymentSettings fresh;
        fresh.signingKey = randomKeyText(kSigningKeyLength);
        fresh.feedbackPassword = kDefaultFeedbackPassword;
        fresh.paymentNoticeKey = randomKeyText(kPaymentNoticeKeyLength);
        fresh.requirePackDigest = true;
        if (!fresh.save(path)) return std::nullopt;
    }
    auto settings = load(path);
    // An installation made before the notices were signed gets its notice key now.
    if (settings && settings->paymentNoticeKey.empty()) {
        settings->paymentNoticeKey = randomKeyText(kPaymentNoticeKeyLength);
        if (!settings->save(path)) return std::nullopt;
    }
    // The test line key opens any registered account: it is in the file only while the test login is on, and is
    // made when the test login is turned on.
    if (settings && settings->testLogin == settings->testLineKey.empty()) {
        settings->testLineKey = settings->testLogin ? randomKeyText(kTestLineKeyLength) : std::string{};
        if (!settings->save(path)) return std::nullopt;
    }
    return settings;
}

const DeploymentSettings& DeploymentSettings::current() {
    return currentSettings();
}

void DeploymentSettings::setCurrent(DeploymentSettings settings) {
    currentSettings() = std::move(settings);
}
