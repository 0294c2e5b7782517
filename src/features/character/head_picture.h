#pragma once

#include <string>
#include <string_view>

// The rules of a role's head picture: one of the pictures shipped with the game ("data/uiframe/head/%d.png"), or a
// photo that a player uploaded, which the server hands out on request and the client keeps as "<writable>cache/
// <id>.jpg". `headIcon` gives the path for a role without a widget; the head widget XRoleHead draws what `choose`
// gives, and on each head reply redraws when `photoArrived` says so. Only a photo that was asked for is kept, and
// the cache holds at most kMostCachedPhotos of them.

namespace proto {
class m_role2_head_get_toc;
}

/// The picture to show for a head, and whether the photo must first be asked for.
struct XHeadChoice {
    std::string path;  // full path; empty while the photo is missing
    bool request = false;
    bool operator==(const XHeadChoice&) const = default;
};

class XHeadPicture {
public:
    /// How many photos the cache keeps; the ones written longest ago go first.
    static constexpr int kMostCachedPhotos = 200;
    /// How many asked-for photo ids are remembered until their reply comes: more than the longest list asks for at
    /// once (the friend list shows up to 500 roles), while a server's photos that nobody asked for are still refused.
    static constexpr int kMostAskedPhotos = 1000;

    /// "data/uiframe/head/%d.png".
    static std::string shippedPicture(int id);
    /// "<writable folder>cache/%d.jpg".
    static std::string cachedPhoto(int photoId);

    /// The widget's rule for a head id of a role of a career: head 0 (no photo chosen) is the career's picture and
    /// asks for nothing; a head equal to the career, or any head with career 0, uses its shipped picture when there
    /// is one; otherwise the cached photo (the career's picture when it cannot be drawn), or none with a request.
    static XHeadChoice choose(int head, int career);
    /// The path for a role: the career picture for head 0, the shipped picture, the cached photo (the career
    /// picture when it cannot be drawn); or "" after sending `m_role2_head_get_tos` for the photo.
    static std::string headIcon(int roleId, int head, int career);
    /// Whether a photo's bytes can be drawn: a JPEG of at most 65,535 bytes (what the upload carries) whose frame
    /// header names a size of 1 to 2,048 pixels a side. Photos come from other players, so anything else is
    /// drawn as the career's picture.
    static bool usablePhoto(std::string_view bytes);
    /// The same for a photo file.
    static bool usablePhotoFile(const std::string& path);
    /// Sends `m_role2_head_get_tos`, and remembers that the photo was asked for.
    static void send_role2_head_get(int roleId, int head);

    /// Writes the photo bytes of a successful reply for a photo that was asked for to the cache file (photo ids are
    /// above 0); false when nothing was written. Bytes too long to be a photo are kept as an empty file, which draws
    /// as the career's picture and is not asked for again.
    static bool storePhoto(const proto::m_role2_head_get_toc& reply);
    /// Whether a widget waiting for `waitingFor` shows the reply's photo: same id, and the photo is now cached.
    static bool photoArrived(const proto::m_role2_head_get_toc& reply, int waitingFor);
};
