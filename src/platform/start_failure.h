// A start that fails says why in one line on stderr, and ends with status 1. On Windows a
// game double-clicked or started from its shortcut has no console and its stderr goes
// nowhere, so there the line comes up in a message box as well.
#pragma once

#include <string_view>

void reportStartFailure(std::string_view line);
