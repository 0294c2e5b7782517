#pragma once

// The video view of the app's Java side as the video scripts reach it: a video is played from the app's assets,
// and when it ends the script's handler (a function kept in the script engine) is called once and let go.

class XJni {
public:
    /// Plays the video file; `handler` is the handle of the script function called when it ends.
    static void playVideoInAssets(const char* file, int handler, bool loop, bool skippable, int volume);
    /// The Java side reports the end of the video started with `handler`.
    static void videoFinished(int handler);
};
