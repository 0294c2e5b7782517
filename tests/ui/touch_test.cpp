#include "ui/animation_builders.h"
#include "ui/drop_down_menu.h"
#include "ui/list.h"
#include "ui/notices.h"
#include "ui/panel.h"
#include "ui/rich_text.h"
#include "ui/tips.h"
#include "ui/ui_environment.h"
#include "ui_fixture.h"

namespace {

using engine::TouchPhase;

// A control that notes the touches it claims.
struct Probe : XControl {
    static Probe* make(engine::Rect r, bool swallow = true) {
        auto* p = engine::make<Probe>();
        p->registerTouchListener(swallow);
        p->setPosition(r.origin);
        p->setContentSize(r.size);
        return p;
    }
    bool ccxTouchBegan(engine::Touch* t, engine::Event* e) override {
        const bool hit = XControl::ccxTouchBegan(t, e);
        began += hit;
        return hit;
    }
    int began = 0;
};

using ControlTest = UiTest;

TEST_F(ControlTest, HitBoxGrowsFromItsOriginAndHidesWithAncestors) {
    auto* small = Probe::make({100, 100, 10, 10});
    scene->addChild(small);
    frame();
    tap({135, 135});
    tap({95, 105});
    EXPECT_EQ(small->began, 1);

    auto* parent = engine::Node::create();
    scene->addChild(parent);
    auto* child = Probe::make({300, 300, 50, 50});
    parent->addChild(child);
    parent->setVisible(false);
    tap({310, 310});
    EXPECT_EQ(child->began, 0);
    EXPECT_TRUE(child->isClippingParentContainsPoint({0, 0}));
    EXPECT_EQ(XControl::getAncensterWidget(child), nullptr);
}

TEST_F(ControlTest, FrontControlSwallowsAndButtonsClickOnceASecond) {
    auto* behind = Probe::make({0, 0, 960, 640});
    scene->addChild(behind);
    auto* layer = XLayer::create();
    scene->addChild(layer, 1);
    int clicks = 0;
    XButton* button = layer->addButton({"data/test/b1.png", "data/test/b2.png"}, {200, 200}, [&] { ++clicks; });
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 50));
    tap({250, 225});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind->began, 0);  // the button swallowed it

    tap({250, 225});  // same wall-clock second
    EXPECT_EQ(clicks, 1);
    nextSecond();
    touch(TouchPhase::Began, {250, 225});
    touch(TouchPhase::Ended, {271, 225});  // 21 points away: no click
    EXPECT_EQ(clicks, 1);
    nextSecond();
    touch(TouchPhase::Began, {250, 225});
    touch(TouchPhase::Ended, {270, 225});
    EXPECT_EQ(clicks, 2);

    nextSecond();
    button->setEnable(false);
    tap({250, 225});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(behind->began, 1);  // refused, so the touch went on

    button->setEnable(true);
    button->_touchFilter = [](engine::Node*) { return false; };
    tap({250, 225});
    EXPECT_EQ(button->getState(), XButtonState::Normal);
    EXPECT_EQ(behind->began, 2);
}

TEST_F(ControlTest, TheSecondTapOfADoubleTapPressesNothingThatTheFirstPutOnItsSpot) {
    auto* behind = Probe::make({0, 0, 960, 640});
    scene->addChild(behind);
    auto* layer = XLayer::create();
    scene->addChild(layer, 1);
    int leaves = 0, creates = 0, others = 0;
    XButton* create = nullptr;
    // Leave gives way to Create on the same spot, as a reply would show it.
    XButton* leave = layer->addButton({"data/test/b1.png"}, {200, 200}, [&] {
        ++leaves;
        layer->getChildByTag(1)->setVisible(false);
        create->setVisible(true);
    });
    leave->setTag(1);
    create = layer->addButton({"data/test/b1.png"}, {200, 200}, [&] { ++creates; });
    create->setVisible(false);
    XButton* other = layer->addButton({"data/test/b1.png"}, {400, 200}, [&] { ++others; });
    (void)other;

    setCurrentTimeMillis(1'000'000'900);
    tap({250, 225});
    setCurrentTimeMillis(1'000'001'050);  // a double tap, across a second boundary
    tap({270, 240});
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(creates, 0);
    EXPECT_EQ(behind->began, 0);  // taken, not passed on to what lies behind
    tap({450, 225});              // as soon, but somewhere else
    EXPECT_EQ(others, 1);
    setCurrentTimeMillis(1'000'001'900);
    tap({250, 225});
    EXPECT_EQ(creates, 1);  // a tap of its own
    setCurrentTimeMillis(1'000'002'900);
    tap({450, 225});
    tap({250, 225});  // at once, but a tap elsewhere came between: no double tap
    EXPECT_EQ(creates, 2);

    // The same button across a second boundary: the whole-second guard alone let both through.
    setCurrentTimeMillis(1'000'004'950);
    tap({450, 225});
    setCurrentTimeMillis(1'000'005'100);
    tap({450, 225});
    EXPECT_EQ(others, 3);
}

TEST_F(ControlTest, AChainOfQuickTapsOnOneSpotCountsAsOne) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    int clicks = 0, rows = 0, pluses = 0;
    layer->addButton({"data/test/b1.png"}, {200, 200}, [&] { ++clicks; });
    CCXList* list = layer->addList({500, 200, 300, 60}, {300, 60});
    auto* row = engine::Node::create();
    row->setContentSize({300, 60});
    list->addItem(row);
    list->setTarget([&](engine::Node*, int) { ++rows; });
    XButton* plus = layer->addButton({"data/test/b1.png"}, {200, 400}, [&] { ++pluses; });
    plus->_clickInterval = 0;  // a stepper's plus takes quick taps of its own
    frame();
    // Three taps 0.2 s apart on each: the third begins 0.4 s after the click, in the next wall-clock second.
    std::int64_t at = 1'000'000'800;
    for (const engine::Vec2 spot : {engine::Vec2{250, 225}, engine::Vec2{650, 230}, engine::Vec2{250, 425}}) {
        for (int i = 0; i < 3; ++i, at += 200) {
            setCurrentTimeMillis(at);
            tap(spot);
        }
        at += 2000;
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(pluses, 3);
    // Past the time of a double tap after the chain's last tap, a tap is one of its own.
    setCurrentTimeMillis(at);
    tap({250, 225});
    tap({650, 230});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(rows, 2);
}

TEST_F(ControlTest, AMenuThatClosesOnAnyTapOutlivesTheQuickTapsOfTheClickThatOpenedIt) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    int opened = 0, actions = 0;
    const auto menuOpen = [] { return LayerManager::Instance()->getDialogByTag(XDropDownMenu::kTag) != nullptr; };
    // The menu opens with its entry just under the spot of the button (200-300, 200-250) that opened it.
    layer->addButton({"data/test/b1.png"}, {200, 200}, [&] {
        ++opened;
        auto* menu = XDropDownMenu::create();
        auto* entry = XDropDownButton::create();
        entry->setup(engine::Vec2{0, 0}, "data/test/row1.png", "", "");
        entry->_callback = [&](engine::Node*) { return ++actions, true; };
        menu->addMenuItem(entry);
        menu->_showPos = {200, 150};
        menu->_touchClose = true;
        menu->show();
    });
    frame();
    // A tap at a time of the wall clock (milliseconds past 1'000'000'000), and the frame after it.
    const auto tapAt = [&](std::int64_t millis, engine::Vec2 at) {
        setCurrentTimeMillis(1'000'000'000 + millis);
        tap(at);
        frame();
    };
    tapAt(100, {250, 225});
    ASSERT_TRUE(menuOpen());
    // The second and third taps of a triple tap, on the entry and beside it: neither presses nor closes.
    tapAt(300, {250, 195});
    tapAt(500, {250, 230});
    EXPECT_TRUE(menuOpen());
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(opened, 1);
    // A tap of its own beside the entry, on the button behind the menu, closes the menu; a quick one after it
    // doesn't open it again.
    tapAt(1000, {250, 230});
    EXPECT_FALSE(menuOpen());
    tapAt(1200, {250, 230});
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(opened, 1);
    // Opened again, a tap of its own on the entry runs it.
    tapAt(3000, {250, 225});
    tapAt(3500, {250, 195});
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(menuOpen());
}

TEST_F(ControlTest, ButtonThatClosesItsScreenIsNotUsedAfterFree) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    XButton* button = layer->addButton({"data/test/b1.png"}, {0, 0}, [&] { layer->removeFromParent(); });
    (void)button;
    tap({50, 25});  // asan would report a use after free here
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the dialog stack is left
}

struct TestPanel : XPanel {
    static TestPanel* create(int tag, const std::string& bg, bool page = false) {
        auto* p = engine::make<TestPanel>();
        p->setTag(tag);
        p->init();
        p->addBackground(bg);
        if (bg.find("small") != std::string::npos) p->_showPos = PANEL_POS_CENTER;
        (void)page;
        return p;
    }
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

using StackTest = UiTest;

TEST_F(StackTest, PlacesDropsDuplicatesAndAnnouncesPages) {
    std::vector<bool> pushMode;
    XSubscriptions subs;
    subs.on(kEventPushMode, [&](void* data) { pushMode.push_back(data != nullptr); });

    auto* small = TestPanel::create(1, "data/commonui/screensmall.png");
    small->show();
    EXPECT_EQ(small->getPosition(), engine::Vec2(247, 175));
    auto* again = TestPanel::create(0, "data/commonui/screensmall.png");
    again->show();
    auto* zero = TestPanel::create(0, "data/commonui/screensmall.png");
    zero->show();  // a second tag-0 panel is dropped
    EXPECT_EQ(LayerManager::Instance()->panels().size(), 2u);

    auto* page = TestPanel::create(2, "data/commonui/screenfull.png");
    page->push();
    EXPECT_EQ(pushMode.back(), true);
    auto* page2 = TestPanel::create(3, "data/commonui/screenfull.png");
    page2->push();
    EXPECT_FALSE(page->isVisible());
    page2->close();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->refreshes, 1);
    LayerManager::Instance()->closeAllPanel();
    EXPECT_EQ(pushMode.back(), false);
    EXPECT_EQ(LayerManager::Instance()->panels().size(), 2u);  // dialogs stay
}

TEST_F(StackTest, ReplaceWithoutPageOpensADialog) {
    auto* p = TestPanel::create(5, "data/commonui/screenfull.png");
    p->replace();
    EXPECT_FALSE(p->_isPage);
}

TEST_F(StackTest, SceneChangeEmptiesTheStackSoBoxesOpenAgain) {
    messageBox(std::string("first"));
    ASSERT_NE(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
    auto* next = XBaseScene::create();
    engine::Director::getInstance()->replaceScene(next);
    frame();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
    XTipsLayer* box = messageBox(std::string("second"));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), box);
    EXPECT_EQ(box->getParent(), LayerManager::Instance());
}

TEST_F(StackTest, ModalMaskSwallowsAndOkRunsAfterClose) {
    auto* behind = Probe::make({0, 0, 960, 640});
    scene->addChild(behind);
    int oks = 0;
    XTipsLayer* box = messageBox(std::string("Sure?"), [&] {
        ++oks;
        EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
        messageBox(std::string("again"));  // a callback may open another box at once
    });
    EXPECT_EQ(box->okButton()->getPosition(), engine::Vec2(145, 30));
    frame();
    tap({10, 10});  // outside the box: the mask takes it
    EXPECT_EQ(behind->began, 0);
    const engine::Vec2 ok = box->okButton()->getGlobalPosition() + engine::Vec2{80, 40};
    tap(ok);
    EXPECT_EQ(oks, 1);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
}

TEST_F(StackTest, ToastsStartOneEveryTick) {
    XTimerTips::Instance()->AttachScene(scene);
    for (int i = 0; i < 10; ++i) toast("tip " + std::to_string(i));
    EXPECT_EQ(XTimerTips::Instance()->queue().size(), 10u);
    frames(1.0f);
    EXPECT_LT(XTimerTips::Instance()->queue().size(), 8u);
    frames(2.5f);
    EXPECT_TRUE(XTimerTips::Instance()->queue().empty());
    XTimerTips::Instance()->DeAttachScene();
    toast("lost");
    EXPECT_TRUE(XTimerTips::Instance()->queue().empty());
}

}  // namespace

namespace {

TEST_F(StackTest, AToastsBoxHoldsItsTextAndALongTextBreaksWithinTheScreen) {
    XTimerTips::Instance()->AttachScene(scene);
    const std::string texts[] = {
        "Saved.",
        "Join a country first: Hermit Yun in Mirehold offers the choice.",
        "Join a country first: Hermit Yun in Mirehold offers the choice, and the market stones of the capital wait for "
        "your stall once you have one.",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        toast(text);
        frames(0.35f);
        const XTextNode* label = nullptr;
        const engine::Node* box = nullptr;
        for (const auto& child : XTimerTips::Instance()->getChildren()) {
            if (auto* t = dynamic_cast<XTextNode*>(child.get()); t && t->getString() == text) label = t;
        }
        ASSERT_NE(label, nullptr);
        for (const auto& child : XTimerTips::Instance()->getChildren()) {
            if (child.get() != label && child->getPosition() == label->getPosition()) box = child.get();
        }
        ASSERT_NE(box, nullptr);
        const engine::Rect outer = box->getBoundingBox(), inner = label->getBoundingBox();
        EXPECT_GE(box->getContentSize().width, 1);
        EXPECT_LE(outer.getMinX(), inner.getMinX());
        EXPECT_GE(outer.getMaxX(), inner.getMaxX());
        EXPECT_LE(outer.getMinY(), inner.getMinY());
        EXPECT_GE(outer.getMaxY(), inner.getMaxY());
        EXPECT_LE(outer.size.width, 960);
    }
    XTimerTips::Instance()->DeAttachScene();
}

TEST_F(StackTest, MarqueeWithoutASpeedStillEnds) {
    uiEnvironment().marqueeSpeed = [] { return 0; };
    auto* strip = XMarqueeTips::create();
    scene->addChild(strip, XMarqueeTips::kZOrder);
    strip->AttachScene(scene);
    strip->showTips("<font color=#FF0000>Double rewards</font> tonight");
    frames(0.5f);
    EXPECT_TRUE(strip->isActive());
    frames(30);
    EXPECT_FALSE(strip->isActive());
    EXPECT_TRUE(strip->queue().empty());
    uiEnvironment().marqueeSpeed = nullptr;
}

TEST_F(StackTest, RichTextRefusesPathsFromOtherPlayers) {
    picture("data/icon/ok.png", 20, 20);
    auto* text = XRichText::create();
    text->setString(
        "a<img src='data/icon/ok.png'/><img src='/etc/passwd'/><img src='../../x.png'/>"
        "<img src='data/icon/missing.png'/><ani plist='../fx' delay=80/><ani plist='/fx'/>b",
        "", 24, 0xFFFFFF, true, {});
    EXPECT_EQ(text->elementCount(), 3u);  // "a", the safe picture and "b"
    EXPECT_EQ(XCreateAnimateByPlists("../../secret", 0.1f), nullptr);
}

}  // namespace
