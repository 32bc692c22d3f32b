// The C++ library of Debian's emscripten (libc++ 13) lacks std::bit_cast; the compiler's
// builtin is the same operation.
#pragma once
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
