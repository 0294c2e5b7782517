#pragma once

#include "ui/panel.h"

class XRichEdit;

// The loudspeaker dialog: the player writes one short message that the server sends to every player, using up the
// loudspeaker goods that opened it.

class XSendLabaLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 10021;
    static constexpr unsigned kMaxCharacters = 50;
    static XSendLabaLayer* create();
    XSendLabaLayer();
    bool init() override;

    void setLabaID(int goodsId) { _labaId = goodsId; }
    void OnButtonClickSend();
    XRichEdit* input() const { return _input; }

private:
    XRichEdit* _input = nullptr;
    XButton* _send = nullptr;
    int _labaId = 0;
};
