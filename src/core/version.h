// The game's version, as a replay file names it. The build checks it against the
// project's version, so the two cannot part.
#pragma once

#include <string_view>

inline constexpr std::string_view kGameVersion = "1.0";
