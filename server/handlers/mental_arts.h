#pragma once

#include <functional>

// What the local server keeps of a role's mental arts. A training step succeeds by a draw against the level's rate;
// tests set the draw.

namespace server {

/// The draw of a training step: a number from 0 to 9999, succeeding below the level's rate in 1/100 of a per cent.
/// An empty function restores the random one.
void setTrainingDraw(std::function<int()> draw);

}  // namespace server
