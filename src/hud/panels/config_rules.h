#pragma once

#include <string>

// The configuration page's zoom slider: its range in steps of `scroll_value` percent, the percentage of a step
// and the scene scale it gives. A `scroll_value` of 0 or less (a configuration without it) counts as 1 percent
// per step.

struct XZoomRange {
    int step = 1;
    int minimum = 0;
    int maximum = 0;
};

XZoomRange zoomRange(int scaleMin, int scaleMax, int scrollValue);
/// The slider position of a stored percentage: the whole step at or below it.
int zoomSteps(int percent, const XZoomRange& range);
/// The percentage of a slider value, truncated to a whole step.
int zoomPercent(float sliderValue, const XZoomRange& range);
/// "X1.00" for 100 percent.
std::string zoomLabel(int percent);
/// The user's scene scale: the percentage of the device's scale, never below the limit.
float userSceneScale(int percent, float sceneScale, float minLimit);
/// "%d%%" of a volume slider's whole value.
std::string volumeLabel(int volume);
