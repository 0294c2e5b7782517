/*
 * Builds the feedback form, checks a text against the feedback rules and posts it. Control runs
 * from the send button through onButtonSendMessage and feedPost to onfeedPostCompleted, which
 * shows the outcome. The time of the last send lives outside the page object, so closing and
 * reopening the page doesn't shorten the wait. The reply callback holds the page pointer, which is
 * why the request names the page as its owner and the destructor cancels by that owner.
 */
#include "hud/panels/feedback_page.h"

#include "app/settings/deployment_settings.h"
#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "hud/panels/hud_world.h"
#include "platform/engine/http/http_client.h"
#include "ui/rich_edit.h"
#include "ui/tips.h"

namespace {
constexpr TextId kTooShort{11000795};
constexpr TextId kFailed{11000797};
constexpr TextId kContent{11000798};
constexpr TextId kTooSoon{11000799};
constexpr int kCategoryNames = 12000060;

// The tabs in their order on the page, and the kind each one stands for.
constexpr int kTabKinds[] = {XFeedbackSuggest, XFeedbackComplaint, XFeedbackBug, XFeedbackOther};

// The message box of a sent form: its own picture, OK only.
class XFeedbackThanks : public XTipsLayer {
public:
    bool init() override {
        XTipsLayer::init();
        if (_background) _background->setTexture("data/setting/feedback_succ.png");
        return true;
    }
};

// Suggestions have no case of their own and share the default with unknown kinds, so a title
// format is found for whatever number comes in.
TextId titleFormat(int kind) {
    switch (kind) {
        case XFeedbackBug:
            return TextId{11000793};
        case XFeedbackComplaint:
            return TextId{11000792};
        case XFeedbackOther:
            return TextId{11000794};
        default:
            return TextId{11000791};
    }
}
}  // namespace

std::int64_t& XFeedback::lastSend() {
    static std::int64_t last = 0;
    return last;
}

XFeedback* XFeedback::create() {
    return createScreen<XFeedback>();
}

XFeedback::~XFeedback() {
    // A reply arriving later would call into a destroyed page. When no client exists, there is
    // nothing to cancel.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
}

bool XFeedback::init() {
    XLayer::init();
    setContentSize({670, 640});
    // The pictures must stand in the order of kTabKinds, because the callback receives a tab index
    // and not a kind: index 1 is the complaint tab, whose kind is 3.
    _tabs = addTabs({{"data/setting/feedback/jianyi1.png", "data/setting/feedback/jianyi2.png"},
                     {"data/setting/feedback/tousu1.png", "data/setting/feedback/tousu2.png"},
                     {"data/setting/feedback/bug1.png", "data/setting/feedback/bug2.png"},
                     {"data/setting/feedback/qita1.png", "data/setting/feedback/qita2.png"}},
                    {50, 440}, {135, 0}, [this](int index) { setCurrentPage(kTabKinds[index]); });
    // The box around the whole input, at its own size: a stretched field would draw its rim twice as thick.
    addPicture("data/setting/feedback/input.png", {15, 155});
    _input = addRichEdit({45, 180, 556, 200}, 22);
    _input->_readOnly = false;
    _input->_maxCount = 300;
    addPicture("data/setting/feedback/tips.png", XPlace({16, 146}, {0, 1}));
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {430, 40}, &XFeedback::onButtonSendMessage);
    // Needs `_tabs`, so it comes after the tabs are made.
    setCurrentPage(XFeedbackSuggest);
    return true;
}

// Serves both a tap on a tab and a call from code, which is why it looks up the tab for the kind.
// A kind missing from kTabKinds is stored but selects no tab.
void XFeedback::setCurrentPage(int kind) {
    _kind = kind;
    for (int i = 0; i < 4; ++i) {
        if (kTabKinds[i] == kind) _tabs->select(i);
    }
}

void XFeedback::onButtonSendMessage() {
    const std::string text = _input->getString();
    const std::int64_t now = XHudWorld::current().serverTime();
    // A refused text leaves the last send time and the input untouched, so the player can correct
    // it and try again.
    switch (checkFeedback(text, lastSend(), now)) {
        case XFeedbackCheck::TooShort:
            return toast(kTooShort);
        case XFeedbackCheck::TooSoon:
            return toast(kTooSoon);
        case XFeedbackCheck::Ok:
            break;
    }
    // Taken before the post, so that a failed post also starts the wait.
    lastSend() = now;
    const auto& role = XRoleCache::Instance()->_role;
    const std::string server = XHudWorld::current().serverName();
    // A role not loaded yet has no school to name.
    const int category = role.m_attr.m_category;
    // The category is an offset from the base text id: category 2 reads text 12000062.
    const std::string school = category > 0 ? textOf(TextId{kCategoryNames + category}) : std::string();
    const std::string content =
        formatText(kContent, server, role.m_base.m_role_name, school, role.m_attr.m_level, text);
    const std::string title = formatText(titleFormat(_kind), server, role.m_base.m_role_name);
    feedPost(data::XGameConfigXml::Instance()->mirewood.feedback_url,
             feedbackBody(title, content, DeploymentSettings::current().feedbackPassword, _kind));
}

void XFeedback::feedPost(const std::string& url, const std::string& body) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    // Must be the same pointer that the destructor passes to cancel.
    request.owner = this;
    engine::HttpClient::Instance()->send(
        std::move(request), [this](const engine::HttpResponse& response) { onfeedPostCompleted(response); });
}

void XFeedback::onfeedPostCompleted(const engine::HttpResponse& response) {
    if (!response.succeeded) return toast(kFailed);
    auto* box = createScreen<XFeedbackThanks>();
    box->setup("", TIPS_OK, {}, {});
    box->show();
}
