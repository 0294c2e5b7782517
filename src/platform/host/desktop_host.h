#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/java_bridge.h"
#include "platform/host/key_store.h"

// The Java side as a desktop offers it. The app's folders lie under one data folder (the --data-dir argument, else
// $XDG_DATA_HOME/mirewood, else ~/.local/share/mirewood). A video ends as soon as it starts; the camera and the
// album give a sample photo; the address book is the data folder's "contacts.txt" (a name, a tab and a number on
// each line) or a sample one; what a phone would send or pay (SMS, sharing, payment, the app-update download) is
// appended to the outbox file, one line each. Callbacks to the native side are queued and delivered by pump(),
// which the app calls once a frame on the main thread.

namespace host {

struct DesktopOptions {
    /// The data folder; when empty it is found from the environment.
    std::filesystem::path dataDir;
    /// What the device reports itself as: a tablet or a phone.
    bool isPad = false;

    /// Reads "--data-dir FOLDER" or "--data-dir=FOLDER"; other arguments are left alone.
    static DesktopOptions fromArguments(int argc, const char* const* argv);
};

struct Contact {
    std::string name;
    std::string number;
};

class DesktopHost : public JavaBridge {
public:
    explicit DesktopHost(DesktopOptions options = {});

    std::optional<JavaValue> callStatic(std::string_view className, std::string_view method, std::string_view signature,
                                        std::span<const JavaValue> args) override;

    void setNativeCallbacks(NativeCallbacks callbacks) { _callbacks = std::move(callbacks); }
    /// The secret the payment stand-in signs its notices with, shared with the game server alone.
    void setPaymentNoticeKey(std::string key) { _paymentNoticeKey = std::move(key); }
    /// Delivers the queued callbacks to the native side.
    void pump();

    const std::filesystem::path& dataDir() const { return _dataDir; }
    std::filesystem::path writableFolder() const { return _dataDir / "writable"; }
    std::filesystem::path cacheFolder() const { return _dataDir / "cache"; }
    std::filesystem::path externalFolder() const { return _dataDir / "external"; }
    std::filesystem::path outboxPath() const { return _dataDir / "outbox.txt"; }
    KeyStore& keyStore() { return _keyStore; }

    /// The data folder for these options: the one given, else from the environment.
    static std::filesystem::path resolveDataDir(const std::filesystem::path& given);

private:
    using Handler = std::function<JavaValue(std::span<const JavaValue>)>;
    struct Method {
        std::string className;
        std::string name;
        std::string signature;
        Handler handler;
    };

    void addMethods();
    void add(std::string className, std::string name, std::string signature, Handler handler);
    /// Appends one line of tab-separated fields to the outbox.
    void post(const std::vector<std::string>& fields);
    /// Tells a payment's notice address that its order was paid, with the amount the partner took.
    void notifyPaid(const std::string& notifyUrl, const std::string& orderId, std::int64_t amount);
    std::string folder(const std::filesystem::path& path);
    std::string photoPath();
    const std::vector<Contact>& contacts();

    std::filesystem::path _dataDir;
    bool _isPad;
    KeyStore _keyStore;
    std::vector<Method> _methods;
    std::optional<std::vector<Contact>> _contacts;
    NativeCallbacks _callbacks;
    std::string _paymentNoticeKey;
    std::deque<std::function<void()>> _queued;
};

}  // namespace host
