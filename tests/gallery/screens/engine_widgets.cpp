// The engine's own drawing, dressed with the shared pictures: panels, buttons, item cells, bars, the emoticon
// sheet, shapes and clipping.

#include <string>

#include "gallery/gallery.h"
#include "platform/engine/caches.h"
#include "platform/engine/clipping_node.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"

namespace {

using engine::Vec2;

// Draws fixed arrangements of the shared pictures, so that a change in the engine's sprites,
// timers, shapes or clipping shows up as a changed picture. Each screen body adds its nodes
// straight to the scene and needs no game data or messages. place makes a sprite, positions it and
// hangs it on the given parent, which may be the scene or a clipping node. Nodes of equal z order
// are drawn in the order they are added, so the order of the calls decides what covers what.
engine::Sprite* place(engine::Node& parent, const std::string& file, Vec2 at, int z = 0) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setPosition(at);
    parent.addChild(sprite, z);
    return sprite;
}

/// The shared full-screen background that most screens stand on.
void background(engine::Node& scene) {
    // At z order -1 the background stays behind the other pictures, which use 0, whatever the
    // order of adding.
    place(scene, "data/commonui/screenfull.png", {480, 320}, -1);
}

}  // namespace

GALLERY_SCREEN(common_panels) {
    background(scene);
    place(scene, "data/commonui/screenhalf.png", {250, 320});
    place(scene, "data/commonui/screensmall.png", {700, 430});
    place(scene, "data/commonui/frame2.png", {700, 160});
    place(scene, "data/commonui/close1.png", {900, 590});
    place(scene, "data/commonui/timertips.png", {250, 80});
}

GALLERY_SCREEN(common_buttons) {
    background(scene);
    // Normal and pressed pictures side by side, one button a row.
    const char* buttons[] = {"askok", "askcancel", "askcz", "btncommon", "ljfh", "hcfh"};
    // Six buttons at steps of 90 fill the rows from y = 560 down to 110.
    float y = 560;
    for (const char* button : buttons) {
        place(scene, std::string("data/commonui/") + button + "1.png", {300, y});
        place(scene, std::string("data/commonui/") + button + "2.png", {520, y});
        y -= 90;
    }
    // Stands in the row of btncommon, the fourth button: 560 - 3 * 90 = 290. It is the one button
    // here with a third picture.
    place(scene, "data/commonui/btncommon3.png", {740, 290});
    const char* round[] = {"close", "return", "help"};
    // The round buttons run across instead of down, at x = 700, 790 and 880, with the pressed
    // picture under the normal one.
    float x = 700;
    for (const char* button : round) {
        place(scene, std::string("data/commonui/") + button + "1.png", {x, 560});
        place(scene, std::string("data/commonui/") + button + "2.png", {x, 470});
        x += 90;
    }
}

GALLERY_SCREEN(item_cells) {
    background(scene);
    const char* icons[] = {"gold", "goldbind", "silver", "info", "lock", "star"};
    // The quality is used both in the cell's file name and as the index into icons, so the array
    // needs six entries for qualities 0 to 5.
    for (int quality = 0; quality <= 5; ++quality) {
        const Vec2 at{140.0f + 135.0f * float(quality), 420};
        place(scene, "data/commonui/itemsuit" + std::to_string(quality) + ".png", at);
        // Placed after the cell at the same point, so that the icon lies on top of it.
        place(scene, std::string("data/commonui/") + icons[quality] + ".png", at);
        place(scene, "data/commonui/itemback.png", {at.x, 250});
    }
    // The marks are placed by the same formula as the cells: 140 + 135 * 2 = 410 is the cell of
    // quality 2. The second one goes on the lower row, over the fifth back picture.
    place(scene, "data/commonui/itemselect1.png", {140 + 135 * 2, 420});
    place(scene, "data/commonui/itemselect2.png", {140 + 135 * 4, 250});
    // Offset 20 to the right and 25 down from the centre of the quality 3 cell, so it sits towards
    // a corner and leaves the icon visible.
    place(scene, "data/commonui/itemworn.png", {140 + 135 * 3 + 20, 395});
    place(scene, "data/commonui/max.png", {140 + 135 * 5, 470});
    place(scene, "data/commonui/maxlevel.png", {480, 120});
}

GALLERY_SCREEN(progress_bars) {
    background(scene);
    // Collection bars at a quarter, a half and three quarters, health bars and a cooldown sweep.
    const float fills[] = {25, 50, 75};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{300, 500.0f - 80.0f * float(i)};
        place(scene, "data/commonui/caijitiao1.png", at);
        // The empty bar caijitiao1 is already in place at the same point; the fills are pictures 2
        // to 4, hence i + 2.
        auto* bar = engine::ProgressTimer::create(
            engine::Sprite::create("data/commonui/caijitiao" + std::to_string(i + 2) + ".png"));
        bar->setType(engine::ProgressTimer::Type::Bar);
        // The midpoint at x = 0 fixes the left edge, and the change rate of 1 across and 0 up
        // makes the bar grow in width alone. At 25 percent the left quarter of the picture is
        // seen.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(fills[i]);
        bar->setPosition(at);
        scene.addChild(bar);
    }
    place(scene, "data/commonui/smallhp1.png", {650, 500});
    place(scene, "data/commonui/smallhp2.png", {650, 470});
    place(scene, "data/commonui/smallhp3.png", {650, 440});
    // The frame is added before the fill, which covers it at the same position up to 62 percent of
    // its width.
    place(scene, "data/loginui/load2.png", {480, 90});
    auto* load = engine::ProgressTimer::create(engine::Sprite::create("data/loginui/load1.png"));
    load->setType(engine::ProgressTimer::Type::Bar);
    load->setMidpoint({0, 0.5f});
    load->setBarChangeRate({1, 0});
    load->setPercentage(62);
    load->setPosition({480, 90});
    scene.addChild(load);

    place(scene, "data/commonui/itemback.png", {700, 280});
    auto* sweep = engine::ProgressTimer::create(engine::Sprite::create("data/commonui/itemsuit3.png"));
    // A radial timer uncovers the picture as a turning sector; reversing the direction makes it
    // run the other way round.
    sweep->setType(engine::ProgressTimer::Type::Radial);
    sweep->setReverseDirection(true);
    sweep->setPercentage(70);
    sweep->setPosition({700, 280});
    // 170 of 255 is two thirds opaque, so the cell beneath shows through the sweep.
    sweep->setOpacity(170);
    scene.addChild(sweep);
}

GALLERY_SCREEN(emoticons) {
    background(scene);
    // The sheet has to be loaded before the loop, because createWithSpriteFrameName looks frames
    // up by name in this cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
    for (int i = 0; i < 72; ++i) {
        char name[40];
        // The number is padded to two digits, so the names run from 00 to 71. A name takes 24
        // characters and its end mark, which fits the 40 bytes.
        std::snprintf(name, sizeof name, "data_uiframe_chat_%02d.png", i);
        auto* face = engine::Sprite::createWithSpriteFrameName(name);
        face->setScale(1.5f);
        // Twelve faces to a row and six rows. Face 71 has column 71 % 12 = 11 and row 71 / 12 = 5,
        // so it stands at x = 810, y = 170.
        face->setPosition({150.0f + 60.0f * float(i % 12), 520.0f - 70.0f * float(i / 12)});
        scene.addChild(face);
    }
}

GALLERY_SCREEN(shapes_and_clipping) {
    background(scene);
    auto* shapes = engine::DrawNode::create();
    shapes->drawSolidRect({60, 360}, {300, 560}, {0.15f, 0.35f, 0.3f, 0.9f});
    // Drawn after the fill with the same corners, so that the border of width 3 stays visible on
    // top.
    shapes->drawRect({60, 360}, {300, 560}, {0.9f, 0.75f, 0.3f, 1}, 3);
    const std::vector<Vec2> gem{{480, 580}, {580, 520}, {580, 420}, {480, 360}, {380, 420}, {380, 520}};
    // The points are passed as a pointer and a count, in order around the outline, with the fill
    // colour before the border width and the border colour after it.
    shapes->drawPolygon(gem.data(), gem.size(), {0.95f, 0.8f, 0.3f, 1}, 3, {0.5f, 0.25f, 0.1f, 1});
    shapes->drawSegment({650, 380}, {880, 560}, 4, {0.3f, 0.7f, 0.9f, 1});
    shapes->drawDot({760, 420}, 30, {0.85f, 0.3f, 0.3f, 1});
    scene.addChild(shapes);

    // A scenery picture seen through a round window, and the same cut away by an inverted stencil.
    auto* circle = engine::DrawNode::create();
    // This dot is the stencil and is handed to the clipping node, not added to the scene; it sets
    // the shape, a circle of radius 130 about the picture's centre.
    circle->drawDot({250, 170}, 130, {1, 1, 1, 1});
    auto* window = engine::ClippingNode::create(circle);
    place(*window, "data/loginui/bg.png", {250, 170});
    scene.addChild(window);
    auto* hole = engine::DrawNode::create();
    hole->drawDot({700, 170}, 90, {1, 1, 1, 1});
    auto* cut = engine::ClippingNode::create(hole);
    cut->setInverted(true);
    // Parented to the clipping node and not to the scene, since the stencil acts on that node's
    // children. Inverted, it hides what lies within 90 of the centre and keeps the rest.
    place(*cut, "data/commonui/screensmall.png", {700, 170});
    scene.addChild(cut);
}

GALLERY_SCREEN(login_scenery) {
    place(scene, "data/loginui/bg.png", {480, 320});
    place(scene, "data/loginui/itembg2.png", {480, 240});
    place(scene, "data/loginui/itembg1.png", {480, 170});
    for (int i = 1; i <= 3; ++i) {
        place(scene, "data/uiframe/head/" + std::to_string(i) + ".png", {180.0f + 100.0f * float(i), 340});
        // The categories shown are the odd numbers: 2 * i - 1 gives 1, 3 and 5, at x = 700, 800
        // and 900, to the right of the three heads.
        place(scene, "data/loginui/category" + std::to_string(2 * i - 1) + ".png", {600.0f + 100.0f * float(i), 340});
    }
    place(scene, "data/loginui/create1.png", {820, 70});
    place(scene, "data/loginui/touzi1.png", {700, 70});
}
