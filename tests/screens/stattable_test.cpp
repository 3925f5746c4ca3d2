// Positioned text and the table formatters: pen moves, alignment, tabbed
// lines, wrapping, fitting, names, grades; the room of every output and
// outside names that carry codes.
#include <cstring>
#include <string>

#include "listview_fixture.h"

namespace {

// Checks the text that tables are built from: pen moves and alignment, tabbed and wrapped lines,
// shortened names, grades and other small formatters. The layout tests put a FixedFont in place
// first, in which most characters used here are 6 wide and '!' is 5, so the expected moves can be
// worked out by hand. Output goes through Readable, which shows a pen move as [>n] and a line
// break as a bar. Player builds a zeroed record with only a name and an age for the name and grade
// tests.
PlayerRecord Player(const char* name, i32 age = 25) {
  PlayerRecord r{};
  std::strncpy(reinterpret_cast<char*>(r.bytes + PR_NAME), name, 24);
  r.bytes[PR_AGE] = static_cast<u8>(age);
  return r;
}

// Appends one cell to an empty buffer with the pen at pen and the target at x, and returns the
// readable text followed by the pen position the call reports.
std::string Aligned(const char* text, i32 x, i32 pen, i32 align) {
  char out[64] = {};
  const i32 end = StatTable_AppendAlignedText(out, sizeof out, text, x, pen, align, 4);
  return Readable(out) + " @" + std::to_string(end);
}

}  // namespace

TEST(PositionedText, MovesAlignmentAndTabbedCells) {
  FixedFont font;
  // One move code reaches from -128 to 127, so longer moves are split: 300 is 127 + 127 + 46 and
  // -200 is -128 - 72. The centred text starts at 94 and, being 11 wide, ends at 105.
  struct Case {
    std::string got, want;
  } cases[] = {
      {Aligned("A", 300, 0, LIST_ALIGN_LEFT), "[>127][>127][>46][c4]A @306"},
      {Aligned("A", -200, 0, LIST_ALIGN_LEFT), "[>-128][>-72][c4]A @-194"},
      {Aligned("A!", 100, 0, LIST_ALIGN_CENTRE), "[>94][c4]A! @105"},  // width 11: 6 left
      {Aligned("A!", 100, 0, LIST_ALIGN_RIGHT), "[>89][c4]A! @100"},   // 11 left
      {Aligned("AB", 12, 12, LIST_ALIGN_LEFT), "[c4]AB @24"},          // no move of 0
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

  const ListLayout l = TestLayout({0, 50, 100}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_RIGHT});
  char out[128] = {};
  StatTable_LayoutTabbedLine(out, sizeof out, "A\t \tCD", &l);
  // A ends at 6, so 44 more reach column 50. The blank ends at 56, and CD, 12 wide and
  // right-aligned to 100, starts at 88, which is 32 further.
  EXPECT_EQ(Readable(out), "A[>44] [>32]CD");  // the blank keeps CD in column 2
  out[0] = 0;
  // The result is the length in bytes: three letters, two line breaks and a move code of two bytes
  // make 7. The last line gets a break although the input has none.
  EXPECT_EQ(StatTable_LayoutTabbedText(out, sizeof out, "A\tB\nC", &l), 7);
  EXPECT_EQ(Readable(out), "A[>44]B|C|");
  out[0] = 0;
  StatTable_LayoutTabbedText(out, sizeof out, "", &l);
  EXPECT_EQ(Readable(out), "|");
  // Cells past the layout go on at the last two columns' distance.
  const ListLayout two = TestLayout({0, 30}, {});
  out[0] = 0;
  StatTable_LayoutTabbedLine(out, sizeof out, "A\tB\tC\tD", &two);
  // The columns are 30 apart, so the third and fourth cells fall at 60 and 90, and each move is 30
  // less the 6 of the letter before it.
  EXPECT_EQ(Readable(out), "A[>24]B[>24]C[>24]D");
}

TEST(PositionedText, WrapFindFitAndCount) {
  FixedFont font;
  char out[128] = {};
  // The returned count is one more than the lines written: 2 for one line and 1 for empty text.
  EXPECT_EQ(StatTable_WrapText(out, sizeof out, "AB CD", 100), 2);
  EXPECT_EQ(Readable(out), "AB CD|");
  out[0] = 0;
  EXPECT_EQ(StatTable_WrapText(out, sizeof out, "AB CD EF", 30), 3);
  // AB CD is exactly 30 wide and stays on one line, so the width itself still fits.
  EXPECT_EQ(Readable(out), "AB CD|EF|");
  out[0] = 0;
  EXPECT_EQ(StatTable_WrapText(out, sizeof out, "ABCDEFGH", 18), 4);  // no letter lost
  EXPECT_EQ(Readable(out), "ABC|DEF|GH|");
  out[0] = 0;
  EXPECT_EQ(StatTable_WrapText(out, sizeof out, "AB", 0), 3);  // nothing fits: a letter a line
  out[0] = 0;
  EXPECT_EQ(StatTable_WrapText(out, sizeof out, "", 50), 1);
  EXPECT_STREQ(out, "");

  EXPECT_STREQ(StatTable_FitText("ABCDE", 30), "ABCDE");
  // With the dots, AB... would be 30 wide, one too many, so only the A is kept.
  EXPECT_STREQ(StatTable_FitText("ABCDE", 29), "A...");
  EXPECT_STREQ(StatTable_FitText("", 0), "");

  // The code and its argument take two bytes but no width, and 12 then holds two letters, four
  // bytes in all. The literal is split because A would otherwise be read as part of the hex
  // escape.
  EXPECT_EQ(StatTable_CountFittingBytes("\x03\x05" "ABC", 12), 4);
  EXPECT_EQ(StatTable_CountFittingBytes("AB\x01", 100), 2);  // a code cut by the end
}

TEST(PositionedText, EveryWriterKeepsItsRoomAndWholeCodes) {
  FixedFont font;
  const ListLayout l = TestLayout({0, 125, 180, 235, 290, 355, 410, 465}, {LIST_ALIGN_LEFT});
  std::string table;
  for (int r = 0; r < 20; ++r) table += "Some Player\t.305\t12\t4\t9\t100\t7\t3333\n";
  for (i32 capacity = 1; capacity <= 80; ++capacity) {
    // Eight spare bytes follow the stated capacity. The Z just past it must survive, or a writer
    // has gone over its room.
    std::vector<char> out(static_cast<size_t>(capacity) + 8, 'Z');
    out[0] = 0;
    StatTable_LayoutTabbedText(out.data(), capacity, table.c_str(), &l);
    const i32 length = static_cast<i32>(std::strlen(out.data()));
    EXPECT_LT(length, capacity);
    EXPECT_TRUE(WellFormed(out.data(), length)) << capacity;
    EXPECT_EQ(out[static_cast<size_t>(capacity)], 'Z');
    out[0] = 0;
    StatTable_WrapText(out.data(), capacity, table.c_str(), 90);
    EXPECT_LT(static_cast<i32>(std::strlen(out.data())), capacity);
    out[0] = 0;
    // A target near 400 takes several move codes in a row, so small capacities run out among the
    // codes as well as within the text.
    StatTable_AppendAlignedText(out.data(), capacity, "A long cell text", 400, 0, LIST_ALIGN_CENTRE, 8);
    EXPECT_TRUE(WellFormed(out.data(), static_cast<i32>(std::strlen(out.data()))));
    EXPECT_EQ(out[static_cast<size_t>(capacity)], 'Z');
  }
  char exact[40];
  exact[0] = 0;
  StatTable_LayoutTabbedText(exact, 40, table.c_str(), &l);
  // The room of 40 leaves 39 bytes before the terminator. The text and seven two-byte moves up to
  // the last column take 37, so two digits of 3333 still fit.
  EXPECT_EQ(Readable(exact), "Some Player[>59].305[>31]12[>43]4[>49]9[>59]100[>37]7[>49]33");  // cut in a cell
}

TEST(PositionedText, OutsideNamesNeverCarryCodes) {
  FixedFont font;
  const char* hostile = "Jo\x01\x03hn\t Sm\nith\x09";
  // The bytes are compared as u8 because a signed char above 127 would count as negative and fail.
  for (const char* text : {StatTable_ShortenFirstName(hostile), StatTable_FitText(hostile, 20)})
    for (const char* p = text; *p; ++p) EXPECT_GE(static_cast<u8>(*p), 32) << Readable(text);
  EXPECT_STREQ(StatTable_ShortenFirstName(hostile), "J. Smith");
  const PlayerRecord p = Player("Al\x01\x7f" "Bo\x03\x0a Cruz\x09");
  EXPECT_STREQ(StatTable_FormatJerseyName(&p), "CRUZ");
  char out[64] = {};
  const ListLayout l = TestLayout({0, 60}, {});
  StatTable_LayoutTabbedLine(out, sizeof out, "A\x01\x7f\tB\x03", &l);
  // The 0x01 and 0x03 are dropped, while 0x7f is not below 32 and stays as a character 6 wide. The
  // pen is then at 12, and 48 more reach column 60.
  EXPECT_EQ(Readable(out), "A\x7f[>48]B");
  // A full 24-byte name without a terminator is read within its record.
  PlayerRecord full{};
  std::memset(full.bytes + PR_NAME, 'X', 24);
  full.bytes[PR_NAME + 3] = ' ';
  full.bytes[PR_NAME + 24] = 'Q';
  // The blank at byte 3 ends the first name and leaves 20 letters for the last. A Q in the result
  // would mean that the read ran past the 24 bytes.
  EXPECT_STREQ(StatTable_ShortPlayerName(&full), "X. XXXXXXXXXXXXXXXXXXXX");
}

TEST(StatFormatters, NamesAsTablesAndJerseysShowThem) {
  struct Case {
    const char* name;
    const char* shortName;
    const char* jersey;
    const char* lastFirst;
  } cases[] = {
      {"John Smith", "J. Smith", "SMITH", "Smith, John"},
      {"A.B. Cedar", "A.B. Cedar", "CEDAR", "Cedar, A.B."},
      {"John Q. Public", "J.Q. Public", "PUBLIC", "Public, John Q."},
      {"Ken Griffin Jr.", "K. Griffin Jr.", "GRIFFIN", "Griffin Jr., Ken"},
      {"Al de la Cruz", "A. de la Cruz", "DE LA CRUZ", "de la Cruz, Al"},
      {"Madonna", "Madonna", "MADONNA", "Madonna"},
  };
  // Initials are kept as they are, and a single name is never shortened. Jr. is dropped only on
  // the jersey, and a last name of several words such as de la Cruz stays whole in all three
  // forms.
  for (const Case& c : cases) {
    const PlayerRecord p = Player(c.name);
    EXPECT_STREQ(StatTable_ShortenFirstName(c.name), c.shortName) << c.name;
    EXPECT_STREQ(StatTable_FormatJerseyName(&p), c.jersey) << c.name;
    char out[64];
    ListView_FormatNameLastFirst(&p, out, sizeof out);
    EXPECT_STREQ(out, c.lastFirst) << c.name;
  }
  char text[] = "Smith, \t ";
  // The result is the length before stripping, 9, and not the 5 letters left.
  EXPECT_EQ(StatTable_StripTrailingComma(text), 9);
  EXPECT_STREQ(text, "Smith");
  i32 feet = 0, inches = 75;
  // The total goes in through inches and is split in place: 75 is 6 * 12 + 3.
  StatTable_SplitFeetInches(&feet, &inches);
  EXPECT_EQ(feet, 6);
  EXPECT_EQ(inches, 3);
}

TEST(StatFormatters, GradesAveragesAndOrdinalsAtTheirBounds) {
  // Potential is graded up to age 28 and gives n/a from 29, so the two players stand on either
  // side of that bound.
  const PlayerRecord young = Player("A B", 28), old = Player("A B", 29);
  struct Case {
    std::string got, want;
  } cases[] = {
      {StatTable_RatingGrade(99), "A"},      {StatTable_RatingGrade(100), "A+"},
      {StatTable_RatingGrade(-5), "F"},      {StatTable_RatingGrade(150), "A+"},
      {StatTable_RatingGrade(70), "B"},      {StatTable_GradePotential(&young, 12), "A+"},
      {StatTable_GradePotential(&young, 1), "D-"}, {StatTable_GradePotential(&young, 7), "B-"},
      {StatTable_GradePotential(&young, 0), "D-"}, {StatTable_GradePotential(&young, 13), "D-"},
      {StatTable_GradePotential(&old, 12), "n/a"}, {StatTable_GradeLowIsBetter(nullptr, 2), "A+"},
      {StatTable_GradeLowIsBetter(nullptr, 3), "A"},  {StatTable_GradeLowIsBetter(nullptr, 44), "D"},
      {StatTable_GradeLowIsBetter(nullptr, 45), "D-"}, {StatTable_GradeScore(nullptr, -81), "F"},
      {StatTable_GradeScore(nullptr, -80), "D-"},     {StatTable_GradeScore(nullptr, -1), "C-"},
      {StatTable_GradeScore(nullptr, 0), "C"},        {StatTable_GradeScore(nullptr, 1), "C+"},
      {StatTable_GradeScore(nullptr, 90), "A"},       {StatTable_GradeScore(nullptr, 91), "A+"},
      {StatTable_OrdinalSuffix(1), "st"},  {StatTable_OrdinalSuffix(2), "nd"}, {StatTable_OrdinalSuffix(3), "rd"},
      {StatTable_OrdinalSuffix(11), "th"}, {StatTable_OrdinalSuffix(21), "th"},
      {StatTable_GetPositionAbbrev(6), "SS"}, {StatTable_GetPositionAbbrev(11), "  "},
      {ListView_GetMonthName(11), "December"}, {ListView_GetDifficultyName(2), "All Star"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Null results are checked apart from the table, since its std::string fields cannot be built
  // from a null pointer.
  EXPECT_EQ(ListView_GetMonthName(12), nullptr);
  EXPECT_EQ(ListView_GetDifficultyName(-1), nullptr);
  char both[32];
  std::snprintf(both, sizeof both, "%s %s", StatTable_FormatAverage(nullptr, 305).text,
                StatTable_FormatAverage(nullptr, 1000).text);
  // Averages are passed in thousandths, and the leading zero is dropped below one.
  EXPECT_STREQ(both, ".305 1.000");  // two averages in one call print their own
  u8 colour[4] = {};
  ListView_GetTeamColour(colour, 0);
  EXPECT_EQ(colour[3], 255);
  EXPECT_EQ(colour[0], gTeamColours[0][0]);
}
