// Str_Format: the game's own formatted printing into a caller's buffer.
//
// printf conventions for flags ('-', '0', '+', ' ', '#'), width, precision
// and the integer and text conversions (d i o u x X c s p, and b for
// binary), with the game's own differences:
// - 'f' prints a double through fixed point with 10 fraction bits, rounded
//   half away from zero, at most 5 decimals (default 6 means 5);
// - 'F' prints a fixed-point integer; ':' before the size gives the number
//   of fraction bits (default 8), e.g. "%:4.2F";
// - 'C', 'P', 'V' and 'H' write the text renderer's control sequences
//   (0x82 + four bytes, 0x83 + one byte, 0x81 / 0x80 + two 7-bit bytes);
// - '%%' writes one '%'; there is no '%n';
// - an unsupported or malformed conversion ('e', 'g', a width of 62 or
//   more, a field of 62 characters or more, a conversion without a fitting
//   argument, a lone '%' at the end) copies the rest of the format from its
//   '%' on verbatim and ends the formatting.
//
// The 62-character limit is on the field's text, not on precision plus
// digits: a number conversion is invalid when the text it builds (its
// digits, padded with '0' up to the precision or the zero-filled width,
// with its sign, its "0x" or octal '0', and for 'f' and 'F' its point and
// decimals) would be 62 characters or more. So "%.61d" of 1 gives 61
// characters, while "%.62d" of 1, "%+.61d" of 1 and "%#.60x" of 1 are
// invalid; a precision of 62 or more makes 'f' and 'F' invalid whatever
// the value.
//
// Texts: "%s" reads up to the terminating zero, "%#s" a counted text
// (first byte the length). Either read stops at the precision, at a zero
// byte, and at the end of the argument when its size is known: an array
// passed as the argument carries its size, a pointer does not (wrap it in
// FormatText to give one). A length byte is never trusted past what the
// argument holds.
//
// Arguments are typed (FormatArg); every call gives the destination's
// capacity. The output is cut at the capacity and always terminated (when
// the capacity is at least 1); the result is the number of characters
// stored, not counting the terminating zero.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/types.h"

enum FormatArgKind : u8 {
  FORMAT_ARG_INT = 1,   // any integer, bool or enum, held sign- or zero-extended to 64 bits
  FORMAT_ARG_DOUBLE,    // float or double
  FORMAT_ARG_TEXT,      // a zero-terminated (or, with '#', length-prefixed) text
  FORMAT_ARG_POINTER,   // any other pointer, for %p
};

// The size of a text argument given as a bare pointer: not known.
inline constexpr size_t FORMAT_TEXT_SIZE_UNKNOWN = static_cast<size_t>(-1);

// A text argument with the bytes it holds, for texts in fixed-size fields
// passed by pointer (FormatText{field, sizeof field}).
struct FormatText {
  const void* data;
  size_t size;
};

// One argument slot: the 64-bit value and what kind of value it holds; a
// text also carries the bytes it holds when they are known.
struct FormatArg {
  u8 kind;
  union {
    u64 bits;
    f64 real;
    const char* text;
  };
  size_t size = FORMAT_TEXT_SIZE_UNKNOWN;

  template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
  FormatArg(T v) : kind(FORMAT_ARG_INT) {
    if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      bits = std::is_signed_v<U> ? static_cast<u64>(static_cast<i64>(static_cast<U>(v)))
                                 : static_cast<u64>(static_cast<U>(v));
    } else if constexpr (std::is_signed_v<T>) {
      bits = static_cast<u64>(static_cast<i64>(v));
    } else {
      bits = static_cast<u64>(v);
    }
  }
  FormatArg(f64 v) : kind(FORMAT_ARG_DOUBLE), real(v) {}
  FormatArg(f32 v) : kind(FORMAT_ARG_DOUBLE), real(v) {}
  FormatArg(const char* s) : kind(FORMAT_ARG_TEXT), text(s) {}
  FormatArg(const u8* s) : kind(FORMAT_ARG_TEXT), text(reinterpret_cast<const char*>(s)) {}
  FormatArg(FormatText t) : kind(FORMAT_ARG_TEXT), text(static_cast<const char*>(t.data)), size(t.size) {}
  FormatArg(const void* p) : kind(FORMAT_ARG_POINTER), bits(reinterpret_cast<std::uintptr_t>(p)) {}
  FormatArg(std::nullptr_t) : kind(FORMAT_ARG_POINTER), bits(0) {}
};

// A parsed conversion (20 bytes).
struct StrConversion {
  u8 flags;          // STR_FLAG_* below
  u8 conversion;     // the conversion character, STR_CONVERSION_INVALID when invalid
  i32 width;         // 0..61
  i32 precision;
  u8 fixedGiven;     // ':' given
  i32 fractionBits;  // for 'F'
};
static_assert(sizeof(StrConversion) == 20);

inline constexpr u8 STR_JUSTIFY_MASK = 0x03;
inline constexpr u8 STR_JUSTIFY_LEFT = 0x00;   // '-'
inline constexpr u8 STR_JUSTIFY_RIGHT = 0x01;  // the default
inline constexpr u8 STR_JUSTIFY_ZERO = 0x02;   // '0': right with zero fill
inline constexpr u8 STR_SIGN_MASK = 0x0C;
inline constexpr u8 STR_SIGN_MINUS = 0x00;     // a sign only for negatives
inline constexpr u8 STR_SIGN_PLUS = 0x04;      // '+'
inline constexpr u8 STR_SIGN_BLANK = 0x08;     // ' '
inline constexpr u8 STR_FLAG_PRECISION = 0x10;
inline constexpr u8 STR_FLAG_ALTERNATE = 0x20;  // '#'
inline constexpr u8 STR_SIZE_MASK = 0xC0;
inline constexpr u8 STR_SIZE_NONE = 0x00;
inline constexpr u8 STR_SIZE_SHORT = 0x40;      // 'h'
inline constexpr u8 STR_SIZE_LONG = 0x80;       // 'l'
inline constexpr u8 STR_SIZE_LONG_DOUBLE = 0xC0;  // 'L'
inline constexpr u8 STR_CONVERSION_INVALID = 255;
// Numbers are built backwards in a work area of this many characters; a
// field that would need all of them is invalid.
inline constexpr int STR_WORK_AREA = 62;

// The arguments of one call and the next one to take.
struct FormatArgList {
  const FormatArg* args;
  int count;
  int next;
};

// The loop behind Str_Format. args may be null when count is 0.
int Str_VFormat(char* out, size_t cap, const char* format, const FormatArg* args, int count);

// One argument of a call: a char or u8 array is a text of its own size.
template <class T>
FormatArg Str_MakeFormatArg(const T& arg) {
  if constexpr (std::is_array_v<T>) {
    using E = std::remove_cv_t<std::remove_extent_t<T>>;
    if constexpr (std::is_same_v<E, char> || std::is_same_v<E, u8>)
      return FormatArg(FormatText{arg, std::extent_v<T>});
    else
      return FormatArg(arg);
  } else {
    return FormatArg(arg);
  }
}

template <class... Args>
int Str_Format(char* out, size_t cap, const char* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return Str_VFormat(out, cap, format, nullptr, 0);
  } else {
    const FormatArg packed[] = {Str_MakeFormatArg(args)...};
    return Str_VFormat(out, cap, format, packed, static_cast<int>(sizeof...(Args)));
  }
}

// Parses the conversion at percent (a '%'), taking '*' arguments from the
// list; returns the position after it (never past the format's end).
const char* Str_ParseConversion(const char* percent, StrConversion* conversion, FormatArgList* args);
// Builds an integer's text backwards ending at workEnd (STR_WORK_AREA
// characters of room before it); the value is already extended to 64 bits
// (taken as signed for 'd' and 'i'). Returns the start, or null when the
// field would reach STR_WORK_AREA characters.
char* Str_FormatInteger(u64 value, char* workEnd, const StrConversion& conversion);
// The same for a fixed-point value with conversion.fractionBits fraction
// bits, precision = decimals (5 at most). Null when too long or when the
// fraction bits are not below 64.
char* Str_FormatFixed(i64 value, char* workEnd, const StrConversion& conversion);
