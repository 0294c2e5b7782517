#pragma once

#include <cstddef>

// The heap on large pages, where the system offers them (Linux 6.1 and later, with transparent huge pages). A frame
// of many units reads a few kilobytes of each, scattered over many megabytes of heap; on pages of 4 KB the
// processor's cache of addresses no longer reaches them all, and on pages of 2 MB it does. Each whole 2 MB of heap
// is gathered onto one large page once, when the director's frame first finds it. The heap grows and shrinks as
// before, and the pages are not marked for the system's background scan, so the game holds next to no more
// memory. Elsewhere, or where the system refuses, the heap stays as it is. Main thread only.

namespace engine::heap_pages {

/// Gathers the heap from its start; the director calls it once, at start.
void begin();
/// Gathers the heap grown since the last call. Costs nothing while the heap did not grow; the director calls it at
/// the start of each frame.
void advise();
/// The bytes of heap looked at since `begin`: each whole 2 MB of it up to its end, when last looked at.
std::size_t advisedBytes();
/// The bytes of those that the system put on large pages.
std::size_t gatheredBytes();

}  // namespace engine::heap_pages
