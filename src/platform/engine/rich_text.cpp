/*
 * Turns a list of elements into child nodes set out in rows. Pushing elements only marks the
 * layout stale; the work waits for formatText, called directly or by visit before drawing. That
 * drops the nodes of the last layout, walks the elements once to fill rows from left to right,
 * then walks the rows to set y, which depends on all row heights. Nodes are remembered with their
 * element's index, so that nodesOfElement can find them.
 */
#include "platform/engine/rich_text.h"

#include <algorithm>

#include "foundation/line_break.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"

namespace engine {

RichElementText* RichElementText::create(int tag, Color3B color, std::uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    auto* e = make<RichElementText>();
    // The type has to match the class, since formatText picks its static_cast by it. The outline
    // stays off until outlineColor and outlineSize are set on the returned element.
    e->type = Type::Text;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    e->text = text;
    e->fontName = fontName;
    e->fontSize = fontSize;
    return e;
}

RichElementImage* RichElementImage::create(int tag, Color3B color, std::uint8_t opacity, const std::string& file,
                                           bool isFrame) {
    auto* e = make<RichElementImage>();
    e->type = Type::Image;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    e->file = file;
    e->isFrame = isFrame;
    return e;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, Color3B color, std::uint8_t opacity, Node* node) {
    auto* e = make<RichElementCustomNode>();
    e->type = Type::Custom;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    // Held in a Ptr, so the node survives being taken out of its parent between layouts. A null
    // node is accepted and takes no room.
    e->node = node;
    return e;
}

RichElementNewLine* RichElementNewLine::create(int tag) {
    auto* e = make<RichElementNewLine>();
    e->type = Type::NewLine;
    e->tag = tag;
    return e;
}

RichText* RichText::create() {
    auto* rich = make<RichText>();
    rich->init();
    rich->setAnchorPoint({0.5f, 0.5f});
    return rich;
}

// Null is ignored. Changing an element after it was laid out doesn't set _dirty, so the change
// shows only once something else does.
void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    _elements.emplace_back(element);
    _dirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    _dirty = true;
}

// Call ignoreContentAdaptWithSize(false) first, or the width isn't kept for wrapping. Even then
// only the width lasts, as the next layout computes the height from the rows.
void RichText::setContentSize(const Size& size) {
    if (!_ignoreSize) _wrapWidth = size.width;
    Node::setContentSize(size);
    _dirty = true;
}

// Answers from the last layout, so an element pushed since then gives an empty list, as does a
// line break.
std::vector<Node*> RichText::nodesOfElement(std::size_t index) const {
    std::vector<Node*> nodes;
    for (const auto& [i, node] : _made) {
        if (i == index) nodes.push_back(node);
    }
    return nodes;
}

void RichText::formatText() {
    if (!_dirty) return;
    _dirty = false;
    for (const auto& [i, node] : _made) node->removeFromParent();
    _made.clear();

    const float limit = _ignoreSize ? 0 : _wrapWidth;
    struct Row {
        std::vector<Node*> nodes;
        float width = 0, height = 0;
    };
    std::vector<Row> rows(1);
    // Puts the node at the right end of the current row. With the anchor at the lower-left corner,
    // x is simply the width used so far; y waits until the rows are complete.
    const auto place = [&](Node* node, std::size_t index) {
        node->setAnchorPoint({0, 0});
        node->setIgnoreAnchorPointForPosition(false);
        Row& row = rows.back();
        const Size size = node->getBoundingBox().size;
        node->setPositionX(row.width);
        row.width += size.width;
        row.height = std::max(row.height, size.height);
        row.nodes.push_back(node);
        Node::addChild(node);
        _made.emplace_back(index, node);
    };
    const auto newRow = [&] { rows.emplace_back(); };

    for (std::size_t index = 0; index < _elements.size(); ++index) {
        RichElement* e = _elements[index].get();
        switch (e->type) {
            case RichElement::Type::NewLine:
                newRow();
                break;
            case RichElement::Type::Text: {
                auto* t = static_cast<RichElementText*>(e);
                // The empty label only tells which font file and size apply, so that measuring
                // agrees with drawing. If the font can't be had, the element makes no nodes.
                auto* probe = Label::createWithSystemFont("", t->fontName, t->fontSize);
                auto font = text::TtfFont::get(probe->getFontFile(), probe->getFontSize());
                if (!font) break;
                std::u32string rest = text::decodeUtf8(t->text);
                while (!rest.empty()) {
                    const std::size_t newline = rest.find(U'\n');
                    std::u32string part = rest.substr(0, newline);
                    rest = newline == std::u32string::npos ? std::u32string{} : rest.substr(newline + 1);
                    bool forcedBreak = newline != std::u32string::npos;
                    // Each pass either takes at least one character or moves to an empty row,
                    // where the next pass must take one, so the loop ends.
                    while (true) {
                        // The piece that goes on what is left of the row; the rest starts the next row.
                        std::size_t take = part.size();
                        if (limit > 0 && !part.empty()) {
                            const float room = limit - rows.back().width;
                            std::size_t fit = 0;
                            // With 30 of room and advances of 12 the sums are 12, 24 and 36, so
                            // fit is 2. A row already overfull gives 0.
                            for (float w = 0; fit < part.size() && w + font->advance(part[fit]) <= room; ++fit) {
                                w += font->advance(part[fit]);
                            }
                            take = line_break::wrapCut(part, fit);
                            if (take == 0) {
                                if (!rows.back().nodes.empty()) {
                                    newRow();  // the first word goes whole on the next row
                                    continue;
                                }
                                take = std::max<std::size_t>(fit, 1);  // a word longer than the row
                            }
                        }
                        std::u32string piece = part.substr(0, take);
                        part.erase(0, take);
                        if (!part.empty()) {
                            // Blanks where the text wraps are dropped.
                            while (!piece.empty() && line_break::isBlank(piece.back())) piece.pop_back();
                            while (!part.empty() && line_break::isBlank(part.front())) part.erase(0, 1);
                        }
                        if (!piece.empty()) {
                            auto* label =
                                Label::createWithSystemFont(text::encodeUtf8(piece), t->fontName, t->fontSize);
                            label->setColor(t->color);
                            label->setOpacity(t->opacity);
                            if (t->outlineColor.a > 0 && t->outlineSize > 0) {
                                label->enableOutline(t->outlineColor, t->outlineSize);
                            }
                            place(label, index);
                        }
                        // Tested after the blanks are dropped, so that trailing blanks alone don't
                        // open another row.
                        if (part.empty()) break;
                        newRow();
                    }
                    if (forcedBreak) newRow();
                }
                break;
            }
            case RichElement::Type::Image:
            case RichElement::Type::Custom: {
                Node* node = nullptr;
                if (e->type == RichElement::Type::Image) {
                    auto* image = static_cast<RichElementImage*>(e);
                    node =
                        image->isFrame ? Sprite::createWithSpriteFrameName(image->file) : Sprite::create(image->file);
                } else {
                    node = static_cast<RichElementCustomNode*>(e)->node.get();
                    // A node can have only one parent, so it leaves any it still has before place
                    // adds it here.
                    if (node && node->getParent()) node->removeFromParent(false);
                }
                if (!node) break;
                node->setColor(e->color);
                node->setOpacity(e->opacity);
                const float w = node->getBoundingBox().size.width;
                // With a limit of 200, 150 used and a picture 80 wide, 230 is too much and a new
                // row starts. On an empty row it stays even if too wide, since another row gives
                // no more room.
                if (limit > 0 && rows.back().width + w > limit && !rows.back().nodes.empty()) newRow();
                place(node, index);
                break;
            }
        }
    }

    float width = 0, height = 0;
    for (const auto& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    height += _verticalSpace * float(rows.size() > 0 ? rows.size() - 1 : 0);
    // Rows go from the top down while y grows upwards: heights of 20 and 30 without spacing give a
    // total of 50, the first row at 30 and the second at 0.
    float top = height;
    for (const auto& row : rows) {
        top -= row.height;
        for (Node* node : row.nodes) node->setPositionY(top);
        top -= _verticalSpace;
    }
    // The base version is called on purpose: the override would set _dirty again, and every visit
    // would repeat the layout.
    Node::setContentSize({_ignoreSize ? width : _wrapWidth, height});
}

void RichText::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    formatText();
    Node::visit(renderer, parentTransform);
}

}  // namespace engine
