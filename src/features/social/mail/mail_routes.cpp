// The screen function of the mail feature: the mailbox on a page.

#include "features/social/mail/mail_layer.h"
#include "game/navigation.h"
#include "ui/layer_manager.h"

namespace nav {

void openMail(int page) {
    if (LayerManager::Instance()->getDialogByTag(mail::XMailLayer::kTag) != nullptr) return;
    auto* panel = mail::XMailLayer::create();
    if (panel == nullptr) return;
    panel->push();
    panel->setChild(page);
}

}  // namespace nav
