// The markup parser and the rich edit box's line breaking over any bytes and any box width (also boxes narrower
// than their font). Every piece laid out must be whole characters, and the layout must end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/html_parse.h"
#include "ui/rich_edit_layout.h"
#include "ui/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int width = data[0];
    const int fontSize = data[1] % 40;
    const std::string markup(reinterpret_cast<const char*>(data + 2), size - 2);

    XHtmlParse parser;
    parser.HtmlParse(markup, "f", fontSize, 0xFFFFFF);

    XEditLayout layout;
    layout.lineWidth = width;
    layout.boxHeight = 100;
    layout.fontSize = fontSize;
    layout.makeLabel = [](const XRichOBJ&, const std::string& text) {
        if (utf8::cutBytes(text, text.size()).size() != text.size()) __builtin_trap();
        return XEditLayout::Made{nullptr, static_cast<int>(text.size()) * 7};
    };
    layout.makeEmoticon = [](const std::string& frame) -> std::optional<XEditLayout::Made> {
        if (frame.size() % 2 == 0) return std::nullopt;
        return XEditLayout::Made{nullptr, 30};
    };
    layout.begin(0);
    layout.addMarkup(markup, "f", fontSize, 0xFFFFFF);
    layout.begin(1);
    return 0;
}
