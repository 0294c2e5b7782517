#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/core/resource_xml.h"

namespace host {
class KeyStore;
}

// The shell's login record: who logged in to the account service, with which channel credentials, on which server
// area and server, with which role; and its three files in the writable folder: the remembered account (and the
// password, when the player chose so), the last area and server of each account, and two flags that survive
// restarts. Integers are little-endian, texts fixed 24-byte fields padded with zero bytes.
//
// The password never lies in a file: its field holds the marker byte 0xFF and a random handle under which the
// host's key store keeps it. A field found in clear (files of earlier versions) is still read, and is written
// protected on the next save.

struct XRememberedServer {
    std::int32_t areaId = 0;
    std::int32_t serverId = 0;
    std::int32_t hasRole = 0;
    std::int32_t reserved = 0;
};

class XLoginInfo {
public:
    static XLoginInfo* Instance();

    static constexpr int kMaxRemembered = 10;
    static constexpr std::size_t kTextWidth = 24;
    static constexpr unsigned char kProtectedMarker = 0xFF;

    /// The key store that keeps the remembered password; without one no password is remembered.
    void setKeyStore(host::KeyStore* store) { _keyStore = store; }

    /// Reads "gameinfo.dat" once at launch, so that its flags survive the next save.
    void start();

    void saveAccounInfo(bool rememberAccount, bool rememberPassword);
    void loadAccountInfo(bool& rememberAccount, bool& rememberPassword);
    void saveLoginInfo();
    void loadLoginInfo();
    void saveGameInfo();
    void loadGameInfo();

    /// The file name of an account's login record; an account that is not a safe plain name is replaced by its
    /// digest, so that no account name steers where a file goes.
    static std::string loginFileName(const std::string& account);
    /// The file name of the screenshot kept for a new account ("<account>.png"), made safe the same way.
    static std::string screenshotFileName(const std::string& account);

    /// Takes the chosen server's values.
    void chooseServer(const XServer& server);

    std::int32_t _lastArea = 0;
    std::int32_t _lastServer = 0;
    std::int32_t _rememberedCount = 0;
    std::array<XRememberedServer, kMaxRemembered> _remembered{};
    std::string _reservedText;
    std::int32_t _reservedNumber = 0;
    std::uint8_t _rate = 0;
    std::uint8_t _updateNotice = 0;
    std::string _account;
    std::string _password;
    std::string _uin;
    std::string _channel;
    std::string _appId;
    std::string _appKey;
    std::string _sessionId;
    std::string _token;
    std::string _lineAccount;
    /// The line key that opened the game link: the proof of the link that the web forms of the game carry.
    std::string _lineKey;
    std::int32_t _roleId = 0;
    XServer _server;

private:
    std::string protectPassword(const std::string& previousField, bool remember);
    std::string revealPassword(const std::string& field) const;

    host::KeyStore* _keyStore = nullptr;
    bool _gameInfoLoaded = false;
};
