#pragma once

#include <string>

// The two fonts of labels (the system font and the TTF font of the application configuration) and the gray shader
// that draws icons and buttons locked or unavailable.

using XTTF = int;

class XFontManager {
public:
    /// The font of plain texts.
    static const char* SystemFont();
    /// The TTF font of styled texts; the selector is not used, as the application has one TTF font.
    static const char* TTFFont(XTTF which = 0);
};

class XRenderer {
public:
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY;
    /// The gray fragment shader: BT.601 luma of the texel, the texel's alpha; the vertex colour (tint and
    /// opacity) is not used.
    static const char* const kGrayFragment;

    /// Builds the gray program and adds it to the shader cache; false without a graphics context.
    static bool init();
};
