#pragma once

#include <map>
#include <string>

namespace engine {
class Animate;
}

// Frame animations built from numbered pictures and from the effect sheets under "plist/uieffect/": played once,
// each frame for the given delay. The sheet functions look for the frames "data_uieffect_<name>_<n>.png" (n from 1)
// and stop at the first that is missing. Names may come from other players (rich text), so a name that could leave
// its folder gives null. Main thread only.

/// For each animation stored by the functions below, the number of numbered sheets it keeps loaded; 0 for one
/// stored from its single sheet.
extern std::map<std::string, int> __aniPlistCache;  // NOLINT(bugprone-reserved-identifier): its known name

/// The animation stored in the animation cache under `name`; null when there is none.
engine::Animate* XCreateAnimate(const std::string& name);
/// The pictures "<prefix><name><n>.png" for n = 1, 2, ... up to the first that is missing.
engine::Animate* XCreateAnimate(const std::string& prefix, const std::string& name, float delay);

/// The frames of the single sheet "plist/uieffect/<name>.plist"; the sheet is unloaded again.
engine::Animate* XCreateAnimateByPlist(const std::string& name, float delay);
/// The frames of the numbered sheets "plist/uieffect/<name>_<i>.plist" (i from 0); the sheets are unloaded again.
engine::Animate* XCreateAnimateByPlists(const std::string& name, float delay);

/// Store the same animations in the animation cache under `name` and keep their sheets loaded.
void XCreateAnimationCacheByPlist(const std::string& name, float delay);
void XCreateAnimationCacheByPlists(const std::string& name, float delay);

/// Removes the stored animation and unloads its sheets (the single sheet when none were recorded), then drops the
/// textures nothing uses any more.
void XRemoveAnimationCache(const std::string& name);
