#pragma once

#include <string>
#include <string_view>

// A reply that refuses a request is toasted, and also announced under its refusal's name, so that a screen that held
// a button back while its request was out hears that no success will come and gives the button back:
// `listen(features::refusalOf(proto::m_zazen_get_reward_toc::kName), ...)`.

namespace features {

/// The local event under which the refusals of the reply of that class name are announced.
inline std::string refusalOf(std::string_view replyName) {
    return std::string(replyName) + ":refused";
}

}  // namespace features
