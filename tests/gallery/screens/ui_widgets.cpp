// The toolkit's other widgets: buttons in their states and check boxes, a pop-up menu over tabs, a grid beside a
// single-choice list, a full-screen page under a small dialog, rich text with links, emoticons and the notice strip,
// and the inputs with a counting number.

#include <string>

#include "gallery/gallery.h"
#include "platform/engine/caches.h"
#include "ui/drop_down_menu.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/layer.h"
#include "ui/notices.h"
#include "ui/panel.h"
#include "ui/rich_edit.h"
#include "ui/rich_text.h"
#include "ui/text_field.h"

namespace {

constexpr TextId kOk{10000020};
// This button has two pictures where kCommon has three, so the screen below covers both sets.
const XButtonPictures kAskOk{"data/commonui/askok1.png", "data/commonui/askok2.png"};
const XButtonPictures kCommon{"data/commonui/btncommon1.png", "data/commonui/btncommon2.png",
                              "data/commonui/btncommon3.png"};

// The scene holds the layer once it is added; the pointer is returned so the caller can go on
// placing widgets on it.
XLayer* page(engine::Scene& scene) {
    auto* layer = XLayer::create();
    layer->addBackground("data/commonui/screenfull.png");
    scene.addChild(layer);
    return layer;
}

// The tag is given in the constructor so that createScreen can pass it along; the page and the
// dialog below get 2 and 3 and stay distinct.
class GalleryPanel : public XPanel {
public:
    explicit GalleryPanel(int tag) { setTag(tag); }
};

}  // namespace

GALLERY_SCREEN(ui_buttons_and_checks) {
    XLayer* layer = page(scene);
    layer->addButton(kAskOk, {80, 400}, [] {});
    // The pressed state is set by hand, since no finger is on the button when the picture is
    // taken.
    layer->addButton(kAskOk, {280, 400}, [] {})->setState(XButtonState::Pressed);
    layer->addButton(kCommon, {480, 400}, [] {})->setEnable(false);
    layer->addTextButton(kCommon, {680, 400}, kOk, [] {}, {.size = 26, .color = {70, 40, 10}});
    // Three boxes at x 100, 260 and 420: clear, checked, and clear but disabled. The 100.0f makes
    // the sum a float; an int computed from i would be a narrowing conversion inside the braces
    // and would not compile.
    for (int i = 0; i < 3; ++i) {
        auto* box = XCheckBox::create();
        box->setup(engine::Vec2{100.0f + 160 * i, 250}, "data/ccx/checkbox1.png", "data/ccx/checkbox2.png",
                   "data/ccx/checkbox3.png");
        box->setSelected(i == 1);
        if (i == 2) box->setEnable(false);
        layer->addChild(box);
    }
    layer->addButton({"data/commonui/close1.png", "data/commonui/close2.png"}, {600, 240}, [] {});
}

GALLERY_SCREEN(ui_menu_over_tabs) {
    XLayer* layer = page(scene);
    // The tabs are laid out before the menu is shown, so that it opens over them.
    layer
        ->addTabs({{"data/ccx/tab1.png", "data/ccx/tab2.png"},
                   {"data/ccx/tab1.png", "data/ccx/tab2.png"},
                   {"data/ccx/tab1.png", "data/ccx/tab2.png"}},
                  {60, 540}, {150, 0}, [](int) {})
        ->select(2);
    auto* menu = XDropDownMenu::create();
    for (int i = 0; i < 4; ++i) {
        auto* entry = XDropDownButton::create();
        entry->setup("data/ccx/menuitem1.png", "data/ccx/menuitem2.png", "");
        menu->addMenuItem(entry);
    }
    // The place and the close-on-touch setting are given before show(), which takes no arguments
    // of its own.
    menu->_showPos = {600, 200};
    menu->_touchClose = true;
    menu->show();
}

GALLERY_SCREEN(ui_grid_and_choice_list) {
    XLayer* layer = page(scene);
    // Four cells of 100 with three gaps of 10 fill the width of 430 exactly. Fourteen cells make
    // rows of 4, 4, 4 and 2, and four rows need the same 430 in height, so the whole grid is in
    // view.
    CCXList* grid = layer->addList({40, 80, 430, 430}, {100, 100}, 4, {10, 10});
    for (int i = 0; i < 14; ++i) {
        // There are six pictures, numbered 0 to 5, so the seventh cell starts over with the first
        // one.
        auto* cell = engine::Sprite::create("data/commonui/itemsuit" + std::to_string(i % 6) + ".png");
        // Places the sprite by its lower-left corner, so that it fills the cell and is not centred
        // on the cell's corner.
        cell->setAnchorPoint({0, 0});
        grid->addItem(cell);
    }
    auto* choice = XChoiceList::create(
        {500, 80, 420, 430}, {420, 64}, [](int) {}, "data/ccx/rowbg1.png", "data/ccx/rowbg2.png");
    layer->addChild(choice);
    // Eight rows of 64 come to 512 points, more than the 430 in view, so the last ones lie beyond
    // the edge.
    for (int i = 0; i < 8; ++i) {
        auto* row = XLayer::create();
        row->setContentSize({420, 64});
        row->addLabel("Row " + std::to_string(i + 1), {20, 20}, {.size = 26});
        choice->addItem(row);
    }
    // The choice is made once the rows are in the list; before the loop there would be nothing to
    // mark.
    choice->choose(2);
}

GALLERY_SCREEN(ui_page_under_dialog) {
    auto* full = createScreen<GalleryPanel>(2);
    full->dressFullScreen("data/commonui/screenfull.png");
    full->addLabel("A full-screen page", centre(480, 580), {.size = 30});
    // The page is pushed and the dialog after it is shown; this order leaves the dialog on top.
    full->push();
    auto* small = createScreen<GalleryPanel>(3);
    small->dressSmall("data/commonui/screensmall.png", {400, 226});
    small->addLabel("A small dialog", centre(233, 145), {.size = 26});
    small->show();
}

[[maybe_unused]] static const bool galleryRichText = mirewood_test::registerScreen({
    .name = "ui_rich_text",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            page(scene);
            // Loaded before the texts are set, because the &01, &12 and &05 codes below are drawn
            // as emoticons from sprite frames.
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
            auto* text = XRichText::create();
            // The tags write their colours in two ways, quoted with # and bare with 0x, so the
            // parser is tried on both. The size of 30 applies to the one word inside its tag, and
            // the rest keeps the 26 passed below.
            text->setString(
                "Notice: <font color='#FFD700'>the world boss</font> appears in <font color=0x00FF00 "
                "size=30>Mirewood</font>!",
                "", 26, 0xFFFFFF, true, {});
            text->setAnchorPoint({0, 0});
            text->setPosition({60, 420});
            scene.addChild(text);
            auto* edit = XRichEdit::create();
            edit->setup("", {600, 160}, "", 24, 0xFFFFFF);
            // Two links of different kinds, role and item, each with a coloured name inside, and a
            // line break between the sentences.
            edit->setString(
                "<a href='role:1'><font color=#66CCFF>Lin Feng</font></a>: ready &01 &12 for the "
                "dungeon?\n<a href='item:9'><font color=#FF9900>[Jade Sword]</font></a> drops at "
                "the Deepwood &05");
            edit->setPosition({60, 150});
            scene.addChild(edit);
            auto* strip = XMarqueeTips::create();
            scene.addChild(strip, XMarqueeTips::kZOrder);
            // The strip is put in the scene at its own z-order and attached to it before a notice
            // is given to show.
            strip->AttachScene(&scene);
            strip->showTips("<font color=#FF6666>Server notice:</font> double rewards tonight from 20:00.");
        },
    .settleFrames = 60,
});

[[maybe_unused]] static const bool galleryInputs = mirewood_test::registerScreen({
    .name = "ui_inputs",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            page(scene);
            auto* field = XTextField::textFieldWithPlaceHolder("Type a name", {300, 44}, XTextAlign::Left, "", 26);
            field->setAnchorPoint({0, 0});
            // With the anchor at the lower-left corner, the field's middle is at 480 + 22 = 502,
            // the same y that the account box is given.
            field->setPosition({80, 480});
            field->showFrame(true);
            scene.addChild(field);
            auto* box = XEditBox::create({300, 48}, "data/commonui/editbg.png");
            box->setPosition({630, 502});
            box->setPlaceHolder("Account");
            scene.addChild(box);
            auto* secret = XEditBox::create({300, 48}, "data/commonui/editbg.png");
            secret->setPosition({630, 422});
            // Secure mode is on before the text is set, so the text is masked from the start.
            secret->setSecureMode(true);
            secret->setText("hunter2");
            scene.addChild(secret);
            auto* power = engine::make<XLabel>();
            power->setFontSize(40);
            power->setTextColor({255, 215, 0, 255});
            power->setPosition({480, 250});
            scene.addChild(power);
            // Comes last, when the label has its size and colour and is in the scene, so the count
            // from 1000 to 2500 runs on a finished label.
            power->setStringWithEffect(1000, 2500, 1, true);
        },
    .settleFrames = 12,
});
