// The screen functions of the companions: each screen is made and pushed or shown.

#include "features/companions/maid_cache.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_link.h"
#include "features/companions/maid_other.h"
#include "game/navigation.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

namespace nav {

void openMaids() {
    // If the hub can't be created, nothing opens.
    if (auto* hub = companions::XMaidLayer::create()) hub->push();
}

void openMaidFormation() {
    if (auto* hub = companions::XMaidLayer::create()) {
        // The hub is pushed first and then driven as if its fight button had been pressed, so this
        // route and the button share one path.
        hub->push();
        hub->onButtonFight();
    }
}

void openMaidAttributes(int maidId, int childPage) {
    // The layer's create takes no maid id, so the choice is passed through the shared cache and
    // must be set before the layer is made. It stays set even if creation fails.
    XMaidCache::Instance()->_currentMaidId = maidId;
    if (auto* detail = companions::XMaidAttrLayer::create()) {
        detail->setChild(childPage);
        detail->push();
    }
}

void showMaidLink(int maidId) {
    if (auto* card = companions::XMaidInfoLink::create()) {
        // The card asks for the maid's data before it is shown.
        card->send_chat_get_nvpu(maidId);
        card->show();
    }
}

void openOtherMaids(int roleId, const std::string& name) {
    // A role id of 0 stands for no player here: no screen is made and no query is sent.
    if (roleId == 0) return;
    if (auto* list = companions::XMaidOtherLayer::create()) {
        list->send_m_nvpu_query_tos(roleId, name);
        list->push();
    }
}

}  // namespace nav
