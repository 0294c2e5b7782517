// Three small screens of the game written on the toolkit's builders, as the features will write them, driven through
// real touches: a notice with a text box and OK, a help pop-up filled from a server reply, and a modal card.

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/ime.h"
#include "ui/panel.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/tips.h"
#include "ui/toast.h"
#include "ui_fixture.h"

namespace {

// The test dispatches this reply under kName, while the handler takes the struct itself, so the
// name and the type have to stay paired.
struct m_system_reward_server_level_toc {
    static constexpr const char* kName = "m_system_reward_server_level_toc";
    int server_level = 0;
};

constexpr PanelTag kUpdateNoticeTag = 18004;
constexpr PanelTag kHelpTag = 18012;
constexpr PanelTag kNewFuncTag = 15061;
const XButtonPictures kOk{"data/commonui/askok1.png", "data/commonui/askok2.png"};
const XButtonPictures kClose{"data/commonui/close1.png", "data/commonui/close2.png"};

// The text arrives through the constructor but waits in _text, because the box that shows it is
// only made in init.
class XUpdateNotice : public XPanel {
public:
    explicit XUpdateNotice(std::string text) : _text(std::move(text)) { setTag(kUpdateNoticeTag); }
    bool init() override {
        XPanel::init();
        dressSmall("data/commonui/screensmall.png");
        _box = addRichEdit({15, 100, 436, 160});
        // The centre (233, 45) is in panel coordinates. The test adds the panel's position to it
        // to find where to tap, so moving the button means moving that tap as well.
        addButton(kOk, centre(233, 45), &XUpdateNotice::onButtonClose);
        _box->setString(_text);
        return true;
    }
    void onButtonClose() { close(); }
    // Null until init has run.
    XRichEdit* _box = nullptr;

private:
    std::string _text;
};

// Subscribes in its constructor but makes its label and box in init, so both setup and the reply
// handler need a successful init before they run. setup stores the text as a format, and a reply
// then rewrites the box from that stored format.
class XHelp : public XPanel {
public:
    XHelp() {
        setTag(kHelpTag);
        listen(&XHelp::recv_system_reward_server_level);
    }
    bool init() override {
        XPanel::init();
        dressSmall("data/commonui/screensmall.png", {400, 226});
        _title = addLabel("", {217, 250}, {.size = 28});
        _text = addRichEdit({30, 30, 400, 190});
        return true;
    }
    void setup(std::string title, std::string text) {
        _title->setString(title);
        _format = std::move(text);
        // Until a reply comes, the box shows the format as written, including a conversion such as
        // %d.
        _text->setString(_format);
    }
    // Formats from _format rather than from the shown text, so a later reply still finds its %d
    // and replaces the earlier number.
    void recv_system_reward_server_level(const m_system_reward_server_level_toc& reply) {
        _text->setString(formatText(_format, reply.server_level));
    }
    XTextNode* _title = nullptr;
    XRichEdit* _text = nullptr;
    std::string _format;
};

// Closes in two steps: OK hides itself and starts a fade, and the end of the fade calls close.
// Until then the panel is still open and goes on claiming touches.
class XNewFuncTips : public XPanel {
public:
    XNewFuncTips() {
        setTag(kNewFuncTag);
        _showPos = PANEL_POS_CENTER;
    }
    bool init() override {
        XPanel::init();
        addBackground("data/commonui/screensmall.png");
        addMaskLayer(kMaskColor);
        // Kept in a member because onButtonOK has to hide this button later.
        _ok = addButton(kOk, {130, 20}, &XNewFuncTips::onButtonOK);
        return true;
    }
    bool ccxTouchBegan(engine::Touch*, engine::Event*) override { return true; }  // modal: takes every touch
    void onButtonOK() {
        _ok->setVisible(false);
        // The sequence runs in order: 0.5 seconds of fading, then the call to close. Calling close
        // directly here would end the panel before the fade could be seen.
        runAction(
            engine::Sequence::create({engine::FadeOut::create(0.5f), engine::CallFunc::create([this] { close(); })}));
    }
    XButton* _ok = nullptr;
};

using ScreensTest = UiTest;

TEST_F(ScreensTest, UpdateNoticeShowsItsTextAndClosesWithOk) {
    auto* notice = createScreen<XUpdateNotice>("<font color=#FFD700>1.25</font> brings the world boss.");
    notice->show();
    frame();
    // The panel's origin on the screen. The taps in these tests add it to a panel coordinate.
    EXPECT_EQ(notice->getPosition(), engine::Vec2(247, 175));
    EXPECT_EQ(notice->_box->lines().size(), 1u);
    // 247 + 233 = 480 and 175 + 45 = 220, the centre of the OK button on the screen.
    tap({247 + 233, 175 + 45});
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(kUpdateNoticeTag), nullptr);
}

TEST_F(ScreensTest, HelpFillsTheServerLevelFromTheReplyAndEndsItsSubscription) {
    auto* help = createScreen<XHelp>();
    help->setup("Server level", "The server level is %d.");
    help->show();
    m_system_reward_server_level_toc reply{.server_level = 42};
    // The handler runs inside dispatchMsg, so the text can be checked at once, without a frame in
    // between.
    CMessageDispatcher::Instance()->dispatchMsg(reply.kName, &reply);
    EXPECT_EQ(help->_text->getString(), "The server level is 42.");
    tap({247 + 430, 175 + 256});  // the close button
    frame();
    frame();
    // The result counts the handlers reached. Zero, after two frames for the closed panel to go,
    // shows that its subscription went with it.
    EXPECT_EQ(CMessageDispatcher::Instance()->dispatchMsg(reply.kName, &reply), 0);
}

/// A help pop-up that its data refuses: its init fails after its constructor listened for the reply.
class XRefusedHelp : public XHelp {
public:
    // Skips XHelp::init as well, so _title and _text stay null. A reply delivered to this object
    // would call setString through a null _text.
    bool init() override { return false; }
};

TEST_F(ScreensTest, AScreenWhoseInitFailsHearsNoReplyBeforeTheFrameEnds) {
    EXPECT_EQ(createScreen<XRefusedHelp>(), nullptr);
    // The half-built screen is still in the frame's pool; a reply drained now must not reach it.
    m_system_reward_server_level_toc reply{.server_level = 42};
    // There is deliberately no frame() between the failed creation and this dispatch: running one
    // would empty the pool and hide the case being tested.
    EXPECT_EQ(CMessageDispatcher::Instance()->dispatchMsg(reply.kName, &reply), 0);
}

TEST_F(ScreensTest, NewFunctionCardIsModalAndClosesAfterItsAnimation) {
    auto* card = createScreen<XNewFuncTips>();
    card->show();
    int clicks = 0;
    auto* behind = XLayer::create();
    scene->addChild(behind, 0);
    // This button lies under the tapped point, so clicks would rise if the card let the touch
    // through.
    behind->addButton(kOk, {0, 0}, [&] { ++clicks; });
    frame();
    tap({50, 30});  // outside the card: taken by the card
    EXPECT_EQ(clicks, 0);
    // The point (200, 50) in the card, up and to the right of the (130, 20) at which OK was
    // placed.
    tap({247 + 200, 175 + 50});
    // Longer than the 0.5 second fade, so the closing step at the end of the sequence has run too.
    frames(0.7f);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(kNewFuncTag), nullptr);
}

TEST_F(ScreensTest, APanelOpenedOverAFieldTakesTheKeyboardFromIt) {
    auto* ime = engine::IMEDispatcher::getInstance();
    // Holds functions rather than finished panels, so that each panel is made and shown while the
    // field of its own round already has the keyboard.
    const std::vector<std::pair<const char*, std::function<XPanel*()>>> panels{
        {"a message box",
         [] {
             auto* box = XTipsLayer::create();
             box->setup("Your health is full.", TIPS_OK, {}, {});
             return box;
         }},
        {"a help pop-up", [] {
             auto* help = createScreen<XHelp>();
             help->setup("Gift code", "Enter the gift code from the event page.");
             return help;
         }}};
    for (const auto& [name, make] : panels) {
        SCOPED_TRACE(name);
        auto* field = XTextField::textFieldWithPlaceHolder("", {200, 30}, XTextAlign::Left, "", 24);
        scene->addChild(field);
        // Stops the test if the field never got the keyboard, since the checks below would then
        // prove nothing about the panel.
        ASSERT_TRUE(field->attachWithIME());
        ime->dispatchInsertText("ab");
        XPanel* panel = make();
        panel->show();
        // The field held "ab" before the panel showed, so an unchanged "ab" means this second
        // insert did not reach it.
        ime->dispatchInsertText("cd");
        EXPECT_EQ(field->getString(), "ab") << "typing under the panel goes nowhere";
        EXPECT_EQ(ime->attached(), nullptr);
        panel->close();
        // Each round starts with a new, empty field, so nothing typed for one panel can carry over
        // to the next.
        field->removeFromParent();
    }

    // A field of the panel itself, taken before the panel shows, keeps the keyboard.
    auto* help = createScreen<XHelp>();
    auto* own = XTextField::textFieldWithPlaceHolder("", {200, 30}, XTextAlign::Left, "", 24);
    // The field has to be a child of the panel before show, because that is what sets it apart
    // from the fields in the loop above, which lose the keyboard.
    help->addChild(own);
    ASSERT_TRUE(own->attachWithIME());
    help->show();
    ime->dispatchInsertText("ef");
    EXPECT_EQ(own->getString(), "ef");
    help->close();

    // A picker that inserts into the field behind it leaves that field the keyboard.
    auto* line = XTextField::textFieldWithPlaceHolder("", {200, 30}, XTextAlign::Left, "", 24);
    scene->addChild(line);
    ASSERT_TRUE(line->attachWithIME());
    auto* picker = createScreen<XHelp>();
    // Set before show, since showing a panel is the moment at which a field outside it loses the
    // keyboard.
    picker->_keepsKeyboard = true;
    picker->show();
    ime->dispatchInsertText("gh");
    EXPECT_EQ(line->getString(), "gh");
    picker->close();
    line->removeFromParent();
}

}  // namespace
