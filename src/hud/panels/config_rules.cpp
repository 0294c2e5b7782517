/*
 * Converts between stored percentages, slider steps and scene scale by integer division, so both
 * directions must use the same range.
 */
#include "hud/panels/config_rules.h"

#include <algorithm>
#include <cmath>

#include "ui/text_format.h"

XZoomRange zoomRange(int scaleMin, int scaleMax, int scrollValue) {
    // Also keeps the divisions here and in zoomSteps from dividing by zero.
    const int step = scrollValue > 0 ? scrollValue : 1;
    return {step, scaleMin / step, scaleMax / step};
}

int zoomSteps(int percent, const XZoomRange& range) {
    return percent / range.step;
}

int zoomPercent(float sliderValue, const XZoomRange& range) {
    return static_cast<int>(sliderValue) * range.step;
}

std::string zoomLabel(int percent) {
    return formatText("X%0.2f", percent / 100.0);
}

// For example, 150 percent of 0.8 gives 1.2.
float userSceneScale(int percent, float sceneScale, float minLimit) {
    return std::max(static_cast<float>(percent) * sceneScale / 100.0f, minLimit);
}

std::string volumeLabel(int volume) {
    return formatText("%d%%", volume);
}
