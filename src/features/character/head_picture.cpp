/*
 * Picks the picture file for a role's head and keeps a disk cache of photos fetched from the
 * server. A lookup tries the shipped pictures and then the cache; on a miss, headIcon sends the
 * request itself, while choose only reports that one is needed. send_role2_head_get notes the id
 * in a queue shared by the whole process, and storePhoto takes a reply only if its id is in that
 * queue, so the request must go out through that method first. Apart from their length, photo
 * bytes are checked when a path is looked up, not when they are written.
 */
#include "features/character/head_picture.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>
#include <vector>

#include "features/services/game_services.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"

namespace {

bool fileExists(const std::string& path) {
    return engine::FileUtils::Instance()->isFileExist(path);
}

constexpr std::size_t kMostPhotoBytes = 65535;
constexpr int kMostPhotoSide = 2048;

// The unsigned cast matters where char is signed: there 0xFF would read as -1 and match no marker.
int byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

/// The frame size of a JPEG's first start-of-frame segment; false when the segments end or break before one.
bool jpegFrameSize(std::string_view bytes, int& width, int& height) {
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) return false;
    std::size_t at = 2;
    // A segment header takes four bytes here: 0xFF, the marker and a two-byte length. With fewer
    // left, the scan ends without a size.
    while (at + 4 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xFF) return false;
        const int marker = byteAt(bytes, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The length is big-endian and counts its own two bytes but not the marker's. Bytes 00 10
        // give 16, so the next segment starts 18 bytes further on; a value below 2 could not even
        // cover the length field.
        const std::size_t length = static_cast<std::size_t>(byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3));
        if (length < 2) return false;
        // C4, C8 and CC lie inside the start-of-frame range but mark Huffman tables, a reserved
        // extension and arithmetic coding settings, so they carry no frame size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Seven bytes cover the length, the precision, the height and the width, which puts
            // the last byte read below, at + 8, inside the segment.
            if (length < 7 || at + 2 + length > bytes.size()) return false;
            height = byteAt(bytes, at + 5) << 8 | byteAt(bytes, at + 6);
            width = byteAt(bytes, at + 7) << 8 | byteAt(bytes, at + 8);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// The photo ids asked for, newest last (main thread only).
std::deque<int>& askedPhotos() {
    // Created on the first call and kept until the program ends. An id leaves only from the front,
    // when send_role2_head_get needs room.
    static std::deque<int> asked;
    return asked;
}

// Removes the photos written longest ago until the cache has room for one more.
void makeRoomInCache(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and a file whose time cannot be read gets the smallest time and so counts as the
    // oldest.
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> photos;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".jpg") photos.emplace_back(entry.last_write_time(ec), entry.path());
    }
    if (photos.size() < static_cast<std::size_t>(XHeadPicture::kMostCachedPhotos)) return;
    std::sort(photos.begin(), photos.end());
    // With 200 photos this is 1, with 203 it is 4: 199 stay and the new one makes 200. The return
    // above keeps the unsigned subtraction from wrapping.
    const std::size_t extra = photos.size() - XHeadPicture::kMostCachedPhotos + 1;
    for (std::size_t i = 0; i < extra; ++i) fs::remove(photos[i].second, ec);
}

}  // namespace

std::string XHeadPicture::shippedPicture(int id) {
    return fmt::format("data/uiframe/head/{}.png", id);
}

std::string XHeadPicture::cachedPhoto(int photoId) {
    return fmt::format("{}cache/{}.jpg", engine::FileUtils::Instance()->getWritablePath(), photoId);
}

XHeadChoice XHeadPicture::choose(int head, int career) {
    // Head 0 means that no photo was chosen: there is nothing to ask the server for.
    if (head == 0) return {shippedPicture(career), false};
    // Unlike headIcon, a head that differs from a nonzero career skips the shipped pictures: head
    // 3 with career 2 goes straight to the cached photo.
    if (head == career || career == 0) {
        const auto shipped = engine::FileUtils::Instance()->fullPathForFilename(shippedPicture(head));
        if (!shipped.empty()) return {shipped, false};
    }
    const auto photo = cachedPhoto(head);
    // A cached file that cannot be drawn still ends the lookup without a request, so the empty
    // file left by storePhoto is not fetched over and over.
    if (fileExists(photo)) return {usablePhotoFile(photo) ? photo : shippedPicture(career), false};
    return {{}, true};
}

std::string XHeadPicture::headIcon(int roleId, int head, int career) {
    if (head == 0) return shippedPicture(career);
    const auto shipped = engine::FileUtils::Instance()->fullPathForFilename(shippedPicture(head));
    if (!shipped.empty()) return shipped;
    const auto photo = cachedPhoto(head);
    if (fileExists(photo)) return usablePhotoFile(photo) ? photo : shippedPicture(career);
    send_role2_head_get(roleId, head);
    return {};
}

bool XHeadPicture::usablePhoto(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMostPhotoBytes) return false;
    int width = 0;
    int height = 0;
    if (!jpegFrameSize(bytes, width, height)) return false;
    return width >= 1 && height >= 1 && width <= kMostPhotoSide && height <= kMostPhotoSide;
}

bool XHeadPicture::usablePhotoFile(const std::string& path) {
    const auto data = engine::FileUtils::Instance()->getDataFromFile(path);
    // The view only borrows the bytes, so data must outlive the call. A file that yields no bytes
    // fails the empty check.
    return usablePhoto(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void XHeadPicture::send_role2_head_get(int roleId, int head) {
    proto::m_role2_head_get_tos request;
    request.m_role_id = roleId;
    request.m_head = head;
    auto& asked = askedPhotos();
    // An id already in the queue keeps its place, but the request is sent again all the same.
    if (std::find(asked.begin(), asked.end(), head) == asked.end()) {
        if (asked.size() >= static_cast<std::size_t>(kMostAskedPhotos)) asked.pop_front();
        asked.push_back(head);
    }
    features::gameServices().send(request);
}

bool XHeadPicture::storePhoto(const proto::m_role2_head_get_toc& reply) {
    if (!reply.m_succ || reply.m_head <= 0) return false;
    const auto& asked = askedPhotos();
    if (std::find(asked.begin(), asked.end(), reply.m_head) == asked.end()) return false;
    const std::string path = cachedPhoto(reply.m_head);
    // Overwriting a cached photo adds no file, so older photos are removed only for a new one.
    if (!fileExists(path)) makeRoomInCache(std::filesystem::path(path).parent_path());
    const std::string_view bytes = reply.m_data.size() <= kMostPhotoBytes ? std::string_view(reply.m_data) : "";
    return engine::FileUtils::writeFileAtomically(path, bytes);
}

bool XHeadPicture::photoArrived(const proto::m_role2_head_get_toc& reply, int waitingFor) {
    // storePhoto must have run for this reply first, or the file is not there yet. A file stored
    // empty counts as arrived too.
    return reply.m_head == waitingFor && fileExists(cachedPhoto(waitingFor));
}
