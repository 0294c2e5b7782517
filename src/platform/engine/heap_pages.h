#pragma once

#include <cstddef>

// The heap on large pages, where the system offers them (Linux with transparent huge pages). A frame of many units
// reads a few kilobytes of each, scattered over many megabytes of heap; on pages of 4 KB the processor's cache of
// addresses no longer reaches them all, and on pages of 2 MB it does. The heap grows in steps of 64 MB, and each
// step is advised onto large pages as the director's frame finds it. Elsewhere, or where the system refuses, the
// heap stays as it is. Main thread only.

namespace engine::heap_pages {

/// Readies the heap from its present end on; the director calls it once, at start.
void begin();
/// Advises the heap grown since the last call onto large pages and gathers what already lies there onto them.
/// Costs nothing while the heap did not grow; the director calls it at the start of each frame.
void advise();
/// The bytes of heap advised since `begin`.
std::size_t advisedBytes();

}  // namespace engine::heap_pages
