// The video drivers the player's list names (the variable players already
// use to pick one), in its usual syntax: names separated by commas, tried in
// order until one starts, case aside.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names in `list` in order, each without the spaces around it; empty
// names (",," or a trailing comma) are left out.
std::vector<std::string> VideoDriverNames(const std::string& list);

} // namespace platform
