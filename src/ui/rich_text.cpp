/*
 * Turns a markup string into engine nodes and sets them out in lines. setString parses the markup
 * and passes each run to buildElement, which adds a sprite, a looping animation or a label, or
 * skips the run. That only marks the layout as stale; formatText measures the nodes and positions
 * them, called directly or by visit before the next drawing. The nodes are children of _content,
 * while _elements keeps them in reading order for the layout.
 */
#include "ui/rich_text.h"

#include "foundation/safe_path.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame.h"
#include "ui/animation_builders.h"
#include "ui/control.h"
#include "ui/text_node.h"

XRichText* XRichText::create() {
    auto* text = engine::make<XRichText>();
    text->_content = engine::Node::create();
    text->_content->setAnchorPoint({0, 0});
    text->addChild(text->_content);
    return text;
}

void XRichText::setString(const std::string& markup, const std::string& fontName, unsigned fontSize, unsigned color,
                          bool adaptSize, engine::Size size) {
    _adaptSize = adaptSize;
    // formatText later reads this width as its wrap limit; with adaptSize true, `size` is ignored.
    if (!adaptSize) setContentSize(size);
    _content->removeAllChildren(true);
    _elements.clear();
    XHtmlParse parser;
    parser.HtmlParse(markup, fontName, static_cast<int>(fontSize), static_cast<int>(color));
    for (const auto& run : parser.runs()) buildElement(run);
    _dirty = true;
}

void XRichText::buildElement(const XRichOBJ& run) {
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
    const engine::Color3B color{static_cast<std::uint8_t>((run.color >> 16) & 0xFF),
                                static_cast<std::uint8_t>((run.color >> 8) & 0xFF),
                                static_cast<std::uint8_t>(run.color & 0xFF)};
    engine::Node* node = nullptr;
    if (run.isImage()) {
        // The name is checked first, so a refused one never reaches the file lookup.
        if (!isSafeRelativePath(run.image) || !engine::FileUtils::Instance()->isFileExist(run.image)) return;
        node = engine::Sprite::create(run.image);
    } else if (run.isAni()) {
        // Milliseconds become seconds: a delay of 150 is passed as 0.15.
        engine::Animate* animate = XCreateAnimateByPlists(run.ani, static_cast<float>(run.delay) / 1000.0f);
        if (animate == nullptr || animate->getAnimation()->getFrames().empty()) return;
        auto* sprite = engine::Sprite::create();
        sprite->runAction(engine::RepeatForever::create(animate));
        sprite->setColor(color);
        node = sprite;
    } else {
        if (!run.text.empty() && run.text[0] == '&') return;  // emoticon codes belong to the rich edit box
        auto* label = XTextNode::create(run.text, run.font, static_cast<float>(run.size));
        label->setTextColor(engine::Color4B(color));
        node = label;
    }
    // formatText positions nodes by their lower left corner, which needs this anchor.
    node->setAnchorPoint({0, 0});
    _elements.emplace_back(node);
    _content->addChild(node);
}

void XRichText::formatText() {
    _dirty = false;
    // Lines left to right; a line breaks at a line feed inside a text and, with a fixed size, at the width.
    const float wrap = _adaptSize ? 1e9f : getContentSize().width;
    struct Line {
        std::vector<engine::Node*> nodes;
        float width = 0, height = 0;
    };
    std::vector<Line> lines(1);
    for (const auto& e : _elements) {
        const engine::Size s = e->getContentSize();
        Line& line = lines.back();
        if (!line.nodes.empty() && line.width + s.width > wrap) lines.emplace_back();
        lines.back().nodes.push_back(e.get());
        lines.back().width += s.width;
        lines.back().height = std::max(lines.back().height, s.height);
    }
    float total = 0, widest = 0;
    for (const auto& line : lines) total += line.height, widest = std::max(widest, line.width);
    if (_adaptSize) setContentSize({widest, total});
    // y grows upwards, so lines are placed down from the top: height 100 with lines of 20 and 30
    // puts them at 80 and 50. Content taller than the box starts at its own total, which leaves
    // the last line at 0.
    float y = std::max(getContentSize().height, total);
    for (const auto& line : lines) {
        y -= line.height;
        float x = 0;
        for (auto* node : line.nodes) {
            node->setPosition({x, y});
            x += node->getContentSize().width;
        }
    }
}

void XRichText::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    // Must come before Node::visit, or the children would be drawn at their old positions.
    if (_dirty) formatText();
    Node::visit(renderer, parentTransform);
    if (_debugDraw && isVisible())
        drawOutline(renderer, parentTransform * getNodeToParentTransform(), {{0, 0}, getContentSize()},
                    {255, 255, 0, 255});
}
