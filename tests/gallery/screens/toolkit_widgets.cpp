// The toolkit's widgets, each on the screen it is usually seen on: a small panel with labels and buttons, the
// message box, a list of rows, tabs, a text field and the floating toast.

#include <algorithm>
#include <string>

#include "app/shell/game.h"
#include "gallery/gallery.h"
#include "platform/engine/director.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/layer.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/notices.h"
#include "ui/panel.h"
#include "ui/tab_button.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace {

// Wrapped in TextId so that addLabel and toast, which also accept plain strings, can tell a text's
// id from the text itself.
constexpr TextId kNotice{10000019};
constexpr TextId kOk{10000020};
constexpr TextId kCancel{10000021};
constexpr TextId kBagIsFull{11002100};
constexpr TextId kLinkLost{11000051};

const XButtonPictures kCommonButton{"data/commonui/btncommon1.png", "data/commonui/btncommon2.png",
                                    "data/commonui/btncommon3.png"};

/// The full-screen backdrop the dialogs stand over.
XLayer* backdrop(engine::Scene& scene) {
    // Added to the scene before any dialog is opened, so the dialogs stand in front of it. The
    // scene holds the layer from then on.
    auto* layer = XLayer::create();
    layer->addBackground("data/loginui/server.png");
    // It fills the window whatever its size, as a scene behind the dialogs would.
    const auto window = engine::Director::getInstance()->getWinSize();
    // Read after addBackground, so that it reflects the picture. The larger of the two ratios
    // covers the window: a 960 x 640 picture in a 1280 x 720 window gives 1.33 and 1.125, and
    // scaling by 1.33 makes it 1280 x 853, while 1.125 would leave bare strips at the sides. The
    // check avoids dividing by zero when the layer has no size.
    const auto size = layer->getContentSize();
    if (size.width > 0 && size.height > 0)
        layer->setScale(std::max(window.width / size.width, window.height / size.height));
    scene.addChild(layer);
    return layer;
}

/// A small dialog with a title, money lines and two buttons, as most confirmations look.
class GalleryDialog : public XPanel {
public:
    static GalleryDialog* create() { return engine::makeInit<GalleryDialog>(); }

    // The base is initialised and the panel dressed first; the labels, pictures and buttons are
    // then placed by coordinates within its 420 x 246 area.
    bool init() override {
        XPanel::init();
        dressSmall("data/commonui/screensmall.png", {420, 246});
        addLabel(kNotice, {40, 240}, {.size = 26, .color = {250, 220, 150}});
        addPicture("data/commonui/gold.png", {60, 175});
        addLabel(std::to_string(1280), {105, 180}, {.size = 22});
        addPicture("data/commonui/silver.png", {260, 175});
        // The silver amount goes through the game's own formatter, while the gold above is a bare
        // number, so both ways of writing money are on the picture.
        addLabel(XGame::formatSilver(5600), {305, 180}, {.size = 22});
        addLabel(formatText(kBagIsFull), {60, 125}, {.size = 20, .color = {255, 180, 160}});
        addTextButton(kCommonButton, {50, 25}, kOk, [] {}, {.color = {70, 40, 10}});
        // Cancel is the one button that acts: it closes this panel, while the callback of the
        // other is empty.
        addTextButton(kCommonButton, {266, 25}, kCancel, [this] { close(); }, {.color = {70, 40, 10}});
        return true;
    }
};

}  // namespace

GALLERY_SCREEN(toolkit_dialog) {
    backdrop(scene);
    GalleryDialog::create()->show();
}

// Closed through the dialog stack while the finger is on its button, as the cancel button would.
[[maybe_unused]] static const bool galleryDialogClosedByStack = mirewood_test::registerScreen({
    .name = "toolkit_dialog_closed_by_stack",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            // Builds the same picture as toolkit_dialog; the two screens differ in how they are
            // closed.
            backdrop(scene);
            GalleryDialog::create()->show();
        },
    .close = [](mirewood_test::Driver&) { LayerManager::Instance()->closeAllPanel(); },
});

GALLERY_SCREEN(toolkit_message_box) {
    backdrop(scene);
    auto* box = XTipsLayer::create();
    // The text id is resolved here because the box is given the text itself. The two empty
    // callbacks belong to the two buttons, and they are set before the box is shown.
    box->setup(
        textOf(kLinkLost), TIPS_OK_CANCEL, [] {}, [] {});
    box->show();
}

GALLERY_SCREEN(toolkit_list) {
    auto* layer = XLayer::create();
    layer->addBackground("data/commonui/screenfull.png");
    scene.addChild(layer);
    // One column of 420 x 64 cells with 8 points between rows. Nine rows take 9 x 64 + 8 x 8 = 640
    // points against a view of 500, so the list has something to scroll and its bar something to
    // show.
    CCXList* list = layer->addList({80, 60, 440, 500}, {420, 64}, 1, {0, 8});
    list->setItemBg("data/ccx/rowbg1.png", "data/ccx/rowbg2.png");
    const char* names[] = {"Tigerfang", "Cloudreach", "Ashfield",  "Greenpine", "Marrow Gate",
                           "Longwind",  "Thornmere",  "Moonbloom", "Haoran"};
    int level = 12;
    for (const char* name : names) {
        auto* row = XLayer::create();
        // The same size as the list's cell, so that the row fills it.
        row->setContentSize({420, 64});
        // Levels rise by 7, which leaves 1 when divided by 3, so the heads take turns: level 12
        // gives head 1, 19 gives 2, 26 gives 3 and 33 gives 1 again.
        row->addPicture("data/uiframe/head/" + std::to_string(1 + level % 3) + ".png", {10, 4})->setScale(0.7f);
        row->addLabel(name, {100, 20}, {.size = 24});
        row->addLabel(formatText("Lv %d", level), {300, 20}, {.size = 22, .color = {250, 220, 150}});
        list->addItem(row);
        level += 7;
    }
    // Selecting comes after the loop, when the rows exist.
    list->setSelect(1);
    list->setScrollBarVisible(true);
    layer->addButton(kCommonButton, {640, 300}, [] {})
        ->setString("Invite", XFontManager::TTFFont(), 24, XTextFontType::TTF, {70, 40, 10}, {0, 0});
    // The same pictures as the button above but disabled, so the two states can be compared.
    layer->addButton(kCommonButton, {640, 200}, [] {})->setEnable(false);
}

GALLERY_SCREEN(toolkit_tabs_and_field) {
    auto* layer = XLayer::create();
    layer->addBackground("data/commonui/screenfull.png");
    scene.addChild(layer);
    // The tabs start at x 120 and step by 160, which puts them at 120, 280 and 440. The callback
    // is empty because no page hangs on them here.
    auto* tabs = XTabHost::create({{"data/ccx/tab1.png", "data/ccx/tab2.png"},
                                   {"data/ccx/tab1.png", "data/ccx/tab2.png"},
                                   {"data/ccx/tab1.png", "data/ccx/tab2.png"}},
                                  {120, 540}, {160, 0}, [](int) {});
    layer->addChild(tabs);
    tabs->select(1);

    layer->addPicture("data/commonui/editbg.png", {120, 380});
    auto* field =
        XTextField::textFieldWithPlaceHolder("Your name", {280, 40}, XTextAlign::Left, "fonts/wqy-microhei.ttc", 24);
    // Ten points right of and four above the position of the box picture, measured from the
    // field's lower-left corner by the zero anchor. The z-order of 2 keeps the text in front of
    // the picture.
    field->setPosition({130, 384});
    field->setAnchorPoint({0, 0});
    layer->addChild(field, 2);
    layer->addPicture("data/commonui/editbg.png", {120, 300});
    // The first field shows its placeholder; this one shows text that is already entered.
    auto* typed = XTextField::textFieldWithPlaceHolder("", {280, 40}, XTextAlign::Left, "fonts/wqy-microhei.ttc", 24);
    typed->setPosition({130, 304});
    typed->setAnchorPoint({0, 0});
    typed->setString("Gang Ironhand");
    layer->addChild(typed, 2);

    auto* checked = XCheckBox::create();
    checked->setup(engine::Vec2{120, 200}, "data/ccx/checkbox1.png", "data/ccx/checkbox2.png",
                   "data/ccx/checkbox3.png");
    checked->setSelected(true);
    layer->addChild(checked);
    layer->addLabel("Auto-battle", {180, 208}, {.size = 24});
}

// The toast rises for a while before it is seen whole.
[[maybe_unused]] static const bool galleryToast = mirewood_test::registerScreen({
    .name = "toolkit_toast",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            backdrop(scene);
            // toast() takes no scene, so the shared XTimerTips has to be attached to this one
            // before the first call.
            XTimerTips::Instance()->AttachScene(&scene);
            toast(kBagIsFull);
            // The second toast is given as a string and the first as a text id, and they follow at
            // once, so the picture covers two toasts raised together.
            toast(XGame::formatSilver(120));
        },
    .settleFrames = 18,
});

// A long toast: the box grows round its text.
[[maybe_unused]] static const bool galleryLongToast = mirewood_test::registerScreen({
    .name = "toolkit_toast_long",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            backdrop(scene);
            XTimerTips::Instance()->AttachScene(&scene);
            // Made a std::string explicitly, so the call takes the text form of toast and not the
            // id form.
            toast(std::string("Join a country first: Hermit Yun in Mirehold offers the choice."));
        },
    .settleFrames = 18,
});
