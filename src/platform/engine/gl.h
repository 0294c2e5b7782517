#pragma once

// For the engine's own sources only: the GL ES 2 declarations and whether a context is current.
#include <GLES2/gl2.h>

namespace engine::gl {

/// True while the director's window and its context exist.
bool ready();
void setReady(bool ready);

}  // namespace engine::gl
