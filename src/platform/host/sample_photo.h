#pragma once

#include <span>

// The picture that the desktop's camera and album hand back when a photo is asked for.

namespace host {

std::span<const unsigned char> samplePhoto();

}  // namespace host
