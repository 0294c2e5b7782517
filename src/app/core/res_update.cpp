/*
 * Advances the updater one step for each call of update: a step picks the following state through
 * next_state or set_state, and update adopts it once the step returns. A run without trouble waits
 * for a network, stores the fetched description on disk, then goes round from Compare through
 * fetching and unpacking, one pack each time, until the lists agree and Finishing leads to Done.
 * _server holds what is offered and _local what is installed. A failure suspends the steps for a
 * pause, after which the action left in _afterPause decides where to resume.
 */
#include "app/core/res_update.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/core/app_config.h"
#include "app/core/description_signature.h"
#include "app/core/folders.h"
#include "app/core/login_info.h"
#include "app/core/pack_file_system.h"
#include "app/core/xjni.h"
#include "app/settings/deployment_settings.h"
#include "foundation/safe_path.h"
#include "foundation/string_utils.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction would wrap around for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const char* updateFailureLogText(UpdateFailure failure) {
    switch (failure) {
        case UpdateFailure::None:
            return "none";
        case UpdateFailure::NoAddress:
            return "no update address is configured";
        case UpdateFailure::VersionCheck:
            return "the update service does not answer";
        case UpdateFailure::Store:
            return "a file of the writable folder could not be written";
        case UpdateFailure::BadPack:
            return "refused: the description names a pack that is no plain .dat file name";
        case UpdateFailure::UnverifiedPack:
            return "refused: the description lists a pack without a digest";
        case UpdateFailure::Download:
            return "the pack's download failed";
        case UpdateFailure::Unpack:
            return "the pack could not be unpacked";
        case UpdateFailure::Unsigned:
            return "refused: the resource description is not signed by the publisher's key";
        case UpdateFailure::PackMismatch:
            return "refused: the pack differs from the digest of the description";
    }
    return "unknown";
}

// ---- The host's defaults: what the platform offers without a screen.

int ResUpdateHost::networkState() {
    return 1;
}

void ResUpdateHost::showDownloadDialog(const std::string& url) {
    XJni::showDownloadDialog(url);
}

void ResUpdateHost::askMobileData(std::function<void()> proceed, std::function<void()>) {
    proceed();
}

void ResUpdateHost::updateFailed(UpdateFailure) {}

void ResUpdateEvent::onDownloadEvent(int written, int total) {
    // These are two separate atomics, so a poll between the stores can pair a new count with the
    // previous total; that only skews the percentage for one frame.
    _written = written;
    _total = total;
}

// ---- The machine.

ResUpdate& ResUpdate::Instance() {
    static ResUpdate instance;
    return instance;
}

ResUpdate::ResUpdate() : _host(std::make_shared<ResUpdateHost>()) {}

ResUpdate::~ResUpdate() {
    // The version request's callback captures this object, so a pending one must be cancelled
    // before the object goes. Existing may yield no client, in which case there is nothing to
    // cancel.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
    dropDownload();
}

void ResUpdate::setHost(std::shared_ptr<ResUpdateHost> host) {
    // A null host brings back the defaults, so _host can be called everywhere without a check.
    _host = host ? std::move(host) : std::make_shared<ResUpdateHost>();
}

void ResUpdate::restart() {
    // An answer to a request from before the restart would call next_state on the fresh machine,
    // so requests owned by this object are cancelled first.
    engine::HttpClient::Instance()->cancel(this);
    dropDownload();
    _totalSize = _doneSize = _percent = _speed = _networkWait = _urlIndex = 0;
    _speedTimer = _elapsed = _pauseLeft = 0;
    _failuresInRow = 0;
    _afterPause = nullptr;
    _failure = UpdateFailure::None;
    _server = XResourceXml{};
    _local = XResourceXml{};
    // Both are set because update copies _nextState into _state after each step; a leftover next
    // state would undo the restart.
    _state = _nextState = UpdateState::NetworkWait;
    _packName.clear();
    _statusText.clear();
}

std::string ResUpdate::serverFilePath() const {
    return __xxfile.writable + kResolution + "_" + kVersion + ".server";
}

std::string ResUpdate::localFilePath() const {
    return __xxfile.writable + kResolution + "_" + kVersion + ".local";
}

bool ResUpdate::isValidPackName(const std::string& name) {
    // update_res_over relies on the ".dat" ending to build the archive's name, and the name is
    // appended to the writable folder's path, hence the plain file name. The length test refuses a
    // bare ".dat", which has an ending but no name.
    return isPlainFileName(name) && endsWith(name, ".dat") && name.size() > 4 &&
           !game::file_system::isReservedEntry(name);
}

void ResUpdate::next_state() {
    // Depends on the numeric order of UpdateState, and counts from _state rather than _nextState:
    // two calls within one step still move on by one.
    _nextState = static_cast<UpdateState>(static_cast<int>(_state) + 1);
}

void ResUpdate::set_state(UpdateState state) {
    _nextState = state;
}

void ResUpdate::update(float dt) {
    _elapsed += dt;
    // While a pause runs no step is executed; only the countdown and state changes made from
    // outside go on.
    if (_pauseLeft > 0) {
        _pauseLeft -= dt;
        if (_pauseLeft <= 0) {
            _pauseLeft = 0;
            _failure = UpdateFailure::None;
            // The action is moved out before it runs, and the pause and failure are cleared before
            // that, because it may fail in turn: checkVersion can then set a new pause, failure
            // and action without their being overwritten here.
            if (auto then = std::move(_afterPause)) then();
        }
        _state = _nextState;
        return;
    }
    switch (_state) {
        case UpdateState::NetworkWait:
            networkWait(dt);
            break;
        case UpdateState::VersionCheck:
            check_version();
            break;
        case UpdateState::Compare:
            _totalSize = _doneSize = _percent = _speed = 0;
            _speedTimer = 0;
            check_res();
            break;
        case UpdateState::NextPack:
            copyFromPackage();
            break;
        case UpdateState::Downloading:
            downloading(dt);
            break;
        case UpdateState::Rename:
            update_res_over();
            break;
        case UpdateState::Unpacking:
            unpacking(dt);
            break;
        case UpdateState::Finishing:
            update_over_waiting();
            break;
        case UpdateState::WaitVersion:
        case UpdateState::AppUpdate:
        case UpdateState::WaitMobileData:
        case UpdateState::Done:
            break;
    }
    _state = _nextState;
}

void ResUpdate::networkWait(float dt) {
    if (_networkWait > 0) {
        // The wait is in milliseconds: after a check finds no network it starts at 10000, and a
        // frame of 0.5 s takes 500 off. It begins at zero, so the first frame asks the host at
        // once.
        _networkWait = std::max(0, _networkWait - static_cast<int>(dt * 1000));
    } else if (_host->networkState() != 0) {
        next_state();
    } else {
        _networkWait = 10000;
        _statusText.clear();
    }
}

void ResUpdate::fail(UpdateFailure failure, UpdateState after) {
    dropDownload();
    pauseAfterFailure(failure, failure == UpdateFailure::VersionCheck ? kVersionRetryPause : kFailurePause);
    // Set after pauseAfterFailure, which leaves _afterPause to its caller. Until the action runs,
    // the machine stays in the state that failed, cancelling any next state the step had already
    // chosen.
    _afterPause = [this, after] { set_state(after); };
    set_state(_state);
}

void ResUpdate::pauseAfterFailure(UpdateFailure failure, float base) {
    // A refusal that lasts is asked about less and less often, so that the player reads why and the service is
    // spared.
    _failure = failure;
    std::cerr << "update: " << updateFailureLogText(failure) << std::endl;
    _host->updateFailed(failure);
    // The exponent is the number of earlier failures, held at 6 so the shift stays small. With a
    // base of 3 s the pauses are 3, 6, 12, 24, 48 and then 60, where the limit cuts off 96.
    _pauseLeft = std::min(kMaxFailurePause, base * static_cast<float>(1 << std::min(_failuresInRow, 6)));
    ++_failuresInRow;
}

void ResUpdate::dropDownload() {
    // The download was handed a raw pointer to the event, so it is released before the event is.
    _download.reset();
    _downloadEvent.reset();
}

void ResUpdate::stop_update() {
    if (_state != UpdateState::Downloading) return;
    dropDownload();
    // Called between steps, so both states are set; Compare reloads the local list from disk and
    // thereby forgets the pack that was only begun.
    _state = _nextState = UpdateState::Compare;
}

// ---- Version check.

void ResUpdate::check_version() {
    _urlIndex = 0;
    checkVersion(0);
    // Even if checkVersion has just failed for want of an address, this replaces the state that
    // fail chose with WaitVersion; the action after the pause then returns to VersionCheck.
    next_state();
}

void ResUpdate::checkVersion(int index) {
    const std::string base = XAppConfigXml::Instance()->updateUrl(static_cast<std::size_t>(index));
    if (base.empty()) {
        // Nothing to ask: wait, then look at the configuration again.
        fail(UpdateFailure::NoAddress, UpdateState::VersionCheck);
        return;
    }
    engine::HttpRequest request;
    request.url = base + kResolution + "_" + kVersion + ".php";
    // The owner is the handle by which restart and the destructor cancel this request.
    request.owner = this;
    request.maxBodyBytes = kMaxDescriptionBytes;
    engine::HttpClient::Instance()->send(
        std::move(request), [this](const engine::HttpResponse& r) { onCheckVersionCompleted(r.succeeded, r.body); });
}

void ResUpdate::onCheckVersionCompleted(bool succeeded, const std::string& body) {
    if (!succeeded) {
        _urlIndex += 1;
        // The index wraps round, so with two addresses the attempts go 0, 1, 0, 1. The machine
        // stays in WaitVersion meanwhile, and the retry is sent from the action after the pause.
        if (static_cast<std::size_t>(_urlIndex) >= XAppConfigXml::Instance()->_updateUrls.size()) _urlIndex = 0;
        pauseAfterFailure(UpdateFailure::VersionCheck, kVersionRetryPause);
        _afterPause = [this] { checkVersion(_urlIndex); };
        return;
    }
    if (!engine::FileUtils::writeFileAtomically(serverFilePath(), body)) {
        fail(UpdateFailure::Store, UpdateState::VersionCheck);
        return;
    }
    _failuresInRow = 0;
    // Counts on _state still being WaitVersion, so that the next state is Compare.
    next_state();
}

// ---- Comparing the lists.

void ResUpdate::check_res() {
    // The description is read once: what is verified is what is acted on.
    const std::string text = engine::FileUtils::readFileAt(serverFilePath()).value_or(std::string{});
    const auto key = installedPublisherKey();
    _keyHeld = key.has_value();
    if (key) {
        // A separate object takes the signed part, so a refused description never reaches _server
        // or the static tables that loadText fills.
        XResourceXml offered;
        offered.loadSignedPart(text);
        if (!signatureVerifies(offered, *key)) {
            // The service is asked again after the pause: a description set right is taken at once.
            fail(UpdateFailure::Unsigned, UpdateState::VersionCheck);
            return;
        }
    }
    _server._path = serverFilePath();
    _server.loadText(text);
    // A new app takes precedence over packs: AppUpdate has no step of its own, so no pack is
    // compared or installed after this.
    if (!_server._updateUrl.empty()) {
        set_state(UpdateState::AppUpdate);
        _host->showDownloadDialog(_server._updateUrl);
        return;
    }
    if (!_server._pack.empty()) {
        check_res_2();
    } else {
        // Without a base pack there is nothing to install; text that does not parse also ends up
        // here, since parsing empties the pack name first.
        set_state(UpdateState::Finishing);
    }
}

void ResUpdate::check_res_2() {
    _local.load(localFilePath());
    if (!_local._pack.empty() && _local._pack == _server._pack && (!_keyHeld || installedAsSigned())) {
        // The number of installed packs is the index of the next one: with one listed locally and
        // three offered, index 1 is installed now and index 2 on the next round. The addition
        // stays in memory until unpacking succeeds, and a retry reloads the file without it.
        const std::size_t n = _local._packs.size();
        if (n < _server._packs.size()) {
            _packName = _server._packs[n];
            _local._packs.push_back(_packName);
        } else {
            set_state(UpdateState::Finishing);
            return;
        }
    } else {
        // Another base pack, or a list not vouched for, starts over: the base pack goes first and
        // the follow-up packs are added again one by one.
        _local._pack = _server._pack;
        _local._packs.clear();
        _local._digests.clear();
        _packName = _server._pack;
    }
    if (!isValidPackName(_packName)) {
        fail(UpdateFailure::BadPack, UpdateState::Compare);
        return;
    }
    if ((_keyHeld || DeploymentSettings::current().requirePackDigest) && _server.digestOf(_packName).empty()) {
        fail(UpdateFailure::UnverifiedPack, UpdateState::Compare);
        return;
    }
    // The local list keeps the digest each pack was installed with, so that a key added later can tell them.
    if (const auto digest = _server.digestOf(_packName); !digest.empty()) _local._digests[_packName] = digest;
    set_state(UpdateState::NextPack);
}

bool ResUpdate::installedAsSigned() const {
    // Packs installed before the app held its key, or from another description, were never vouched for: every one
    // must be the signed description's, in its place and with its digest, or all are installed again.
    const auto same = [this](const std::string& local, const std::string& signedName) {
        // An empty digest must not count as equal, or two packs without any digest would pass as
        // the same.
        const std::string digest = _local.digestOf(local);
        return local == signedName && !digest.empty() && digest == _server.digestOf(signedName);
    };
    // Refusing a longer local list also keeps the index below within the offered list.
    if (_local._packs.size() > _server._packs.size() || !same(_local._pack, _server._pack)) return false;
    for (std::size_t i = 0; i < _local._packs.size(); ++i) {
        if (!same(_local._packs[i], _server._packs[i])) return false;
    }
    return true;
}

// ---- Installing one pack.

void ResUpdate::copyFromPackage() {
    // The HUD shows the update notice after the next game load.
    XLoginInfo::Instance()->_updateNotice = 1;
    XLoginInfo::Instance()->saveGameInfo();
    const auto* files = engine::FileUtils::Instance();
    if (files->isFileExist(_packName)) {
        if (const auto data = files->readText(_packName)) {
            // A pack the app carries is put where a download would have landed, so both go through
            // the same renaming and unpacking. If it can't be read, the download below is used
            // instead.
            if (!engine::FileUtils::writeFileAtomically(__xxfile.writable + _packName, *data)) {
                fail(UpdateFailure::Store, UpdateState::Compare);
                return;
            }
            update_res_over();
            return;
        }
    }
    update_res_connect();
    _totalSize = _doneSize = _percent = _speed = 0;
}

void ResUpdate::update_res_connect() {
    if (_packName.empty()) return;
    if (_host->networkState() == 2) {
        // The state is set before asking because the host may call proceed at once, as the default
        // one does; set afterwards, it would overwrite Downloading.
        set_state(UpdateState::WaitMobileData);
        _host->askMobileData([this] { update_res_connect_2(); }, [] { std::exit(0); });
        return;
    }
    update_res_connect_2();
}

std::string ResUpdate::packUrl() const {
    // _urlIndex still points at the address that answered the version check, so packs come from
    // the same service.
    return XAppConfigXml::Instance()->updateUrl(static_cast<std::size_t>(_urlIndex)) + XResourceXml::kEdition + "/" +
           _packName;
}

void ResUpdate::update_res_connect_2() {
    dropDownload();
    _download = new Download;
    _downloadEvent = new ResUpdateEvent(this);
    _download->download(packUrl(), __xxfile.writable, _packName, _downloadEvent.get(), true);
    set_state(UpdateState::Downloading);
}

void ResUpdate::progress(float dt, int done, int total, bool download) {
    // A zero timer marks the start of a measurement and takes the baseline. Once a second or more
    // has gone by, the growth since then becomes the speed: 300 to 420 gives 120.
    if (_speedTimer == 0) {
        _doneSize = done;
    } else if (_speedTimer >= 1.0f) {
        _speedTimer = 0;
        _speed = done - _doneSize;
        _doneSize = done;
    }
    _speedTimer += dt;
    // The product is formed in 64 bits so that large counts don't overflow. An unknown total of
    // zero leaves the last percentage standing.
    if (total > 0) _percent = static_cast<int>(100LL * done / total);
    if (download) _totalSize = total;
}

void ResUpdate::downloading(float dt) {
    if (!_downloadEvent) return;
    progress(dt, _downloadEvent->written() / 1024, _downloadEvent->total() / 1024, true);
    if (_downloadEvent->complete()) {
        dropDownload();
        next_state();
    } else if (_downloadEvent->failed()) {
        fail(UpdateFailure::Download, UpdateState::Compare);
    }
}

void ResUpdate::update_res_over() {
    const auto pieces = split_string(_packName, '/');
    const std::string name = pieces.empty() ? _packName : pieces.back();
    const std::string src = __xxfile.writable + name;
    std::string dst = src;
    // Only the last ".dat" is replaced, so "a.dat.dat" becomes "a.dat.zip". A name without it
    // would make replace throw, which isValidPackName rules out beforehand.
    dst.replace(dst.rfind(".dat"), 4, ".zip");
    std::error_code ec;
    // Clears a leftover archive out of the way. An error here is not examined, as rename sets ec
    // anew.
    std::filesystem::remove(dst, ec);
    std::filesystem::rename(src, dst, ec);
    if (ec) {
        fail(UpdateFailure::Store, UpdateState::Compare);
        return;
    }
    // The digest is looked up under the pack's listed name, not the renamed archive's.
    game::file_system::Instance()->zip_decode(dst, __xxfile.writable, _server.digestOf(_packName));
    set_state(UpdateState::Unpacking);
}

void ResUpdate::unpacking(float dt) {
    auto* files = game::file_system::Instance();
    if (files->unpackDone()) {
        // The list is written only now, so a run cut off during unpacking installs the same pack
        // again.
        if (!_local.save()) {
            fail(UpdateFailure::Store, UpdateState::Compare);
            return;
        }
        _failuresInRow = 0;
        _statusText.clear();
        set_state(UpdateState::Compare);
    } else if (files->unpackFailed()) {
        _statusText.clear();
        fail(files->digestRefused() ? UpdateFailure::PackMismatch : UpdateFailure::Unpack, UpdateState::Compare);
    } else {
        _statusText = files->get_cur_filename(nullptr);
        progress(dt, files->doneCount(), files->totalCount(), false);
    }
}

void ResUpdate::update_over_waiting() {
    if (_elapsed > 0) next_state();
}
