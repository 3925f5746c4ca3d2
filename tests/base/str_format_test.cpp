#include "base/str_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

template <class... Args>
std::string Fmt(const char* format, const Args&... args) {
  char buffer[256];
  const int n = Str_Format(buffer, sizeof buffer, format, args...);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << format;
  return std::string(buffer, static_cast<size_t>(n));
}

// One row per format with a single integer argument.
struct IntRow {
  const char* format;
  i64 value;
  const char* want;
};

TEST(StrFormat, IntegerConversions) {
  // format      value        expected
  const IntRow rows[] = {
      {"%d", 42, "42"},
      {"%08d", -42, "-0000042"},
      {"%-6d|", -42, "-42   |"},
      {"%0-8d|", -42, "-42     |"},      // '-' wins over '0'
      {"%08.3d", -42, "    -042"},       // a precision turns zero fill into blanks
      {"%#x", 255, "0xff"},
      {"%#X", 255, "0XFF"},
      {"%#06x", 255, "0x00ff"},
      {"%#o", 0, "0"},
      {"%#o", 8, "010"},
      {"%#5o", 8, "  010"},
      {"%o", 8, "10"},
      {"%.0d", 0, ""},
      {"%#.0o", 0, "0"},
      {"%0d", 0, "0"},
      {"%02d", 7, "07"},
      {"%03d", 5, "005"},
      {"%b", 5, "101"},
      {"%+d", 5, "+5"},
      {"% d", 5, " 5"},
      {"% +d", 5, "+5"},
      {"%+ d", -5, "-5"},
      {"%x", -1, "ffffffff"},            // 32 bits unless 'l'
      {"%lx", -1, "ffffffffffffffff"},
      {"%ld", -5000000000LL, "-5000000000"},
      {"%d", 5000000000LL, "705032704"},  // the low word, sign-extended
      {"%hd", 65535, "-1"},
      {"%hu", -1, "65535"},
      {"%u", -1, "4294967295"},
      {"%i", -7, "-7"},
      {"%X", 0xABC, "ABC"},
      {"%c", 'A', "A"},
      {"%3c|", 'A', "  A|"},
      {"%-3c|", 'A', "A  |"},
      {"%5%", 1, "%5%"},                 // '%' is only a conversion straight after '%'
  };
  for (const IntRow& r : rows) EXPECT_EQ(Fmt(r.format, r.value), r.want) << r.format;
}

TEST(StrFormat, FieldsOf62CharactersAreInvalid) {
  const IntRow rows[] = {
      {"%62d|%d", 1, "%62d|%d"},
      {"%.62d", 1, "%.62d"},
      {"%+.61d", 1, "%+.61d"},
      {"%lb", -1, "%lb"},                // 64 binary digits
      {"%Ld", 1, "%Ld"},
      {"%.62F", 1, "%.62F"},
      {"%n", 1, "%n"},                   // never stores into an argument
      {"%hs", 1, "%hs"},
      {"%.2c", 65, "%.2c"},
      {"%lC", 1, "%lC"},
      {"%hf", 1, "%hf"},
  };
  for (const IntRow& r : rows) EXPECT_EQ(Fmt(r.format, r.value), r.want) << r.format;
  EXPECT_EQ(Fmt("%61d", 1), std::string(60, ' ') + "1");
}

// The limit is on the field's text: 61 characters are kept, 62 make the
// conversion invalid, whatever part of them the precision asked for.
TEST(StrFormat, TheLimitIsOnTheFieldsText) {
  struct Row {
    const char* format;
    i64 value;
    size_t length;  // 0: invalid, the format is copied
  };
  const Row rows[] = {
      // format     value                  length
      {"%.61d",     1,                     61},  // precision 61 + 1 digit: the text is 61
      {"%.62d",     1,                     0},
      {"%+.60d",    1,                     61},  // sign + 60
      {"%+.61d",    1,                     0},
      {"%.61d",     -1,                    0},   // '-' + 61
      {"%#.59x",    1,                     61},  // "0x" + 59
      {"%#.60x",    1,                     0},
      {"%#.61o",    1,                     61},  // the padding already leads with 0
      {"%061d",     -1,                    61},  // zero fill to the width, sign included
      {"%#061x",    1,                     61},
      {"%.40ld",    -1234567890123456789,  41},  // 40 digits and the sign
      {"%.50lb",    -1,                    0},   // 64 binary digits exceed the precision
  };
  for (const Row& r : rows) {
    std::string got = Fmt(r.format, r.value);
    if (r.length)
      EXPECT_EQ(got.size(), r.length) << r.format << " gave " << got;
    else
      EXPECT_EQ(got, r.format);
  }
  EXPECT_EQ(Fmt("%.61d", 1), std::string(60, '0') + "1");
  EXPECT_EQ(Fmt("%+.60d", 1), "+" + std::string(59, '0') + "1");
}

TEST(StrFormat, FloatsGoThroughTenBitFixedPoint) {
  struct Row {
    const char* format;
    f64 value;
    const char* want;
  } const rows[] = {
      {"%5.1f%", 2.25, "  2.3%"},    // 2304 -> (256 x 10 + 512) >> 10 = 3; the lone '%' is copied
      {"%.2f", 0.125, "0.13"},
      {"%4.3f", 0.3, "0.300"},
      {"%f", 1.5, "1.50000"},        // six decimals asked, five at most
      {"%.7f", 1.5, "1.50000"},
      {"%f", 2.25, "2.25000"},
      {"%f", -2.25, "-2.25000"},     // rounded half away from zero
      {"%.2f", -2.25, "-2.25"},
      {"%.0f", 2.5, "3"},
      {"%#.0f", 2.5, "3."},
      {"%.3f", -0.0004, "0.000"},    // rounds to fixed-point 0: no sign
      {"%06.2f", 3.14159, "  3.14"}, // no zero fill for fixed point
      {"%+.1f", 1.25, "+1.3"},
      {"%-7.1f|", 1.25, "1.3    |"},
      {"%Lf", 1.5, "1.50000"},
      {"%.2f", 1e12, "1000000000000.00"},
      {"%.2f", NAN, "0.00"},
      {"%e and %d", 1.0, "%e and %d"},
      {"x%gy", 1.0, "x%gy"},
      {"%E", 1.0, "%E"},
      {"%lf", 1.0, "%lf"},
      {"%.62f", 1.0, "%.62f"},
  };
  for (const auto& r : rows) EXPECT_EQ(Fmt(r.format, r.value), r.want) << r.format;
}

TEST(StrFormat, FixedPointIntegers) {
  const IntRow rows[] = {
      {"%F", 0x180, "2"},            // 8 fraction bits, no decimals: rounded to nearest
      {"%.1F", 0x180, "1.5"},
      {"%:4.2F", 40, "2.50"},
      {"%.2:4F", 40, "2.50"},
      {"%F", -0x180, "-2"},
      {"%#F", 0x100, "1."},
      {"%+.1F", 0x180, "+1.5"},
      {"%.2F", 0x1FF, "2.00"},       // 1.996 rounds up into the integer part
      {"%:0.2F", 7, "7.00"},
      {"%hF", 0xFFFF80, "256"},      // 16 bits zero-extended: 255.5
      {"%lF", 0x180, "2"},
      {"%6.1F|", 0x180, "   1.5|"},
      {"%:64F", 1, "%:64F"},
      {"%LF", 1, "%LF"},
  };
  for (const IntRow& r : rows) EXPECT_EQ(Fmt(r.format, r.value), r.want) << r.format;
  EXPECT_EQ(Fmt("%:*.1F", -1, 0x180), "1.5");   // a negative count keeps the default 8 bits
  EXPECT_EQ(Fmt("%:*.1F", 4, 24), "1.5");
  EXPECT_EQ(Fmt("%.*F", -1, 0x180), "1.50000"); // a negative precision means five decimals
  EXPECT_EQ(Fmt("%:40.5lF", i64{3} << 40), "3.00000");
}

TEST(StrFormat, ControlSequences) {
  EXPECT_EQ(Fmt("%V", 300), "\x81\xAC\x82");
  EXPECT_EQ(Fmt("%H", 300), "\x80\xAC\x82");
  EXPECT_EQ(Fmt("%C", 0x04030201), std::string("\x82\x01\x02\x03\x04"));
  EXPECT_EQ(Fmt("%P", 0x1FF), "\x83\xFF");
  EXPECT_EQ(Fmt("%4P", 0x41), "  \x83" "A");
}

TEST(StrFormat, TextsAndPercent) {
  EXPECT_EQ(Fmt("%d%%", 50), "50%");
  EXPECT_EQ(Fmt("100%%"), "100%");
  EXPECT_EQ(Fmt("100%"), "100%");
  EXPECT_EQ(Fmt("%s", "abc"), "abc");
  EXPECT_EQ(Fmt("%.2s", "abc"), "ab");
  EXPECT_EQ(Fmt("%5s|%-5s|", "abc", "de"), "  abc|de   |");
  const char counted[] = "\x03" "abcdef";
  EXPECT_EQ(Fmt("%#s", counted), "abc");
  EXPECT_EQ(Fmt("%#.2s", counted), "ab");
  EXPECT_EQ(Fmt("%#s", static_cast<const char*>(counted)), "abc");
  char name[8] = "Joe";
  EXPECT_EQ(Fmt("%s-%s", name, static_cast<const char*>(name)), "Joe-Joe");
  const char limited[3] = {'x', 'y', 'z'};  // not terminated: the precision bounds the read
  EXPECT_EQ(Fmt("%.3s", static_cast<const char*>(limited)), "xyz");
}

// A counted text's length byte is never trusted past what the argument
// holds: the array's size when one is passed, a zero byte, the precision.
TEST(StrFormat, CountedTextsStopAtWhatTheArgumentHolds) {
  // Each field sits in a record between other bytes, as in a stored table.
  struct Record {
    u8 field[4];
    u8 next[8];
  };
  const Record shortText = {{200, 'a', 'b', 'c'}, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'}};
  EXPECT_EQ(Fmt("%#s", shortText.field), "abc");  // an array carries its size
  EXPECT_EQ(Fmt("%#s", FormatText{shortText.field, sizeof shortText.field}), "abc");
  EXPECT_EQ(Fmt("%#.2s", shortText.field), "ab");
  EXPECT_EQ(Fmt("%#s|", FormatText{shortText.field, 1}), "|");  // the length byte alone
  EXPECT_EQ(Fmt("%#s|", FormatText{shortText.field, 0}), "|");
  const char cut[] = "\x09" "ab";  // a zero after two of nine
  EXPECT_EQ(Fmt("%#s|", static_cast<const char*>(cut)), "ab|");
  EXPECT_EQ(Fmt("%#s|", cut), "ab|");
  // A plain text in a full field without its zero stops at the field's end.
  const Record full = {{'w', 'x', 'y', 'z'}, {'X', 'X', 'X', 'X', 'X', 'X', 'X', 0}};
  EXPECT_EQ(Fmt("%s|", full.field), "wxyz|");
}

TEST(StrFormat, StarArguments) {
  EXPECT_EQ(Fmt("%*d|", 5, 42), "   42|");
  EXPECT_EQ(Fmt("%*d|", -5, 42), "42   |");
  EXPECT_EQ(Fmt("%.*d", 3, 7), "007");
  EXPECT_EQ(Fmt("%.*d", -1, 7), "7");
  EXPECT_EQ(Fmt("%*d", 62, 7), "%*d");
  EXPECT_EQ(Fmt("%*d", std::numeric_limits<i32>::min(), 7), "%*d");
}

TEST(StrFormat, ArgumentsThatDoNotFit) {
  // A conversion without a fitting argument is invalid: the rest of the
  // format is copied and formatting stops.
  EXPECT_EQ(Fmt("%d and %s", 5), "5 and %s");
  EXPECT_EQ(Fmt("%s!", 5), "%s!");
  EXPECT_EQ(Fmt("%s!", static_cast<const char*>(nullptr)), "%s!");
  EXPECT_EQ(Fmt("%d!", 1.5), "%d!");
  EXPECT_EQ(Fmt("%f!", 3), "%f!");
  EXPECT_EQ(Fmt("%*d", "x", 1), "%*d");
  EXPECT_EQ(Fmt("%d", 1, 2, 3), "1");  // extra arguments are ignored
}

TEST(StrFormat, Pointers) {
  EXPECT_EQ(Fmt("%p", reinterpret_cast<const void*>(0x1234)), "0x00001234");
  EXPECT_EQ(Fmt("%p", nullptr), "0x00000000");
}

TEST(StrFormat, CapacityCutsAndTerminates) {
  char buffer[8];
  std::memset(buffer, 'Q', sizeof buffer);
  EXPECT_EQ(Str_Format(buffer, 5, "hello %s", "world"), 4);
  EXPECT_STREQ(buffer, "hell");
  EXPECT_EQ(buffer[5], 'Q');
  EXPECT_EQ(Str_Format(buffer, 1, "%d", 12345), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(Str_Format(nullptr, 0, "%d", 12345), 0);
  EXPECT_EQ(Str_Format(buffer, sizeof buffer, "%5d|%5d", 1, 2), 7);
  EXPECT_STREQ(buffer, "    1| ");
}

TEST(StrFormat, StatisticsLine) {
  char line[64];
  const int n = Str_Format(line, sizeof line, "%-12s %3d %4.3f %2d HR %02d:%02d", "Batter Name", 512, 0.3125, 7, 9, 5);
  EXPECT_STREQ(line, "Batter Name  512 0.313  7 HR 09:05");
  EXPECT_EQ(n, static_cast<int>(std::strlen(line)));
}

TEST(StrFormat, HelpersReportTooLongFields) {
  char work[STR_WORK_AREA];
  StrConversion c{STR_JUSTIFY_RIGHT, 'd', 0, 1, 0, 0};
  const char* start = Str_FormatInteger(static_cast<u64>(-123), work + STR_WORK_AREA, c);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(std::string(start, static_cast<const char*>(work + STR_WORK_AREA)), "-123");
  c.precision = 61;
  EXPECT_NE(Str_FormatInteger(1, work + STR_WORK_AREA, c), nullptr) << "61 digits";
  EXPECT_EQ(Str_FormatInteger(static_cast<u64>(-1), work + STR_WORK_AREA, c), nullptr) << "61 digits and a sign";
  StrConversion f{STR_JUSTIFY_RIGHT, 'F', 0, 2, 0, 8};
  start = Str_FormatFixed(-0x180, work + STR_WORK_AREA, f);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(std::string(start, static_cast<const char*>(work + STR_WORK_AREA)), "-1.50");
}

}  // namespace
