// Counts the program's heap allocations through operator new.
#pragma once

#include <cstddef>

std::size_t allocationCount();
