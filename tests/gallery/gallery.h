#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "support/driver.h"

// The gallery: every registered screen is put up filled with sample data and written to
// <gallery folder>/<name>.png, and is also closed while a finger is down on it, under the sanitizers.
// The folder is build/gallery/ at the project's root (MIREWOOD_GALLERY_DIR in the environment overrides it). Run in
// a window of another size (MIREWOOD_WINDOW_SIZE, see support/driver.h), every screen is laid out as the game lays
// itself out in that window, and the pictures go to a folder named for the size (ctest runs the gallery at 1280
// x 720 too: build/gallery/1280x720/).
//
// A screen is one line and a function:
//
//     GALLERY_SCREEN(bag_panel) {
//         auto* panel = XBagPanel::create();  // filled from the sample caches
//         panel->show();
//     }
//
// The function builds into `scene`, a fresh scene of the driver's kind, and may use `driver`. A screen that closes
// in its own way (a panel's close button, the dialog stack) registers a GalleryScreen with `close` set.

namespace mirewood_test {

struct GalleryScreen {
    /// The file name of its picture, without ".png"; also the name of its tests.
    std::string name;
    /// Puts the screen up with its sample data.
    std::function<void(Driver& driver, engine::Scene& scene)> build;
    /// Closes it (called while a finger is down); empty replaces the scene.
    std::function<void(Driver& driver)> close;
    /// Frames stepped after building, for entry animations and loads to settle before the picture.
    int settleFrames = 2;
};

inline void PrintTo(const GalleryScreen& screen, std::ostream* out) {
    *out << screen.name;
}

/// Adds a screen to the gallery; returns true so that it can initialise a static.
bool registerScreen(GalleryScreen screen);
/// The registered screens, ordered by name.
std::vector<GalleryScreen> galleryScreens();
/// Where the pictures go.
std::string galleryFolder();
/// In a window of another size than 960 x 640, lays the game out as its launch does for that window (the design
/// resolution and the scene and panel scales). Called after the driver is made, which sets 960 x 640 again.
void layOutLikeTheGame();
/// Puts the registered screen of that name up as the gallery does (laid out like the game for the driver's window)
/// and lets it settle; false when no screen has that name.
bool putUpScreen(Driver& driver, const std::string& name);

}  // namespace mirewood_test

#define GALLERY_SCREEN(name)                                                                   \
    static void gallery_build_##name(::mirewood_test::Driver& driver, ::engine::Scene& scene); \
    [[maybe_unused]] static const bool gallery_registered_##name =                             \
        ::mirewood_test::registerScreen({#name, &gallery_build_##name, {}});                   \
    static void gallery_build_##name([[maybe_unused]] ::mirewood_test::Driver& driver,         \
                                     [[maybe_unused]] ::engine::Scene& scene)
