#include "features/character/head_picture.h"

#include <fmt/format.h>

#include "features/services/game_services.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/role.h"

namespace {

bool fileExists(const std::string& path) {
    return engine::FileUtils::Instance()->isFileExist(path);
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
    if (head == career || career == 0) {
        const auto shipped = engine::FileUtils::Instance()->fullPathForFilename(shippedPicture(head));
        if (!shipped.empty()) return {shipped, false};
    }
    const auto photo = cachedPhoto(head);
    if (fileExists(photo)) return {photo, false};
    return {{}, true};
}

std::string XHeadPicture::headIcon(int roleId, int head, int career) {
    if (head == 0) return shippedPicture(career);
    const auto shipped = engine::FileUtils::Instance()->fullPathForFilename(shippedPicture(head));
    if (!shipped.empty()) return shipped;
    const auto photo = cachedPhoto(head);
    if (fileExists(photo)) return photo;
    send_role2_head_get(roleId, head);
    return {};
}

void XHeadPicture::send_role2_head_get(int roleId, int head) {
    proto::m_role2_head_get_tos request;
    request.m_role_id = roleId;
    request.m_head = head;
    features::gameServices().send(request);
}

bool XHeadPicture::storePhoto(const proto::m_role2_head_get_toc& reply) {
    if (!reply.m_succ || reply.m_head <= 0) return false;
    return engine::FileUtils::writeFileAtomically(cachedPhoto(reply.m_head), reply.m_data);
}

bool XHeadPicture::photoArrived(const proto::m_role2_head_get_toc& reply, int waitingFor) {
    return reply.m_head == waitingFor && fileExists(cachedPhoto(waitingFor));
}
