/*
 * Hands out font paths and registers the gray shader in the engine's cache, where it is found by
 * name.
 */
#include "ui/font_manager.h"

#include "platform/engine/label.h"
#include "platform/engine/renderer.h"
#include "ui/ui_environment.h"

const char* XFontManager::SystemFont() {
    // The font that the devices call their system font; on a desktop the same family from the font packages.
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

const char* XFontManager::TTFFont(XTTF) {
    // The pointer leads into the ttfFont string itself and ends when that string changes.
    return uiEnvironment().ttfFont.c_str();
}

const char* const XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY = "ShaderPositionTextureColorGray";

// A varying read here must also be written by the vertex shader, or the program doesn't link. The
// weights add up to 1, so white stays white.
const char* const XRenderer::kGrayFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

bool XRenderer::init() {
    auto program = engine::ShaderProgram::create(engine::ShaderCache::kPositionTextureColorNoMvpVertex, kGrayFragment);
    if (!program) return false;
    engine::ShaderCache::getInstance()->addProgram(program, SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY);
    return true;
}
