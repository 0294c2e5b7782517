// Draws every widget of the toolkit offscreen on the generated sample content and writes one picture each to
// build/gallery/ui_<name>.png, for a person to look at. The checks only make sure that something was drawn.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/ime.h"
#include "platform/engine/renderer.h"
#include "ui/drop_down_menu.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/rich_text.h"
#include "ui/text_field.h"
#include "ui/tips.h"

namespace {

// Each test puts its widgets on a fresh scene above a common backdrop and ends in capture(). The
// window, the search path, the language and the chat sheet are set up once for the whole suite.
class GalleryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto* director = engine::Director::getInstance();
        // The director is one object for the whole process, so another suite may have opened its
        // window already; that window is then kept.
        if (!director->hasWindow()) {
            engine::WindowConfig config;
            config.headless = true;
            ASSERT_TRUE(director->init(config));
        }
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
        // Set before the two loads below, which name their content without a full path.
        engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_CONTENT_DIR "/"});
        XLanguageManager::Instance()->loadFile("zh");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
        std::filesystem::create_directories(MIREWOOD_GALLERY_DIR);
    }

    void SetUp() override {
        scene = XBaseScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        backdrop = XLayer::create();
        backdrop->addPicture("data/commonui/screenfull.png", {0, 0});
        // Order -1 keeps the backdrop behind the widgets, which the tests add at the default order
        // or higher.
        scene->addChild(backdrop, -1);
        frame();
    }

    void TearDown() override {
        // The layer manager and the tips object outlive the test, so both are detached before the
        // scene they were attached to is replaced.
        LayerManager::Instance()->attachScene(nullptr);
        XTimerTips::Instance()->DeAttachScene();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frame();
    }

    // One step is 1/24 s unless told otherwise, so loops over frame() measure time: 12 steps are
    // half a second, 90 are 3.75 s.
    static void frame(float dt = 1.0f / 24) { engine::Director::getInstance()->stepFrame(dt); }

    // Steps two frames so that the test's last changes reach the screen, then reads the saved file
    // back: it must decode and be 960 pixels wide, the design width. What it shows is not
    // compared. A failed ASSERT here returns from capture alone, and the calling test goes on.
    void capture(const std::string& name) {
        frame();
        frame();
        const std::string path = std::string(MIREWOOD_GALLERY_DIR) + "/ui_" + name + ".png";
        ASSERT_TRUE(engine::Director::getInstance()->saveScreenshot(path));
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(path));
        EXPECT_EQ(image.width(), 960);
    }

    XBaseScene* scene = nullptr;
    XLayer* backdrop = nullptr;
};

TEST_F(GalleryTest, Buttons) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    // The row shows one button in each condition: at rest, held in the pressed state, disabled,
    // and with a text on it.
    layer->addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {80, 400}, [] {});
    layer->addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {280, 400}, [] {})
        ->setState(XButtonState::Pressed);
    XButton* off = layer->addButton(
        {"data/commonui/btncommon1.png", "data/commonui/btncommon2.png", "data/commonui/btncommon3.png"}, {480, 400},
        [] {});
    off->setEnable(false);
    layer->addTextButton({"data/commonui/btncommon1.png", "data/commonui/btncommon2.png"}, {680, 400}, TextId{10000020},
                         [] {}, {.size = 26, .color = engine::Color3B::WHITE});
    // Three boxes at x 100, 220 and 340: plain, selected and disabled.
    for (int i = 0; i < 3; ++i) {
        auto* box = XCheckBox::create();
        box->setup(engine::Vec2{100.0f + 120 * i, 250}, "data/ccx/checkbox1.png", "data/ccx/checkbox2.png",
                   "data/ccx/checkbox3.png");
        if (i == 1) box->setSelected(true);
        if (i == 2) box->setEnable(false);
        layer->addChild(box);
    }
    layer->addButton({"data/commonui/close1.png", "data/commonui/close2.png"}, {500, 250}, [] {});
    capture("buttons");
}

TEST_F(GalleryTest, TabsAndMenu) {
    // The three tabs share one pair of pictures, so the selection below is what makes one of them
    // look different.
    auto* host = XTabHost::create({{"data/ccx/tab1.png", "data/ccx/tab2.png"},
                                   {"data/ccx/tab1.png", "data/ccx/tab2.png"},
                                   {"data/ccx/tab1.png", "data/ccx/tab2.png"}},
                                  {60, 540}, {150, 0}, [](int) {});
    scene->addChild(host);
    host->select(1);
    auto* menu = XDropDownMenu::create();
    for (int i = 0; i < 4; ++i) {
        auto* entry = XDropDownButton::create();
        entry->setup("data/ccx/menuitem1.png", "data/ccx/menuitem2.png", "");
        menu->addMenuItem(entry);
    }
    menu->_showPos = {600, 200};
    menu->show();
    capture("tabs_menu");
}

TEST_F(GalleryTest, ListAndChoiceList) {
    auto* layer = XLayer::create();
    scene->addChild(layer);
    // Four cells of 100 with gaps of 10 fill the width exactly: 4 * 100 + 3 * 10 = 430.
    CCXList* grid = layer->addList({40, 80, 430, 430}, {100, 100}, 4, {10, 10});
    for (int i = 0; i < 14; ++i) {
        auto* cell = engine::Sprite::create("data/commonui/itemsuit" + std::to_string(i % 6) + ".png");
        // With the anchor at {0, 0} the cell's position names its corner, not its centre.
        cell->setAnchorPoint({0, 0});
        grid->addItem(cell);
    }
    auto* choice = XChoiceList::create(
        {500, 80, 420, 430}, {420, 64}, [](int) {}, "data/ccx/rowbg1.png", "data/ccx/rowbg2.png");
    layer->addChild(choice);
    // Eight rows of 64 come to 512, more than the list's height of 430, so the picture shows a
    // list with more content than fits.
    for (int i = 0; i < 8; ++i) {
        auto* row = XLayer::create();
        row->setContentSize({420, 64});
        row->addLabel("Row " + std::to_string(i + 1), {20, 20}, {.size = 26});
        choice->addItem(row);
    }
    choice->choose(2);
    capture("lists");
}

TEST_F(GalleryTest, MessageBox) {
    // Both callbacks are empty because no button gets pressed here; the box just has to be drawn.
    messageBox(
        std::string("Leave the team and return to town?"), [] {}, [] {});
    capture("message_box");
}

TEST_F(GalleryTest, Toasts) {
    // toast() takes no scene, so the tips object is attached to this one beforehand. TearDown
    // detaches it again.
    XTimerTips::Instance()->AttachScene(scene);
    toast(TextId{11002100});
    toast(TextId{11000093});
    // Half a second passes before the capture, so the picture shows the toasts under way and not
    // at their first frame.
    for (int i = 0; i < 12; ++i) frame();
    capture("toast");
}

TEST_F(GalleryTest, Panels) {
    struct Page : XPanel {};
    auto* page = engine::make<Page>();
    page->init();
    page->dressFullScreen("data/commonui/screenfull.png");
    page->addLabel("A full-screen page", {380, 560}, {.size = 30});
    // The page goes up through push() and the dialog through show() while the page is still there,
    // so one picture covers both ways to open a panel.
    page->push();
    auto* small = engine::make<Page>();
    small->setTag(7);
    small->init();
    small->dressSmall("data/commonui/screensmall.png", {400, 226});
    small->addLabel("A small dialog", {150, 140}, {.size = 26});
    small->show();
    capture("panels");
}

TEST_F(GalleryTest, RichTextAndRichEdit) {
    auto* text = XRichText::create();
    // Colours come in two notations, #RRGGBB and 0xRRGGBB, and size=30 applies to one word, while
    // the rest keeps the default of 26.
    text->setString(
        "Notice: <font color='#FFD700'>the world boss</font> appears in <font color=0x00FF00 "
        "size=30>Mirewood</font>!",
        "", 26, 0xFFFFFF, true, {});
    text->setPosition({60, 420});
    text->setAnchorPoint({0, 0});
    scene->addChild(text);

    auto* edit = XRichEdit::create();
    edit->setup("", {600, 160}, "", 24, 0xFFFFFF);
    // Mixes what a chat line can hold: links around coloured text, emoticon codes such as &01, a
    // newline and Chinese characters written as UTF-8 bytes.
    edit->setString(
        "<a href='role:1'><font color=#66CCFF>Lin Feng</font></a>: ready &01 &12 for the "
        "dungeon?\n<a href='item:9'><font color=#FF9900>[Jade Sword]</font></a> drops at \xe6\x9e\x97"
        "\xe4\xb8\xad &05");
    edit->setPosition({60, 150});
    scene->addChild(edit);

    auto* marquee = XMarqueeTips::create();
    scene->addChild(marquee, XMarqueeTips::kZOrder);
    marquee->AttachScene(scene);
    marquee->showTips("<font color=#FF6666>Server notice:</font> double rewards tonight from 20:00.");
    // Gives the marquee 3.75 s to run before the capture.
    for (int i = 0; i < 90; ++i) frame();
    capture("rich_text");
}

TEST_F(GalleryTest, InputsAndLabels) {
    // The inputs come in pairs: this field and the account box are empty and show their
    // placeholder, while the other field and box hold text.
    auto* field = XTextField::textFieldWithPlaceHolder("Type a name", {300, 44}, XTextAlign::Left, "", 26);
    field->setAnchorPoint({0, 0});
    field->setPosition({80, 480});
    scene->addChild(field);
    auto* typed = XTextField::textFieldWithPlaceHolder("", {300, 44}, XTextAlign::Left, "", 26);
    typed->setAnchorPoint({0, 0});
    typed->setPosition({80, 400});
    typed->setString("\xe6\x9e\x97\xe9\xa3\x8e Lin");
    scene->addChild(typed);
    auto* box = XEditBox::create({300, 48}, "data/commonui/editbg.png");
    box->setPosition({480, 480});
    box->setPlaceHolder("Account");
    scene->addChild(box);
    auto* secret = XEditBox::create({300, 48}, "data/commonui/editbg.png");
    secret->setPosition({480, 400});
    // The gallery picture is the one place to see whether this text is masked; no check here
    // covers it.
    secret->setSecureMode(true);
    secret->setText("hunter2");
    scene->addChild(secret);
    auto* power = engine::make<XLabel>();
    power->setFontSize(40);
    power->setTextColor({255, 215, 0, 255});
    power->setPosition({480, 250});
    scene->addChild(power);
    power->setStringWithEffect(1000, 2500, 1, true);
    // Half a second passes between the start of the number's effect and the capture.
    for (int i = 0; i < 12; ++i) frame();
    capture("inputs");
}

TEST_F(GalleryTest, GrayShaderIgnoresTintAndOpacity) {
    // Has to succeed first, since the gray program is looked up by name further down.
    ASSERT_TRUE(XRenderer::init());
    // With the backdrop hidden, the sampled pixel holds the sprite over an empty background.
    backdrop->setVisible(false);
    engine::Image red;
    red.initWithPixels(std::vector<std::uint8_t>(64 * 64 * 4, 0), 64, 64, false);
    // The pixels start as zeros, four bytes each. Setting bytes 0 and 3 of every pixel to 255
    // makes them opaque red.
    for (std::size_t i = 0; i < red.pixels().size(); i += 4) red.pixels()[i] = 255, red.pixels()[i + 3] = 255;
    auto* sprite = engine::Sprite::createWithTexture(engine::Texture2D::create(red).get());
    sprite->setPosition({480, 320});
    // Either setting would show if the program applied it: a green tint turns pure red into black,
    // and half opacity dims the result.
    sprite->setOpacity(128);
    sprite->setColor({0, 255, 0});
    sprite->setShaderProgram(
        engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY));
    scene->addChild(sprite);
    capture("gray_shader");
    engine::Image shot;
    ASSERT_TRUE(shot.initWithFile(std::string(MIREWOOD_GALLERY_DIR) + "/ui_gray_shader.png"));
    // This is the centre of both the 960x640 screen and the sprite, so it makes no difference
    // whether rows are counted from the top or the bottom.
    const engine::Color4B c = shot.pixelAt(480, 320);
    // 0.299 * 255 is about 76.2; the margin of 2 absorbs rounding on the way through the renderer
    // and the file.
    EXPECT_NEAR(c.r, 76, 2);  // 0.299 of full red, at the texture's own alpha
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
}

}  // namespace
