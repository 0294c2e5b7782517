#pragma once

// The main menu's grid: four buttons a row from (230, 420), 130 apart across and 150 down.

struct XGridPoint {
    float x = 0;
    float y = 0;
};

inline XGridPoint mainMenuGridPoint(int index) {
    // NOLINTNEXTLINE(bugprone-integer-division): rows of four
    return {230.0f + 130.0f * static_cast<float>(index % 4), 420.0f - 150.0f * static_cast<float>(index / 4)};
}
