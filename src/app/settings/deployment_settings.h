#pragma once

#include <optional>
#include <string>

// The settings of one installation that no resource pack may change: the signing key shared with the account
// service, the line key that test game servers accept, the feedback form's password, whether the test login screen
// is offered and whether packs must carry a digest. They live in one file outside the search paths, readable by its
// owner only, and are never written to a log.
//
// The file is text: one "name = value" a line, "#" starts a comment line. Unknown names are kept as they are.

struct DeploymentSettings {
    /// 16 ASCII characters; signs the account requests and is the "app_key" of the game-key request.
    std::string signingKey;
    /// 21 ASCII characters; the key that test game servers take in place of one from the game-key service. Only
    /// where the test login is on: elsewhere the file holds none.
    std::string testLineKey;
    std::string feedbackPassword;
    /// 32 ASCII characters; signs the payment partner's notices to the game server. Only the game server and the
    /// payment partner (here the desktop's payment stand-in) hold it; the game itself never reads it.
    std::string paymentNoticeKey;
    /// The login scene is the test login screen.
    bool testLogin = false;
    /// A pack whose entry in the resource description has no digest is refused; on unless the file turns it off.
    bool requirePackDigest = true;

    static constexpr std::size_t kSigningKeyLength = 16;
    static constexpr std::size_t kTestLineKeyLength = 21;
    static constexpr std::size_t kPaymentNoticeKeyLength = 32;
    /// The password the feedback service was set up with; a new installation starts with it.
    static constexpr const char* kDefaultFeedbackPassword = "9b2d6a4f1c7e3b8a0d5f2e6c4a9b1d7e";

    /// Nothing when the file is missing or can't be read.
    static std::optional<DeploymentSettings> load(const std::string& path);
    /// Reads the text of a settings file.
    static DeploymentSettings parse(const std::string& text);

    /// Writes the file whole (mode 0600, through a temporary file renamed into place); false when it could not.
    bool save(const std::string& path) const;

    /// Makes a file with fresh random keys when none exists at the path, and reads it. The sample installation
    /// refuses packs without a digest. A file without a payment notice key gets one. A test line key is made when the
    /// test login is on and dropped when it is off. Nothing when the file can't be made or read.
    static std::optional<DeploymentSettings> loadOrCreate(const std::string& path);

    /// The settings in use by the game; set once at launch.
    static const DeploymentSettings& current();
    static void setCurrent(DeploymentSettings settings);
};

/// `length` characters of [A-Za-z0-9] drawn from the system's random source.
std::string randomKeyText(std::size_t length);
