#pragma once

#include <cstdint>
#include <string>

#include "hud/panels/feedback_rules.h"
#include "ui/layer.h"

namespace engine {
struct HttpResponse;
}
class XRichEdit;
class XTabHost;

// The feedback page of the settings panel: the player picks a kind, types a text and sends it; the page posts a
// small form to the feedback service. The reply only chooses between a thank-you box and a failure toast; a reply
// that comes after the page has gone is dropped.
class XFeedback : public XLayer {
public:
    static XFeedback* create();
    ~XFeedback() override;
    bool init() override;

    void setCurrentPage(int kind);
    int currentPage() const { return _kind; }
    void onButtonSendMessage();
    void feedPost(const std::string& url, const std::string& body);
    void onfeedPostCompleted(const engine::HttpResponse& response);

    XRichEdit* input() const { return _input; }

    /// The server time of the last accepted send, for the whole run; 0 at start.
    static std::int64_t& lastSend();

private:
    XTabHost* _tabs = nullptr;
    XRichEdit* _input = nullptr;
    int _kind = XFeedbackSuggest;
};
