#pragma once

// The dialog stack's names for its panels: the tag that finds, closes and de-duplicates one, and the kind of
// panels that may not stay open together.

using ConflictWin = int;
using PanelTag = int;
