// GCC 12 at -O2 and above reports -Wrestrict inside libstdc++'s own
// std::operator+(const char*, std::string&&) once it is inlined (GCC bug
// 105329: the overlap it sees is on a path that cannot run). The warning is
// false, so a statement that builds a string that way is bracketed by these
// two marks, which switch off that one warning for that one statement and
// only under GCC (clang has no such warning and does not report it).
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define GCC_RESTRICT_FALSE_POSITIVE_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define GCC_RESTRICT_FALSE_POSITIVE_END _Pragma("GCC diagnostic pop")
#else
#define GCC_RESTRICT_FALSE_POSITIVE_BEGIN
#define GCC_RESTRICT_FALSE_POSITIVE_END
#endif
