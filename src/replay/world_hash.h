// A hash of every field of the World, so two runs can be compared exactly.
#pragma once

#include <cstdint>
#include <string>

#include "core/world.h"

std::uint64_t hashWorld(const World& w);

// Empty when the hash knows every field of every record; otherwise names the
// records that gained or lost fields since it was written.
std::string unhashedFields();
