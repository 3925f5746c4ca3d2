/*
 * Turns a printf-like format and a list of tagged arguments into text in a buffer of limited size.
 * Str_VFormat copies plain characters and passes each '%' to Str_ParseConversion, which fills a
 * StrConversion and takes any '*' values from the shared argument list. Str_VFormat then takes the
 * value itself, so '*' arguments come before it. Numbers are built backwards from the end of a
 * stack work area, then padded and copied out through StrOut. The first conversion that fails ends
 * the formatting, and the rest of the format is copied as it stands.
 */
#include "base/str_format.h"

#include <cmath>
#include <cstring>

// Digit strings of widths, precisions and fraction bits stop growing here;
// anything this large is invalid or clamped later anyway.
static constexpr i32 STR_NUMBER_CAP = 1 << 20;

// The caller's buffer: stores up to cap - 1 characters, counts what it
// stored.
struct StrOut {
  char* out;
  size_t cap;
  size_t pos;

  void Put(char c) {
    // Keeps one byte back for the terminator that Str_VFormat writes at the end. With cap 0 or 1
    // nothing is stored, and surplus characters are dropped without being counted.
    if (pos + 1 < cap) out[pos++] = c;
  }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  void Pad(i32 n) {
    for (i32 i = 0; i < n; ++i) Put(' ');
  }
};

// Like the other Take functions, moves to the next argument only on success; a wrong kind or an
// exhausted list leaves the position alone.
static bool TakeInt(FormatArgList* args, u64* value) {
  if (args->next >= args->count) return false;
  const FormatArg& a = args->args[args->next];
  if (a.kind != FORMAT_ARG_INT && a.kind != FORMAT_ARG_POINTER) return false;
  *value = a.bits;
  ++args->next;
  return true;
}

static bool TakeDouble(FormatArgList* args, f64* value) {
  if (args->next >= args->count) return false;
  const FormatArg& a = args->args[args->next];
  if (a.kind != FORMAT_ARG_DOUBLE) return false;
  *value = a.real;
  ++args->next;
  return true;
}

static bool TakeText(FormatArgList* args, const char** value, size_t* size) {
  if (args->next >= args->count) return false;
  const FormatArg& a = args->args[args->next];
  if (a.kind != FORMAT_ARG_TEXT || a.text == nullptr) return false;
  *value = a.text;
  *size = a.size;
  ++args->next;
  return true;
}

static const char* ReadNumber(const char* p, i32* value) {
  i32 v = 0;
  while (*p >= '0' && *p <= '9') {
    // Past the cap digits are still skipped, so the parse reaches the conversion character. The
    // value stays below 10485760 and cannot overflow.
    if (v < STR_NUMBER_CAP) v = v * 10 + (*p - '0');
    ++p;
  }
  *value = v;
  return p;
}

// A '*' argument: the low word as an int. False when there is none.
static bool TakeStar(FormatArgList* args, i64* value) {
  u64 bits;
  if (!TakeInt(args, &bits)) return false;
  *value = static_cast<i32>(static_cast<u32>(bits));
  return true;
}

// Returns the position after the conversion character. On failure conversion is
// STR_CONVERSION_INVALID, and the pointer only tells where parsing stopped. "%%" counts only when
// the two signs are adjacent; "%5%" is invalid.
const char* Str_ParseConversion(const char* percent, StrConversion* c, FormatArgList* args) {
  const char* p = percent + 1;
  *c = StrConversion{STR_JUSTIFY_RIGHT, 0, 0, 0, 0, 0};
  if (*p == '%') {
    c->conversion = '%';
    return p + 1;
  }
  auto invalid = [&]() {
    c->conversion = STR_CONVERSION_INVALID;
    return p;
  };
  // Justification and sign are small fields inside flags, so setting one must clear its old value
  // first.
  auto justify = [&]() { return static_cast<u8>(c->flags & STR_JUSTIFY_MASK); };
  auto setJustify = [&](u8 j) { c->flags = static_cast<u8>((c->flags & ~STR_JUSTIFY_MASK) | j); };
  auto setSign = [&](u8 s) { c->flags = static_cast<u8>((c->flags & ~STR_SIGN_MASK) | s); };

  // 1. Flags, in any order, repeated.
  for (;; ++p) {
    if (*p == '0') {
      // '-' wins over '0' in either order, just as '+' wins over a blank below.
      if (justify() != STR_JUSTIFY_LEFT) setJustify(STR_JUSTIFY_ZERO);
    } else if (*p == '-') {
      setJustify(STR_JUSTIFY_LEFT);
    } else if (*p == '+') {
      setSign(STR_SIGN_PLUS);
    } else if (*p == ' ') {
      if ((c->flags & STR_SIGN_MASK) != STR_SIGN_PLUS) setSign(STR_SIGN_BLANK);
    } else if (*p == '#') {
      c->flags |= STR_FLAG_ALTERNATE;
    } else {
      break;
    }
  }

  // 2. Width.
  i64 width = 0;
  if (*p == '*') {
    ++p;
    if (!TakeStar(args, &width)) return invalid();
    if (width < 0) {
      setJustify(STR_JUSTIFY_LEFT);
      // The 64-bit width lets even -2147483648 be negated; the result is then refused by the check
      // below.
      width = -width;
    }
  } else {
    i32 w;
    p = ReadNumber(p, &w);
    width = w;
  }
  if (width >= STR_WORK_AREA) return invalid();
  c->width = static_cast<i32>(width);

  // 3 and 4. Precision and fixed-point fraction bits, in either order
  // ("%5.1f" and "%:4.2F" are both written).
  bool seenPrecision = false, seenBits = false;
  // Each part is accepted once. A second '.' or ':' ends the loop and is then read as the
  // conversion character, which makes the conversion invalid.
  for (;;) {
    if (*p == '.' && !seenPrecision) {
      seenPrecision = true;
      ++p;
      c->flags |= STR_FLAG_PRECISION;
      if (*p == '*') {
        ++p;
        i64 v;
        if (!TakeStar(args, &v)) return invalid();
        c->precision = static_cast<i32>(v);
        // A negative '*' precision counts as not given, so the integer and floating conversions
        // below put in their defaults; for 'F' the negative value stays and Str_FormatFixed turns
        // it into 5 decimals.
        if (v < 0) c->flags &= static_cast<u8>(~STR_FLAG_PRECISION);
      } else {
        p = ReadNumber(p, &c->precision);
      }
    } else if (*p == ':' && !seenBits) {
      seenBits = true;
      ++p;
      c->fixedGiven = 1;
      if (*p == '*') {
        ++p;
        i64 v;
        if (!TakeStar(args, &v)) return invalid();
        c->fractionBits = static_cast<i32>(v);
        if (v < 0) c->fixedGiven = 0;
      } else {
        p = ReadNumber(p, &c->fractionBits);
      }
    } else {
      break;
    }
  }

  // 5. Size.
  if (*p == 'h') {
    c->flags |= STR_SIZE_SHORT;
    ++p;
  } else if (*p == 'l') {
    c->flags |= STR_SIZE_LONG;
    ++p;
  } else if (*p == 'L') {
    c->flags |= STR_SIZE_LONG_DOUBLE;
    ++p;
  }

  // 6. The conversion character.
  const char ch = *p;
  if (ch == '\0') return invalid();
  const u8 size = c->flags & STR_SIZE_MASK;
  const bool precision = (c->flags & STR_FLAG_PRECISION) != 0;
  c->conversion = static_cast<u8>(ch);
  switch (ch) {
    case 'C':
    case 'P':
    case 'V':
    case 'H':
    case 'c':
      if (precision || size != STR_SIZE_NONE) return invalid();
      break;
    case 's':
      if (size != STR_SIZE_NONE) return invalid();
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      if (size == STR_SIZE_SHORT || size == STR_SIZE_LONG) return invalid();
      // Str_FormatFixed limits decimals to 5, so a plain "%f" still prints five.
      if (!precision) c->precision = 6;
      if ((ch == 'g' || ch == 'G') && c->precision == 0) c->precision = 1;
      break;
    case 'F':
      if (size == STR_SIZE_LONG_DOUBLE) return invalid();
      if (c->fixedGiven) {
        if (justify() == STR_JUSTIFY_ZERO) setJustify(STR_JUSTIFY_RIGHT);
      } else {
        // Also reached when a negative '*' cleared fixedGiven.
        c->fractionBits = 8;
      }
      break;
    // Rewritten as a long "%#.8x", whatever size was given: 0x1234 prints as 0x00001234. A wider
    // address simply shows more digits.
    case 'p':
      c->conversion = 'x';
      c->flags = static_cast<u8>((c->flags & ~STR_SIZE_MASK) | STR_SIZE_LONG | STR_FLAG_ALTERNATE | STR_FLAG_PRECISION);
      c->precision = 8;
      [[fallthrough]];
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'b':
      if ((c->flags & STR_SIZE_MASK) == STR_SIZE_LONG_DOUBLE) return invalid();
      // A given precision sets the number of digits and so cancels zero fill. The default of 1
      // makes 0 print as "0", while "%.0d" of 0 prints nothing.
      if (c->flags & STR_FLAG_PRECISION) {
        if (justify() == STR_JUSTIFY_ZERO) setJustify(STR_JUSTIFY_RIGHT);
      } else {
        c->precision = 1;
      }
      break;
    default:  // also 'n': this formatter never stores into its arguments
      return invalid();
  }
  return p + 1;
}

static char SignChar(bool negative, u8 flags) {
  if (negative) return '-';
  if ((flags & STR_SIGN_MASK) == STR_SIGN_PLUS) return '+';
  if ((flags & STR_SIGN_MASK) == STR_SIGN_BLANK) return ' ';
  return 0;
}

// Writes backwards from workEnd and returns the first character, with no terminator. The caller
// must already have narrowed or sign-extended the value, and must have STR_WORK_AREA bytes before
// workEnd. Null means the text would not fit.
char* Str_FormatInteger(u64 value, char* workEnd, const StrConversion& c) {
  unsigned base = 10;
  const char* digitSet = "0123456789ABCDEF";
  switch (c.conversion) {
    case 'x':
      digitSet = "0123456789abcdef";
      base = 16;
      break;
    case 'X':
      base = 16;
      break;
    case 'o':
      base = 8;
      break;
    case 'b':
      base = 2;
      break;
    default:
      break;
  }
  bool negative = false;
  u64 magnitude = value;
  if ((c.conversion == 'd' || c.conversion == 'i') && static_cast<i64>(value) < 0) {
    negative = true;
    // Unsigned negation also gives the right magnitude for the lowest 64-bit value, which has no
    // positive counterpart.
    magnitude = 0 - value;
  }
  const bool alternate = (c.flags & STR_FLAG_ALTERNATE) != 0;
  const char sign = SignChar(negative, c.flags);
  // Depends on the base alone, so "%#x" of 0 gives "0x0", where the C library prints "0".
  const i64 prefix = (alternate && base == 16) ? 2 : 0;
  i64 precision = c.precision;
  // Zero fill becomes a precision so that the zeros go between sign and digits: "%06d" of -42
  // leaves 5 digit places and gives "-00042".
  if ((c.flags & STR_JUSTIFY_MASK) == STR_JUSTIFY_ZERO) {
    precision = static_cast<i64>(c.width) - (sign ? 1 : 0) - prefix;
    if (precision < 1) precision = 1;  // a narrow zero-filled field still shows a 0
  }

  // 64 places are enough for the longest case, a 64-bit value in base 2. Zero produces no digits
  // here; the precision supplies its "0".
  char digits[64];
  int n = 0;
  for (u64 m = magnitude; m != 0; m /= base) digits[n++] = digitSet[m % base];
  i64 count = n > precision ? n : precision;
  // The octal alternate form needs a leading 0 unless padding already put
  // one there (digits never start with 0); an empty zero gets one too.
  const bool addOctalZero = alternate && base == 8 && count == n;
  const i64 total = count + (addOctalZero ? 1 : 0) + prefix + (sign ? 1 : 0);
  if (total >= STR_WORK_AREA) return nullptr;

  char* p = workEnd;
  for (int i = 0; i < n; ++i) *--p = digits[i];
  for (i64 i = n; i < count; ++i) *--p = '0';
  if (addOctalZero) *--p = '0';
  if (prefix) {
    *--p = c.conversion == 'x' ? 'x' : 'X';
    *--p = '0';
  }
  if (sign) *--p = sign;
  return p;
}

// Splits the value at fractionBits and scales the fraction to decimal digits. 384 with 8 bits and
// 2 decimals has fraction 128: (128 x 100 + 128) >> 8 is 50, giving "1.50".
char* Str_FormatFixed(i64 value, char* workEnd, const StrConversion& c) {
  i32 decimals = c.precision;
  if (decimals >= STR_WORK_AREA) return nullptr;
  if (decimals < 0 || decimals > 5) decimals = 5;
  const i32 bits = c.fractionBits;
  // A shift by 64 or more, or by a negative count, is undefined in C++.
  if (bits < 0 || bits >= 64) return nullptr;

  const bool negative = value < 0;
  const u64 magnitude = negative ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
  u64 power = 1;
  for (i32 i = 0; i < decimals; ++i) power *= 10;
  u64 scaled = 0;
  // Without fraction bits there is nothing to round, and the rounding term would shift by -1.
  if (bits > 0) {
    const u64 fraction = magnitude & ((u64{1} << bits) - 1);
    // Rounded to nearest; 128 bits because fraction x 10^5 can pass 2^64.
    const unsigned __int128 t = static_cast<unsigned __int128>(fraction) * power + (u64{1} << (bits - 1));
    scaled = static_cast<u64>(t >> bits);
  }
  u64 carry = 0;
  // Rounding can fill the fraction: 255 with 8 bits and 1 decimal scales to 10, which becomes .0
  // with 1 carried, so "1.0".
  if (scaled >= power) {
    scaled -= power;
    carry = 1;
  }
  const u64 integer = (magnitude >> bits) + carry;
  const bool point = decimals > 0 || (c.flags & STR_FLAG_ALTERNATE) != 0;
  // The sign follows the value before rounding, so a tiny negative number can print as "-0.00".
  const char sign = SignChar(negative, c.flags);

  char digits[24];
  int n = 0;
  u64 m = integer;
  // Runs at least once so that a zero integer part prints as "0".
  do {
    digits[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n + (point ? 1 : 0) + decimals + (sign ? 1 : 0) >= STR_WORK_AREA) return nullptr;

  char* p = workEnd;
  for (i32 i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  if (point) *--p = '.';
  for (int i = 0; i < n; ++i) *--p = digits[i];
  if (sign) *--p = sign;
  return p;
}

// d x 1024 rounded half away from zero, held in 64 bits (saturated; NaN
// gives 0).
static i64 DoubleToFixed10(f64 d) {
  const f64 x = d * 1024.0;
  if (std::isnan(x)) return 0;
  // These limits are 2^63 and -2^63; converting a double outside the 64-bit range would be
  // undefined.
  if (x >= 9.2233720368547758e18) return INT64_MAX;
  if (x <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<i64>(x < 0.0 ? x - 0.5 : x + 0.5);
}

// Returns the number of characters stored, not the length the full text would have had. Arguments
// left over are ignored.
int Str_VFormat(char* out, size_t cap, const char* format, const FormatArg* args, int count) {
  StrOut o{out, cap, 0};
  FormatArgList list{args, count, 0};
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      o.Put(*p++);
      continue;
    }
    const char* percent = p;
    StrConversion c;
    const char* after = Str_ParseConversion(percent, &c, &list);

    char work[STR_WORK_AREA];
    char* const end = work + STR_WORK_AREA;
    const char* text = nullptr;
    size_t length = 0;
    u64 v = 0;
    const u8 size = c.flags & STR_SIZE_MASK;
    bool ok = true;
    switch (c.conversion) {
      case '%':
        o.Put('%');
        p = after;
        continue;
      case 'c':
        ok = TakeInt(&list, &v);
        work[0] = static_cast<char>(v & 0xFF);
        text = work;
        length = 1;
        break;
      case 's': {
        const char* s = nullptr;
        size_t held = 0;
        ok = TakeText(&list, &s, &held);
        if (!ok) break;
        // The most bytes the read may look at: the precision, and what the
        // argument holds when its size is known.
        size_t most = (c.flags & STR_FLAG_PRECISION) != 0 && c.precision >= 0 ? static_cast<size_t>(c.precision)
                                                                               : FORMAT_TEXT_SIZE_UNKNOWN;
        if (c.flags & STR_FLAG_ALTERNATE) {
          // A counted text: the length byte, then that many bytes, but no
          // more than the argument holds after the length byte.
          if (held == 0) {
            // With no bytes held even the length byte cannot be read; the result is an empty text,
            // not a failure.
            text = s;
            length = 0;
            break;
          }
          if (held != FORMAT_TEXT_SIZE_UNKNOWN && held - 1 < most) most = held - 1;
          size_t counted = static_cast<u8>(s[0]);
          text = s + 1;
          // The shortest limit wins, and a zero byte ends the text earlier: length byte 5 with
          // precision 3 gives at most 3 characters.
          length = strnlen(text, counted < most ? counted : most);
        } else {
          if (held != FORMAT_TEXT_SIZE_UNKNOWN && held < most) most = held;
          text = s;
          // Only a text of unknown size without a precision has to be zero-terminated.
          length = most == FORMAT_TEXT_SIZE_UNKNOWN ? std::strlen(s) : strnlen(s, most);
        }
        break;
      }
      case 'd':
      case 'i':
        ok = TakeInt(&list, &v);
        // Without a size letter only the low 32 bits count and are sign-extended, so 0xFFFFFFFF
        // prints as -1; 'h' does the same with 16 bits. With 'l' all 64 bits are used.
        if (size == STR_SIZE_NONE) v = static_cast<u64>(static_cast<i64>(static_cast<i32>(static_cast<u32>(v))));
        if (size == STR_SIZE_SHORT) v = static_cast<u64>(static_cast<i64>(static_cast<i16>(static_cast<u16>(v))));
        text = Str_FormatInteger(v, end, c);
        length = text ? static_cast<size_t>(end - text) : 0;
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
      case 'b':
        ok = TakeInt(&list, &v);
        if (size == STR_SIZE_NONE) v &= 0xFFFFFFFFu;
        if (size == STR_SIZE_SHORT) v &= 0xFFFFu;
        text = Str_FormatInteger(v, end, c);
        length = text ? static_cast<size_t>(end - text) : 0;
        break;
      case 'F': {
        ok = TakeInt(&list, &v);
        i64 fixed = static_cast<i64>(v);
        if (size == STR_SIZE_NONE) fixed = static_cast<i32>(static_cast<u32>(v));
        // Unlike "%hd" this does not sign-extend: 0xFFFF with 8 fraction bits is 255.996, not a
        // negative number.
        if (size == STR_SIZE_SHORT) fixed = static_cast<i64>(v & 0xFFFFu);
        text = Str_FormatFixed(fixed, end, c);
        length = text ? static_cast<size_t>(end - text) : 0;
        break;
      }
      case 'f': {
        f64 d = 0.0;
        ok = TakeDouble(&list, &d);
        StrConversion tenBits = c;
        // Ten bits limit what "%f" can show: 0.1 becomes 102/1024 and prints as 0.09961, though
        // "%.2f" still gives 0.10.
        tenBits.fractionBits = 10;
        text = Str_FormatFixed(DoubleToFixed10(d), end, tenBits);
        length = text ? static_cast<size_t>(end - text) : 0;
        break;
      }
      case 'C':
        ok = TakeInt(&list, &v);
        work[0] = static_cast<char>(0x82);
        // The low byte goes first. Any of the four may be zero, so readers of the output need the
        // returned count, not the terminator.
        for (int i = 0; i < 4; ++i) work[1 + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        text = work;
        length = 5;
        break;
      case 'P':
        ok = TakeInt(&list, &v);
        work[0] = static_cast<char>(0x83);
        work[1] = static_cast<char>(v & 0xFF);
        text = work;
        length = 2;
        break;
      case 'V':
      case 'H':
        ok = TakeInt(&list, &v);
        work[0] = static_cast<char>(c.conversion == 'V' ? 0x81 : 0x80);
        // Carries the low 14 bits, seven to a byte, with the top bit set so that neither byte is
        // zero: 300 becomes 0xAC 0x82.
        work[1] = static_cast<char>((v & 0x7F) | 0x80);
        work[2] = static_cast<char>(((v >> 7) & 0x7F) | 0x80);
        text = work;
        length = 3;
        break;
      default:  // invalid, and 'e', 'E', 'g', 'G', which have no output
        ok = false;
        break;
    }
    // Catches a missing or mismatched argument, an invalid conversion and a number too long for
    // the work area. Everything from this '%' on is copied unformatted.
    if (!ok || text == nullptr) {
      o.Put(percent, std::strlen(percent));
      break;
    }
    // Limiting the length to the width keeps the padding from going negative: width 5 pads 3
    // characters by 2 and 9 characters by 0.
    const i32 pad = c.width - static_cast<i32>(length < static_cast<size_t>(c.width) ? length : c.width);
    // Padding here is always blanks; zero fill takes effect only inside Str_FormatInteger.
    if ((c.flags & STR_JUSTIFY_MASK) != STR_JUSTIFY_LEFT) o.Pad(pad);
    o.Put(text, length);
    if ((c.flags & STR_JUSTIFY_MASK) == STR_JUSTIFY_LEFT) o.Pad(pad);
    p = after;
  }
  if (cap > 0) out[o.pos] = '\0';
  return static_cast<int>(o.pos);
}
