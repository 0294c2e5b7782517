#pragma once

#include <string>

#include "features/character/role/change_head_open.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "ui/panel.h"

class XTextField;
namespace proto {
class m_role2_rename_toc;
}

// The two dialogs that change the own role's identity. The head-photo dialog asks the phone for a photo from the
// camera or the album, previews it and uploads its bytes; the rename dialog takes a new name (or a random one) and
// writes it into the own role once the server agrees. No screen opens the rename dialog.

namespace character {

class XChangeHeadLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 11001;
    /// The upload carries the photo in a string with a 16-bit length.
    static constexpr std::size_t kMostPhotoBytes = 65535;
    /// The open dialog, which the phone's answer reaches; null while none is open.
    static inline XChangeHeadLayer* instance = nullptr;

    static XChangeHeadLayer* create();
    XChangeHeadLayer();
    ~XChangeHeadLayer() override;
    bool init() override;

    /// The phone's answer: a chosen photo's path goes to the open dialog and is dropped without one.
    static void photoPicked(const std::string& path);
    /// Keeps the path and previews the photo a second later.
    void nativeRefreshHead(const std::string& path);
    void refreshHeadCallBack();

    void onButtonClickSelectFromAlbum();
    void onButtonClickSelectFromCamera();
    void onButtonClickApply();

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

class XChangeNameLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 11002;
    static XChangeNameLayer* create();
    XChangeNameLayer();
    bool init() override;

    void onButtonClickOk() { send_shop_shops(); }
    /// Sends the typed name as it stands; the server judges it.
    void send_shop_shops();
    void onButtonTouzi();
    void recv_role2_rename(const proto::m_role2_rename_toc& reply);

    XTextField* nameField() const { return _name; }

private:
    XTextField* _name = nullptr;
};

}  // namespace character
