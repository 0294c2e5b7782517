#pragma once

#include <cstdint>

struct lua_State;

// The string library's pattern functions (find, match, gmatch, gsub) for scripts, with the usual pattern language,
// run by a matcher that charges its steps to the running call's budget. A pattern that backtracks without end
// (("a?"):rep(40) .. ("a"):rep(40) against forty a's) is stopped like a loop, where a matcher that counts nothing
// would hold the game in one C call.

namespace engine {

/// Takes `steps` off the budget of the call that runs; false once it is spent.
using PatternStepCharge = bool (*)(lua_State* state, std::int64_t steps);

/// Replaces string.find, string.match, string.gmatch and string.gsub in the state's string table (and so the
/// methods of strings) with the counted ones.
void openCountedPatterns(lua_State* state, PatternStepCharge charge);

}  // namespace engine
