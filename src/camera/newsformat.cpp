// The news log's line formats: the format text of each news type, which
// the statistics pages and the ticker fill with the entry's own names and
// numbers ("%d.%02d" and ".%03d" print an ERA and an average).
#include "camera/camera.h"

namespace {

// Turns a news type number into the printf-style text for that kind of news. The lookup walks a
// constant table from the top, stops at the closing entry, and hands back a pointer to the
// matching literal without filling it in. The caller does the formatting, so the order and kinds
// of the conversions in each text are a contract with whoever supplies the names and numbers.
// Nothing here changes at run time, so lookups need no set-up and can come in any order.
struct NewsFormat {
  // A search key, not an index into the table: the entries are not sorted (43 stands before 42,
  // and 4 comes near the end) and the numbers have gaps, such as 3, 11 and 104.
  u8 type;
  // The arguments differ from type to type: type 1 takes two strings, a number and a string, type
  // 4 three strings, type 50 a string and two numbers. The zero padding matters in split numbers:
  // 3 and 5 through "%d.%02d" give 3.05, and 75 through ".%03d" gives .075. Null only in the
  // closing entry.
  const char* format;
};

// One above the highest type in use, 117. The lookup stops on this value, so an entry that used it
// as a real type would never be found and would hide all entries after it.
constexpr u8 NEWS_TYPE_END = 118;

// In the table's own order (a type's first entry is the one found), closed
// by type 118.
constexpr NewsFormat kNewsFormats[] = {
    {1, "%s (%s) on %d-day DL with %s"},
    {2, "%s (%s) activated from the DL"},
    {7, "%s (%s) called up"},
    {8, "%s (%s) sent down"},
    {18, "%s's hitting streak has reached %d games!"},
    {19, "%s's winning streak has reached %d!"},
    {20, "%s inducted into the Hall of Fame!"},
    {21, "%s has reached a milestone - %d hits!"},
    {22, "%s has reached a milestone - %d home runs!"},
    {23, "%s has reached a milestone - %d stolen bases!"},
    {24, "%s has reached a milestone - %d runs!"},
    {25, "%s has reached a milestone - %d RBI!"},
    {26, "%s has reached a milestone - %d games!"},
    {27, "%s has reached a milestone - %d walks!"},
    {28, "%s has reached a milestone - %d wins!"},
    {29, "%s has reached a milestone - %d saves!"},
    {30, "%s has reached a milestone - %d innings!"},
    {31, "%s has reached a milestone - %d strikeouts!"},
    {43, "%s has broken the runs record - %d!"},
    {42, "%s has broken the RBI record - %d!"},
    {32, "%s has broken the AB record - %d!"},
    {35, "%s has broken the home run record - %d!"},
    {33, "%s has broken the doubles record - %d!"},
    {34, "%s has broken the triples record - %d!"},
    {36, "%s has broken the hits record - %d!"},
    {37, "%s has broken the batting avg record - .%03d!"},
    {41, "%s has broken the walks record - %d!"},
    {45, "%s has broken the strikeouts record - %d!"},
    {44, "%s has broken the stolen bases record - %d!"},
    {46, "%s has set a new hitting streak record - %d!"},
    {56, "%s has set a new winning streak record - %d!"},
    {47, "%s has broken the innings record - %d!"},
    {48, "%s has broken the strikeouts record - %d!"},
    {49, "%s has broken the walks record - %d!"},
    {50, "%s has broken the ERA record - %d.%02d!"},
    {51, "%s has broken the saves record - %d!"},
    {52, "%s has broken the wins record - %d!"},
    {53, "%s has broken the losses record - %d!"},
    {54, "%s has broken the complete games record - %d!"},
    {55, "%s has broken the shutouts record - %d!"},
    {68, "%s has broken the career runs record - %d!"},
    {67, "%s has broken the career RBI record - %d!"},
    {57, "%s has broken the career AB record - %d!"},
    {60, "%s has broken the career home run record - %d!"},
    {58, "%s has broken the career doubles record - %d"},
    {59, "%s has broken the career triples record - %d!"},
    {61, "%s has broken the career hits record - %d!"},
    {62, "%s broke the career AVG record - .%03d!"},
    {66, "%s has broken the career walks record - %d!"},
    {70, "%s has broken the career strikeouts record - %d!"},
    {69, "%s has broken the career stolen bases record - %d!"},
    {71, "%s has broken the career innings record - %d!"},
    {72, "%s has broken the career strikeouts record - %d!"},
    {73, "%s has broken the career walks record - %d!"},
    {74, "%s has broken the career ERA record - %d.%02d!"},
    {75, "%s has broken the career saves record - %d!"},
    {76, "%s has broken the career wins record - %d!"},
    {77, "%s has broken the career losses record - %d!"},
    {78, "%s has broken the career complete games record - %d!"},
    {79, "%s has broken the career shutouts record - %d!"},
    {80, "%s has broken the single game innings pitched record - %d!"},
    {81, "%s has broken the single game strikeouts record - %d!"},
    {82, "%s has broken the consecutive single game strikeouts record - %d!"},
    {83, "%s has broken the single game at bats record - %d!"},
    {84, "%s has broken the single game hits record - %d!"},
    {85, "%s has broken the single game doubles record - %d!"},
    {86, "%s has broken the single game triples record - %d!"},
    {87, "%s has broken the single game home runs record - %d!"},
    {88, "%s has broken the single inning home run record - %d!"},
    {89, "%s has broken the single game walks record - %d!"},
    {90, "%s has broken the single game runs record - %d!"},
    {91, "%s has broken the single inning runs record - %d!"},
    {92, "%s has broken the single game RBI record - %d!"},
    {93, "%s has broken the single inning RBI record - %d!"},
    {94, "%s has broken the single game stolen bases record - %d!"},
    {95, "%s has broken the caught stealing record - %d"},
    {96, "%s has broken the single game hit by pitch record - %d!"},
    {97, "%s has broken the single game strikeouts record - %d!"},
    {99, "Fan Interest in the %s has decreased, leading to a lower team income"},
    {98, "Fan Interest in the %s has increased, leading to a higher team income!"},
    {9, "%s (%s) files for free agency"},
    {10, "%s (%s) retires"},
    {12, "%s have fired manager %s"},
    {13, "%s have hired %s as their new manager"},
    {14, "%s %s retires"},
    {15, "%s have re-signed %s to a %d year extension worth %d budget points per year"},
    {16, "%s have signed %s to a %d year deal worth %d budget points per year"},
    {6, "The %s release %s"},
    {17, "The %s are shopping %s and are welcoming trades"},
    {4, "%s acquire %s from %s"},
    {5, "%s acquire %s from %s"},
    {100, "%s has hit %d home runs in one game!"},
    {101, "%s has thrown a no hitter!"},
    {102, "%s has thrown a perfect game!"},
    {103, "%s has thrown a shutout!"},
    {105, "%s (%s) is the NL Player of the Week!"},
    {106, "%s (%s) is the AL Player of the Week!"},
    {107, "%s (%s) is the NL Batter of the Month!"},
    {108, "%s (%s) is the AL Batter of the Month!"},
    {109, "%s (%s) is the NL Pitcher of the Month!"},
    {110, "%s (%s) is the AL Pitcher of the Month!"},
    {111, "The %s complete a 3 game sweep of the %s"},
    {112, "The %s complete a 4 game sweep of the %s"},
    {113, "The %s have been swept by the %s in a 3 game series"},
    {114, "The %s have been swept by the %s in a 4 game series"},
    {115, "The %s fire GM %s %s for undisclosed reasons"},
    {116, "%s %s has resigned as GM of the %s"},
    {117, "The %s hire %s %s as their new general manager"},
    {NEWS_TYPE_END, nullptr},
};
// Types 1 to 117 less the nine absent numbers (3, 11, 38 to 40, 63 to 65 and 104) make 108. A
// dropped or extra line stops the build, but a repeated type or a changed conversion does not, so
// those need checking by hand when the table is edited.
static_assert(sizeof(kNewsFormats) / sizeof(kNewsFormats[0]) == 109, "108 formats and the closing entry");

}  // namespace

// Never returns null. The result points to a string literal, which stays valid for the whole run
// and must be neither written to nor freed.
const char* Cutscene_GetNewsFormat(u8 type) {
  // The end test runs before the comparison, so asking for type 118 itself leaves the loop instead
  // of returning the closing entry's null. There is no other bound: without the closing entry, an
  // unlisted type would read past the array.
  for (const NewsFormat* entry = kNewsFormats; entry->type != NEWS_TYPE_END; ++entry)
    if (entry->type == type) return entry->format;
  // Reached for types with no entry, such as 0, 3, 104 or 200. The text has no conversions, so a
  // caller that still passes names and numbers to a printf-style function has them ignored.
  return "Silly News!";
}
