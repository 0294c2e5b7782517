#pragma once

#include <string>
#include <vector>

// What went wrong in the client during a test without stopping it: missing pictures, frames and text ids, formats
// that don't fit their arguments. Reporters from any thread add here; the driver turns each into a test failure on
// the main thread after every step.

namespace mirewood_test {

void reportProblem(std::string problem);
/// The problems reported since the last call, in order.
std::vector<std::string> takeProblems();

}  // namespace mirewood_test
