/*
 * Drives lists, tabs, buttons, menus and text controls with dispatched touches, input-method text
 * and stepped frames, and checks their layout, their state and what their callbacks received. A
 * control is added to the scene, a frame lets its layout settle, and only then is it touched,
 * because touch points are worked out from the settled positions. World y grows upwards, so the
 * first row of a list has the highest y. Some callbacks remove their own control or its rows, to
 * prove that nothing touches the freed object after the call.
 */
#include <algorithm>
#include <utility>

#include "platform/engine/ime.h"
#include "ui/drop_down_menu.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui_fixture.h"

namespace {

using engine::TouchPhase;
using WidgetTest = UiTest;

// A bare node with a size and no touch handling, so a tap on it can only be reported by the list
// around it.
engine::Node* cell(engine::Size size) {
    auto* node = engine::Node::create();
    node->setContentSize(size);
    return node;
}

TEST_F(WidgetTest, ListLaysOutAGridAndReportsTaps) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    CCXList* list = layer->addList({100, 100, 210, 300}, {100, 50}, 2, {10, 5});
    for (int i = 0; i < 5; ++i) list->addItem(cell({100, 50}));
    // Five cells in two columns make three rows: 2 * 100 + 10 = 210 wide and 3 * 50 + 2 * 5 = 160
    // high. The last row sits at y 0, and row(1), in the top row's second column, at x 100 + 10 =
    // 110 and y 160 - 50 = 110.
    EXPECT_EQ(list->container()->getContentSize(), engine::Size(210, 160));
    EXPECT_EQ(list->row(4)->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(list->row(1)->getPosition(), engine::Vec2(110, 110));
    EXPECT_EQ(list->getItem(0, 2), list->getItem(2));
    EXPECT_EQ(list->getItem(0, 3), nullptr);

    std::vector<int> taps;
    list->setTarget([&](engine::Node*, int index) { taps.push_back(index); });
    frame();
    // Row 1 shows at (210, 350)-(310, 400) in the world: the container is top-aligned.
    tap({250, 370});
    drag({250, 370}, {271, 370});  // 21 points of travel cancel the tap
    EXPECT_EQ(taps, std::vector<int>{1});
}

TEST_F(WidgetTest, AThousandRowsAreLaidOutOnceAndShowWhereTheyEnd) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    struct Case {
        int columns;
        bool horizontal;
        engine::Size container;  // for 1,000 cells of 90 x 40 with gaps of 10 and 5
        engine::Vec2 last;
    };
    // One column: 1000 * 40 + 999 * 5 = 44,995 high. Three columns need 334 rows: 334 * 40 + 333 *
    // 5 = 15,025, with the last cell alone in its row at x 0. Sideways with two cells to a column
    // there are 500 columns: 500 * 90 + 499 * 10 = 49,990 wide, and the last cell starts 90 before
    // that end.
    for (const Case& c : {Case{1, false, {90, 44995}, {0, 0}}, Case{3, false, {290, 15025}, {0, 0}},
                          Case{2, true, {49990, 85}, {49900, 0}}}) {
        SCOPED_TRACE(c.columns);
        CCXList* list = layer->addList({0, 0, 300, 200}, {90, 40}, c.columns, {10, 5});
        // Set before the first item, so that all cells are placed in the same direction.
        list->_horizontal = c.horizontal;
        list->addItem(cell({90, 40}));
        frame();
        // Taken after the first row has settled, so the difference covers just the 999 rows that
        // follow: 999 placements when added and 1,000 in the final layout make 1,999.
        const std::size_t placed = list->rowsPlaced();
        std::vector<std::pair<engine::Node*, engine::Vec2>> shown;  // each cell and its place on screen when added
        for (int i = 1; i < 1000; ++i) {
            auto* added = cell({90, 40});
            list->addItem(added);
            // Measured in the world, not in the container: the container grows with each row, so a
            // cell's local position may change while its place on screen must not.
            shown.emplace_back(added, added->convertToWorldSpace({0, 0}));
        }
        frame();
        // Once when added and once when the frame settles the layout; laying all out again per row was 500,000.
        EXPECT_LE(list->rowsPlaced() - placed, 2000u);
        EXPECT_EQ(list->container()->getContentSize(), c.container);
        EXPECT_EQ(list->row(999)->getPosition(), c.last);
        const auto moved = std::count_if(shown.begin(), shown.end(), [](const auto& cellAndPlace) {
            return cellAndPlace.first->convertToWorldSpace({0, 0}) != cellAndPlace.second;
        });
        EXPECT_EQ(moved, 0) << "cells that showed elsewhere before the layout settled";
    }
}

TEST_F(WidgetTest, ListDragSnapsBackAndGlides) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    CCXList* list = layer->addList({0, 0, 300, 200}, {300, 50});
    for (int i = 0; i < 20; ++i) list->addItem(cell({300, 50}));  // 1000 high in a 200-high window
    frame();
    // The container's y with the first row at the window's top edge, here -800. At y 0 the last
    // row rests on the bottom edge, so -800 to 0 is the range a settled list stays in.
    const float top = 200 - 1000;
    EXPECT_EQ(list->getContainerPos().y, top);

    // Dragging down past the first row springs back.
    drag({150, 160}, {150, 100});
    // The spring back runs over frames, so the position is compared only after enough of them.
    frames(0.7f);
    EXPECT_FLOAT_EQ(list->getContainerPos().y, top);

    // A flick up glides on by its release delta and stays in range.
    touch(TouchPhase::Began, {150, 20});
    touch(TouchPhase::Moved, {150, 60});
    touch(TouchPhase::Moved, {150, 100});
    touch(TouchPhase::Ended, {150, 130});  // 30 points since the last move
    frames(0.7f);
    // The two moves carry the list 80 points and the glide adds the last 30: -800 + 110 = -690,
    // well inside the range, so no spring back blurs the result.
    EXPECT_NEAR(list->getContainerPos().y, top + 80 + 30, 0.5f);

    // A glide past the bottom edge springs back in the frames after it ends.
    list->setContainerPos({0, -20});
    // The move brings the list from -20 to 0, and the release, 150 points further on, sends it
    // past the edge. The longer wait covers the glide and then the spring back.
    touch(TouchPhase::Began, {150, 20});
    touch(TouchPhase::Moved, {150, 40});
    touch(TouchPhase::Ended, {150, 190});
    frames(1.5f);
    EXPECT_FLOAT_EQ(list->getContainerPos().y, 0);

    // A short list snaps back to the top and never glides.
    list->reset();
    for (int i = 0; i < 2; ++i) list->addItem(cell({300, 50}));
    drag({150, 150}, {150, 50});
    frames(0.7f);
    // Two rows are 100 high in a window of 200, so the top position is 200 - 100 = 100, above the
    // 0 that ends the range of a long list.
    EXPECT_FLOAT_EQ(list->getContainerPos().y, 100);
}

TEST_F(WidgetTest, ButtonsOutsideTheListWindowCannotBePressed) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    CCXList* list = layer->addList({0, 0, 300, 100}, {300, 100});
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        auto* row = XLayer::create();
        row->setContentSize({300, 100});
        row->addButton({"data/test/b1.png"}, {0, 0}, [&] { ++clicks; });
        list->addItem(row);
    }
    frame();
    // The second row lies under the window, at y -100 to 0: its button's hit box holds (50, -75).
    tap({50, -75});
    EXPECT_EQ(clicks, 0);
    // The tap that must work comes second, so the limit on repeated clicks can't be what kept the
    // count at zero before it.
    tap({50, 25});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, RowCallbackMayEmptyTheList) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    CCXList* list = layer->addList({0, 0, 300, 200}, {300, 50});
    for (int i = 0; i < 3; ++i) list->addItem(cell({300, 50}));
    // reset() drops the row whose tap is still being handled, so the list must keep what it needs
    // alive until the callback returns.
    list->setTarget([&](engine::Node*, int) { list->reset(); });
    frame();
    // Three rows fill 150 of the 200 points from the top down, so y 175 falls in the first row.
    tap({150, 175});  // asan watches the row that is let go inside its own callback
    EXPECT_EQ(list->size(), 0);
}

TEST_F(WidgetTest, ChoiceListKeepsOneRowChosen) {
    std::vector<int> chosen;
    auto* list = XChoiceList::create(
        {0, 0, 300, 180}, {300, 60}, [&](int i) { chosen.push_back(i); }, "data/test/row1.png", "data/test/row2.png");
    scene->addChild(list);
    // Three rows of 60 fill the window exactly: row 0 spans y 120 to 180, row 1 spans 60 to 120
    // and row 2 spans 0 to 60. The taps at 90 and 150 therefore pick rows 1 and 0.
    for (int i = 0; i < 3; ++i) list->addItem(cell({300, 60}));
    frame();
    tap({150, 90});
    tap({150, 90});  // the same row again: no new call
    tap({150, 150});
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_EQ(list->row(0)->getState(), 1);
    EXPECT_EQ(list->row(1)->getState(), 0);
}

TEST_F(WidgetTest, TabsSelectOneAndCallOnce) {
    std::vector<int> picked;
    // The tabs start at x 0, 110 and 220, each 100 wide, and y 500 to 550. The first one is
    // selected from the start, without a call.
    auto* host = XTabHost::create({{"data/test/b1.png", "data/test/b2.png"},
                                   {"data/test/b1.png", "data/test/b2.png"},
                                   {"data/test/b1.png", "data/test/b2.png"}},
                                  {0, 500}, {110, 0}, [&](int i) { picked.push_back(i); });
    scene->addChild(host);
    frame();
    tap({50, 525});  // already selected
    EXPECT_TRUE(picked.empty());
    tap({160, 525});
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_TRUE(host->tab(1)->isSelected());
    EXPECT_FALSE(host->tab(0)->isSelected());
    host->tab(2)->setEnable(false);
    touch(TouchPhase::Began, {50, 525});
    touch(TouchPhase::Ended, {80, 525});  // slid 30 points: the earlier picture returns
    EXPECT_FALSE(host->tab(0)->isSelected());
    EXPECT_EQ(host->tab(2)->getState(), XButtonState::Disabled);
    // Selecting from code runs the callback just as a tap does, so a callback that calls select()
    // for another tab would be entered again.
    host->select(0);
    EXPECT_EQ(picked, (std::vector<int>{1, 0}));
}

TEST_F(WidgetTest, CallbacksMayFreeTheirOwnControl) {
    // A tab row and a held button whose callbacks take them off the screen: asan watches what follows the call.
    XTabHost* host = nullptr;
    // The callback captures host by reference, and host is null until create returns. It works
    // only because creating the row calls nothing.
    host = XTabHost::create({{"data/test/b1.png", "data/test/b2.png"}, {"data/test/b1.png", "data/test/b2.png"}},
                            {0, 500}, {110, 0}, [&](int) { host->removeFromParent(); });
    scene->addChild(host);
    auto* run = XRunButton::create();
    run->setup(engine::Vec2{300, 0}, "data/test/b1.png", "", "");
    run->_callback = [run](engine::Node*) { return run->removeFromParent(), true; };
    scene->addChild(run);
    auto* box = XCheckBox::create();
    box->setup(engine::Vec2{600, 0}, "data/test/b1.png", "data/test/b2.png", nullptr);
    box->setTarget([box](engine::Node*) { box->removeFromParent(); });
    scene->addChild(box);
    frame();
    tap({160, 525});
    touch(TouchPhase::Began, {310, 10});
    // Held over five frames, so the callback may run while the finger is still down; the release
    // must then cope with a button that has already left the scene.
    frames(0.2f);
    touch(TouchPhase::Ended, {310, 10});
    tap({610, 10});
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the dialog stack is left
}

TEST_F(WidgetTest, TabGroupEndsWithItsLastTab) {
    engine::Ptr<XTabButtonGroup> group = XTabButtonGroup::create();
    // A plain pointer that keeps nothing alive. It stays valid below only as long as the tabs hold
    // the group.
    XTabButtonGroup* raw = group.get();
    {
        engine::Ptr<XTabButton> a(XTabButton::create()), b(XTabButton::create());
        a->setGroup(group);
        b->setGroup(group);
        // Gives up the test's own reference. Once the pool has let go too, the tabs are the
        // group's only owners, and reading raw would be a use after free if they didn't hold it
        // strongly.
        group.reset();
        frame();  // the pool lets go of its references
        EXPECT_EQ(raw->tabs().size(), 2u);
    }
}

TEST_F(WidgetTest, CheckBoxRunButtonAndDropDownMenu) {
    auto* box = XCheckBox::create();
    box->setup(engine::Vec2{0, 0}, "data/test/b1.png", "data/test/b2.png", nullptr);
    bool seen = false;
    // The node handed to the callback is the check box itself, which makes the cast valid.
    box->setTarget([&](engine::Node* b) { seen = static_cast<XCheckBox*>(b)->getSelected(); });
    scene->addChild(box);
    frame();
    touch(TouchPhase::Began, {10, 10});
    EXPECT_TRUE(seen);  // toggled at touch begin; the callback sees the new state
    touch(TouchPhase::Ended, {10, 10});

    auto* run = XRunButton::create();
    run->setup(engine::Vec2{300, 0}, "data/test/b1.png", "", "");
    int calls = 0;
    run->_callback = [&](engine::Node*) { return ++calls, true; };
    scene->addChild(run);
    touch(TouchPhase::Began, {310, 10});
    // Ten frames: the button calls three times while it is held, and the release adds a fourth
    // call.
    frames(0.4f);
    EXPECT_EQ(calls, 3);
    touch(TouchPhase::Ended, {310, 10});
    EXPECT_EQ(calls, 4);

    auto* menu = XDropDownMenu::create();
    int actions = 0;
    for (int i = 0; i < 3; ++i) {
        auto* entry = XDropDownButton::create();
        entry->setup(engine::Vec2{0, 0}, "data/test/row1.png", "", "");
        entry->_callback = [&](engine::Node*) { return ++actions, true; };
        menu->addMenuItem(entry);
    }
    menu->_showPos = {600, 300};
    menu->_touchClose = true;
    menu->show();
    // Three entries, each 60 high like row1.png.
    EXPECT_FLOAT_EQ(menu->getMenuButtonHeight(), 180);
    frame();
    // The clock has stood still since SetUp, so it is moved on to make the next tap count as one
    // of its own.
    nextSecond();
    // With the menu at (600, 300), the first of three entries spans y 420 to 480 and the last
    // starts at 300.
    tap({650, 430});  // the first entry, on top
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XDropDownMenu::kTag), nullptr);
}

struct Observer : XTextFieldDelegate {
    // Returning true refuses the text. Anything but "no" is let through to the field's own limit.
    bool onTextFieldInsertText(XTextField*, const char* text, unsigned) override { return std::string(text) == "no"; }
};

TEST_F(WidgetTest, TypingThroughTheInputMethodWithLimits) {
    auto* field = XTextField::textFieldWithPlaceHolder("Name", {200, 40}, XTextAlign::Left, "font.ttf", 24);
    field->setPosition({100, 100});
    // Puts the lower left corner at the position, so the field covers x 100 to 300 and y 100 to
    // 140 and the tap below lands inside.
    field->setAnchorPoint({0, 0});
    field->setCharCountLimit(10);
    Observer observer;
    field->_delegate = &observer;
    scene->addChild(field);
    frame();
    tap({150, 120});
    ASSERT_TRUE(field->isAttached());
    auto* ime = engine::IMEDispatcher::getInstance();
    ime->dispatchInsertText("abcd");
    // Each of these three-byte characters counts as two. Text that would pass the limit is refused
    // whole: none of the four is kept, although three would fit.
    ime->dispatchInsertText("\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad");  // 4 + 8 > 10
    // Within the limit, as 4 + 2 is 6, so only the delegate can be what refuses it.
    ime->dispatchInsertText("no");
    EXPECT_EQ(field->getString(), "abcd");
    ime->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "abc");
    tap({600, 600});  // a tap elsewhere closes the keyboard
    EXPECT_FALSE(field->isAttached());
    // Typed text goes to the control that holds the keyboard, so the field must no longer receive
    // any.
    ime->dispatchInsertText("x");
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(WidgetTest, EditBoxFiltersWhatIsTyped) {
    auto* box = XEditBox::create({300, 48}, "data/test/row1.png");
    box->setNumberMode(true, 1, 100);
    box->setPosition({0, 0});
    scene->addChild(box);
    frame();
    tap({100, 24});
    ASSERT_TRUE(box->isEditing());
    auto* ime = engine::IMEDispatcher::getInstance();
    ime->dispatchInsertText("12");
    ime->dispatchInsertText("a");
    EXPECT_EQ(box->getText(), "12");
    // Together with "12" this makes 123456789012345, more than a 32-bit int holds. The conversion
    // must stop at a limit instead of wrapping round, or the range of 1 to 100 would be applied to
    // a meaningless number.
    ime->dispatchInsertText("3456789012345");
    box->closeKeyboard();
    EXPECT_EQ(box->getText(), "100");  // saturated, then clamped

    auto* name = XEditBox::create({300, 48}, "data/test/row1.png");
    name->setNormalMode(true);
    // Each Chinese character counts as two, so two of them fill the limit; a third would make 6
    // and the space 5, and both are refused.
    name->setMaxLength(4);
    name->setPosition({0, 200});
    scene->addChild(name);
    frame();
    tap({100, 224});
    ime->dispatchInsertText("\xe6\x9e\x97\xe9\xa3\x8e");
    ime->dispatchInsertText("\xe4\xb8\xad");
    ime->dispatchInsertText(" ");
    EXPECT_EQ(name->getText(), "\xe6\x9e\x97\xe9\xa3\x8e");
    // Gives up the keyboard before the next box is tapped, so that the keys below have one
    // receiver.
    name->closeKeyboard();

    // The masked box holds to its limit too, key by key.
    auto* password = XEditBox::create({300, 48}, "data/test/row1.png");
    password->setMaxLength(6);
    password->setSecureMode(true);
    password->setPosition({0, 400});
    scene->addChild(password);
    frame();
    tap({100, 424});
    ASSERT_TRUE(password->isEditing());
    // Sent one at a time, because each key has to be checked against the real text's length. The
    // first six fit and the last two are dropped.
    for (const char* key : {"s", "e", "c", "r", "e", "t", "!", "?"}) ime->dispatchInsertText(key);
    EXPECT_EQ(password->getText(), "secret");
    EXPECT_EQ(password->displayedText(), "******");
}

struct Links : IEditEvent {
    // Keeps the links in the order of the taps, so the size of the list also tells how many taps
    // were reported.
    void onEditClick(XRichEdit*, XEditElement* e) override { clicked.push_back(e->link); }
    std::vector<std::string> clicked;
};

TEST_F(WidgetTest, RichEditReportsLinksAndTakesTypedText) {
    auto* edit = XRichEdit::create();
    edit->setup("", {400, 100}, "font.ttf", 24, 0xFFFFFF);
    edit->setPosition({0, 0});
    Links links;
    edit->_editEvent = &links;
    edit->setString("<a href='role:7'>Lin</a> hello");
    scene->addChild(edit);
    frame();
    ASSERT_EQ(edit->lines().size(), 1u);
    // The top line spans y 71 to 100; "Lin" is at x 0 to about 39.
    tap({10, 85});
    EXPECT_EQ(links.clicked, std::vector<std::string>{"role:7"});
    tap({70, 85});  // plain text after the name
    EXPECT_EQ(links.clicked.size(), 1u);
    // With this set, a tap on the plain part of the line is reported too; the same point gave
    // nothing just before.
    edit->_linkLine = true;
    tap({70, 85});
    EXPECT_EQ(links.clicked.size(), 2u);

    auto* input = XRichEdit::create();
    input->setup("", {400, 100}, "font.ttf", 24, 0xFFFFFF);
    input->setPosition({0, 300});
    input->_readOnly = false;
    input->_maxCount = 50;
    scene->addChild(input);
    frame();
    tap({100, 350});
    auto* ime = engine::IMEDispatcher::getInstance();
    // At two counts per character, 25 fill the limit of 50 and the 26th is refused.
    for (int i = 0; i < 26; ++i) ime->dispatchInsertText("\xe4\xb8\xad");
    EXPECT_EQ(input->_charCount, 50);
    // Must remove a whole character and both its counts, 50 to 48. Otherwise the insert that
    // follows wouldn't bring the count back to exactly 50.
    ime->dispatchDeleteBackward();
    ime->dispatchInsertText("\xe4\xb8\xad");
    EXPECT_EQ(input->_charCount, 50);
    // The count is full, so this must be refused as well, whatever the text holds.
    ime->dispatchInsertText("&12");
    EXPECT_EQ(input->_charCount, 50);
}

TEST_F(WidgetTest, RichEditScrollsATallText) {
    auto* edit = XRichEdit::create();
    edit->setup("", {400, 87}, "font.ttf", 24, 0xFFFFFF);  // three lines of 29
    std::string text;
    for (int i = 0; i < 10; ++i) text += std::to_string(i) + "\n";
    // Cuts the last line break, which would otherwise add an empty eleventh line.
    edit->setString(text.substr(0, text.size() - 1));
    scene->addChild(edit);
    frame();
    ASSERT_EQ(edit->lines().size(), 10u);
    // Ten lines exist, but only the three that fit in the window have nodes.
    EXPECT_EQ(edit->contentNode()->getChildrenCount(), 3u);
    // Two moves of 29 points each, which scroll by exactly two lines.
    drag({200, 10}, {200, -48}, 2);
    EXPECT_EQ(edit->scrollY(), -58);
    drag({200, 10}, {200, -1000}, 2);
    // Ten lines are 290 high and the window 87, so scrolling ends at -203 however far the finger
    // goes; the drag back stops at 0 in the same way.
    EXPECT_EQ(edit->scrollY(), -(290 - 87));
    drag({200, 10}, {200, 2000}, 2);
    EXPECT_EQ(edit->scrollY(), 0);
}

TEST_F(WidgetTest, LabelCountsUpAndStaysDone) {
    auto* label = engine::make<XLabel>();
    scene->addChild(label);
    label->setString("100");
    label->setStringWithEffect(100, 200, 2, true);
    EXPECT_TRUE(label->isDone());  // true while counting
    // Stepped one by one, because the value checked next belongs to exactly 24 frames, one of the
    // two seconds; frames(1.0f) could step once more.
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_EQ(label->getString(), "151");
    frames(1.1f);
    EXPECT_EQ(label->getString(), "200");
    EXPECT_FALSE(label->isDone());
    // A string set after the count has ended doesn't stay: by the next frame the label shows the
    // end value.
    label->setString("7");
    frame();
    EXPECT_EQ(label->getString(), "200");
    // From 5 to 5 there is nothing to count, so the label keeps the text it shows.
    label->setStringWithEffect(5, 5, 1, true);
    EXPECT_EQ(label->getString(), "200");
}

}  // namespace
