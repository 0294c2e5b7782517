#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "app/core/resource_xml.h"
#include "net/download.h"

// Brings the resource packs up to the edition that the update service announces, before the login scene: fetches
// the service's resource description, compares its ordered pack list with the local list of installed packs, and
// installs each missing pack in order (from the app's own files when they carry it, else downloaded with
// resumption), unpacked into the writable folder where its files shadow the packaged ones. A state machine advanced
// once a frame by the resource check screen, which reads its state and progress figures.
//
// Where the app holds the publisher's key (see description_signature.h), a description whose signature does not
// verify is refused before anything in it is acted on, and every pack must carry a digest that the unpacking checks;
// a refusal installs nothing, keeps the packs installed before, and asks the service again after the pause. The local
// list keeps each pack's digest; with a key, packs that it does not list with the signed description's digests (as
// those installed before the app held its key) are installed again from the base pack.
//
// A failed download, store or unpack is told to the player through the host and in the log, followed by a pause,
// after which the lists are compared again; failed version checks pause briefly before the next address is tried. Each
// failure in a row doubles the pause, up to a limit, until something succeeds. A download that stalls (no answer, or a
// trickle) fails like any other.

enum class UpdateState : int {
    NetworkWait = 0,
    VersionCheck = 1,
    WaitVersion = 2,
    Compare = 3,
    AppUpdate = 4,
    NextPack = 5,
    WaitMobileData = 6,
    Downloading = 7,
    Rename = 8,
    Unpacking = 9,
    Finishing = 10,
    Done = 11,
};

/// What went wrong, as the screen tells it.
enum class UpdateFailure {
    None,
    NoAddress,       // "app_config.xml" lists no update address
    VersionCheck,    // the update service did not answer
    Store,           // a file of the writable folder could not be written or renamed
    BadPack,         // the description names a pack that is not a plain ".dat" file name
    UnverifiedPack,  // the description gives no digest for a pack, and this installation requires one
    Download,        // the pack's download failed
    Unpack,          // the pack is damaged or could not be unpacked
    Unsigned,        // the description is not signed by the publisher's key that the app holds
    PackMismatch,    // the pack differs from the digest that the description gives for it
};

/// The failure in a few words, for the log.
const char* updateFailureLogText(UpdateFailure failure);

/// What the updater asks of the screen and the platform.
class ResUpdateHost {
public:
    virtual ~ResUpdateHost() = default;
    /// 0 no network, 1 connected, 2 on mobile data.
    virtual int networkState();
    /// A new app must be installed: the Java side's download dialog.
    virtual void showDownloadDialog(const std::string& url);
    /// On mobile data: asks whether to download; one of the two is called.
    virtual void askMobileData(std::function<void()> proceed, std::function<void()> quit);
    /// Tells the player what failed; the updater pauses and tries again by itself.
    virtual void updateFailed(UpdateFailure failure);
};

class ResUpdate;

class ResUpdateEvent : public iDownloadEvent {
public:
    explicit ResUpdateEvent(ResUpdate* owner) : _owner(owner) {}
    void onConnected() override {}
    void onConnectFailed() override { _failed = true; }
    void onDisConnected() override { _failed = true; }
    void onRecvHttpCode(int) override {}
    void onDownloadEvent(int written, int total) override;
    void onDownloadComplete() override { _complete = true; }

    int total() const { return _total.load(); }
    int written() const { return _written.load(); }
    bool complete() const { return _complete.load(); }
    bool failed() const { return _failed.load(); }

private:
    ResUpdate* _owner;
    std::atomic<int> _total{0};
    std::atomic<int> _written{0};
    std::atomic<bool> _complete{false};
    std::atomic<bool> _failed{false};
};

class ResUpdate {
public:
    static ResUpdate& Instance();
    ResUpdate();
    ~ResUpdate();

    /// The client's fixed version and resolution folder, which name the service's files and the local copies.
    static constexpr const char* kVersion = "1.25.0";
    static constexpr const char* kResolution = "960X640";
    static constexpr float kFailurePause = 3.0f;
    static constexpr float kVersionRetryPause = 1.0f;
    static constexpr float kMaxFailurePause = 60.0f;
    /// The resource description is a list of pack names: this leaves room for tens of thousands of them.
    static constexpr std::size_t kMaxDescriptionBytes = std::size_t{4} << 20;

    /// One step of the machine; called every frame on the main thread.
    void update(float dt);
    void next_state();
    void set_state(UpdateState state);
    /// The app goes to the background: a running download is let go and the pack chosen again on return.
    void stop_update();

    int getServerSplen() const { return static_cast<int>(_server._packs.size()); }
    int getLocalSplen() const { return static_cast<int>(_local._packs.size()); }

    /// Starts again from the first state with fresh figures (a new run, or a test).
    void restart();
    void setHost(std::shared_ptr<ResUpdateHost> host);

    UpdateState state() const { return _state; }
    int totalSize() const { return _totalSize; }
    int doneSize() const { return _doneSize; }
    int percent() const { return _percent; }
    int speed() const { return _speed; }
    const std::string& statusText() const { return _statusText; }
    const std::string& packName() const { return _packName; }
    const XResourceXml& serverDescription() const { return _server; }
    const XResourceXml& localList() const { return _local; }
    /// The last failure, until the pause after it ends.
    UpdateFailure failure() const { return _failure; }
    bool pausing() const { return _pauseLeft > 0; }
    float pauseLeft() const { return _pauseLeft; }

    std::string serverFilePath() const;
    std::string localFilePath() const;
    /// True for a pack name the updater installs: a plain ".dat" file name that is no login record.
    static bool isValidPackName(const std::string& name);

    // The steps of the machine.
    void check_version();
    void checkVersion(int index);
    void onCheckVersionCompleted(bool succeeded, const std::string& body);
    void check_res();
    void check_res_2();
    void update_res_connect();
    void update_res_connect_2();
    void update_res_over();
    void update_over_waiting();

private:
    /// Every pack of the local list is the signed description's, in order, installed with its signed digest.
    bool installedAsSigned() const;
    void networkWait(float dt);
    void copyFromPackage();
    void progress(float dt, int done, int total, bool download);
    void downloading(float dt);
    void unpacking(float dt);
    void fail(UpdateFailure failure, UpdateState after);
    void pauseAfterFailure(UpdateFailure failure, float base);
    void dropDownload();
    std::string packUrl() const;

    int _totalSize = 0;
    int _doneSize = 0;
    int _percent = 0;
    int _speed = 0;
    int _networkWait = 0;
    float _speedTimer = 0;
    float _elapsed = 0;
    XResourceXml _server;
    XResourceXml _local;
    UpdateState _state = UpdateState::NetworkWait;
    UpdateState _nextState = UpdateState::NetworkWait;
    std::string _packName;
    std::string _statusText;
    boost::intrusive_ptr<ResUpdateEvent> _downloadEvent;
    boost::intrusive_ptr<Download> _download;
    int _urlIndex = 0;

    std::shared_ptr<ResUpdateHost> _host;
    UpdateFailure _failure = UpdateFailure::None;
    float _pauseLeft = 0;
    int _failuresInRow = 0;
    std::function<void()> _afterPause;
    /// The app holds a publisher key: the description in hand verified under it, and every pack needs a digest.
    bool _keyHeld = false;
};
