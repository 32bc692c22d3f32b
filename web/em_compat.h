// Debian's emscripten (3.1.6) predates EM_JS_DEPS, which SDL 3 uses to ask the linker
// for JavaScript library functions. Those functions are named on our link line
// instead (DEFAULT_LIBRARY_FUNCS_TO_INCLUDE), so here the macro may expand to nothing.
#pragma once
#include <emscripten/em_js.h>
#ifndef EM_JS_DEPS
#define EM_JS_DEPS(tag, deps)
#endif
