// Series statistics: each seed's batting and pitching lines of the series
// in progress, the statistic categories with their readers, comparators
// and formats, the sort, and the four pages of the trophy screen.
#include <cstdio>
#include <cstring>

#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "platform/sys.h"
#include "screens/listview.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "league/neighbours.h"

namespace {

// Player line fields (byte offsets in a 50-byte line).
enum LineByte : u32 {
  // Both teams' players and pitchers share one line shape, so a pitcher's batting fields sit
  // beside his pitching ones. Fields two bytes apart are 16-bit words and the others single bytes;
  // the name runs from byte 2 up to byte 20. The widths used in Playoffs_AddGameLines and the
  // kinds in kCategories must both agree with this layout.
  SL_ID = 0, SL_NAME = 2, SL_AB = 20, SL_H = 22, SL_2B = 24, SL_3B = 25, SL_HR = 26, SL_SB = 27, SL_RBI = 28,
  SL_R = 30, SL_BB = 32, SL_W = 34, SL_IP_FRAC = 35, SL_IP = 36, SL_R_ALLOWED = 38, SL_SO = 40,
  SL_H_ALLOWED = 42, SL_AB_AGAINST = 44, SL_CG = 46, SL_SHO = 47, SL_SV = 48,
};
// Team totals (i16 each at the block's start).
enum TotalByte : u32 {
  // Doubles, triples, home runs and steals are words here although a player line keeps them in
  // bytes, so a totals offset and a line offset can't be swapped.
  ST_HR = 0, ST_R = 2, ST_AB = 4, ST_H = 6, ST_2B = 8, ST_3B = 10, ST_AB_RISP = 12, ST_H_RISP = 14, ST_SB = 16,
};

// The kind settles two things: how wide the stored field is, and whether a value travels as the
// integer or as the float of an int/float pair.
enum Kind : u8 { KIND_I8 = 0, KIND_I16 = 1, KIND_RATE = 2 };
// CMP_INT and CMP_FLOAT put the larger value first. CMP_QUAL_AB does too, but only among lines
// with enough at bats. CMP_QUAL_IP puts the smaller value first among lines with enough innings,
// as suits ERA and BAA.
enum Comparator : u8 { CMP_INT = 0, CMP_FLOAT = 1, CMP_QUAL_AB = 2, CMP_QUAL_IP = 3 };
constexpr i32 kComputed = -1;  // read through the category's value function

struct Category {
  Kind kind;
  Comparator cmp;
  i32 offset;  // in the line (0-25) or the totals (26-38); kComputed
  const char* label;
};

// The position in this table is the category number, and the value functions below and kPages use
// those numbers as literals (12, 24, 35 and so on). Inserting a row in the middle would shift them
// all; the order has to stay as it is.
constexpr Category kCategories[] = {
    {KIND_I16, CMP_INT, SL_AB, "AB"},                 // 0
    {KIND_I16, CMP_INT, SL_H, "H"},                   // 1
    {KIND_I8, CMP_INT, SL_2B, "2B"},                  // 2
    {KIND_I8, CMP_INT, SL_3B, "3B"},                  // 3
    {KIND_I8, CMP_INT, SL_HR, "HR"},                  // 4
    {KIND_I8, CMP_INT, SL_SB, "SB"},                  // 5
    {KIND_I16, CMP_INT, SL_RBI, "RBI"},               // 6
    {KIND_I16, CMP_INT, SL_R, "R"},                   // 7
    {KIND_I16, CMP_INT, SL_BB, "BB"},                 // 8
    {KIND_RATE, CMP_QUAL_AB, kComputed, "BA"},        // 9
    {KIND_RATE, CMP_QUAL_AB, kComputed, "SLG"},       // 10
    {KIND_RATE, CMP_QUAL_AB, kComputed, "OBP"},       // 11
    {KIND_I16, CMP_INT, kComputed, "TB"},             // 12
    {KIND_RATE, CMP_FLOAT, kComputed, "MVP"},         // 13
    {KIND_I8, CMP_INT, SL_W, "W"},                    // 14
    {KIND_I8, CMP_INT, SL_IP_FRAC, "IP FRAC"},        // 15
    {KIND_I16, CMP_INT, SL_IP, "IP"},                 // 16
    {KIND_I16, CMP_INT, SL_R_ALLOWED, "R"},           // 17
    {KIND_I16, CMP_INT, SL_SO, "SO"},                 // 18
    {KIND_I16, CMP_INT, SL_H_ALLOWED, "H"},           // 19
    {KIND_I16, CMP_INT, SL_AB_AGAINST, "AB"},         // 20
    {KIND_I8, CMP_INT, SL_CG, "CG"},                  // 21
    {KIND_I8, CMP_INT, SL_SHO, "SHO"},                // 22
    {KIND_I8, CMP_INT, SL_SV, "SV"},                  // 23
    {KIND_RATE, CMP_QUAL_IP, kComputed, "ERA"},       // 24
    {KIND_RATE, CMP_QUAL_IP, kComputed, "BAA"},       // 25
    {KIND_I16, CMP_INT, ST_HR, "HR"},                 // 26
    {KIND_I16, CMP_INT, ST_R, "R"},                   // 27
    {KIND_I16, CMP_INT, ST_AB, "AB"},                 // 28
    {KIND_I16, CMP_INT, ST_H, "H"},                   // 29
    {KIND_I16, CMP_INT, ST_2B, "2B"},                 // 30
    {KIND_I16, CMP_INT, ST_3B, "3B"},                 // 31
    {KIND_I16, CMP_INT, ST_AB_RISP, "AB RISP"},       // 32
    {KIND_I16, CMP_INT, ST_H_RISP, "H RISP"},         // 33
    {KIND_I16, CMP_INT, ST_SB, "SB"},                 // 34
    {KIND_I16, CMP_INT, kComputed, "TB"},             // 35
    {KIND_RATE, CMP_FLOAT, kComputed, "BA"},          // 36
    {KIND_RATE, CMP_FLOAT, kComputed, "SLG"},         // 37
    {KIND_RATE, CMP_FLOAT, kComputed, "BA RISP"},     // 38
};
static_assert(sizeof kCategories / sizeof kCategories[0] == SERIES_STAT_CATEGORIES);

// The pages: title, builder and categories (-1 ends a list).
enum PageBuilder : u8 { PAGE_MVP, PAGE_LEADERS, PAGE_TEAM };
struct Page {
  const char* title;
  PageBuilder builder;
  // Readers stop at the first negative entry. The longest lists here hold seven categories and one
  // -1.
  i8 categories[8];
};
constexpr Page kPages[] = {
    {"SERIES MVP", PAGE_MVP, {9, 1, 2, 3, 4, 6, 7, -1}},                  // 0
    {"TEAM BATTING LEADERS", PAGE_LEADERS, {4, 6, 9, 10, 11, 5, -1, -1}},  // 1
    {"TEAM PITCHING LEADERS", PAGE_LEADERS, {14, 24, 18, 25, 21, 22, 23, -1}},  // 2
    {"KEY TEAM STATS", PAGE_TEAM, {26, 27, 36, 37, 38, 34, -1, -1}},       // 3
};
static_assert(sizeof kPages / sizeof kPages[0] == SERIES_PAGE_COUNT);

// Layout of the pages: columns and colours.
constexpr i32 kTitleX = 100, kLabelX = 10, kValueX = 200;
constexpr i32 kAlignCentre = 0, kAlignRight = 1, kAlignLeft = 2;
constexpr i32 kColourTitle = 8, kColourText = 4;

// The sort's category and the qualifiers; the once-per-series warning for
// a player past the 25 lines. Reset when a record is attached; never saved.
i32 sCategory = 0;
// At 0 every used line qualifies for the batting rates; the trophy screen raises it through
// SeriesStat_SetQualifiers.
i32 sMinAtBats = 0;
i32 sMinInnings = 5;
bool sOverflowWarned = false;

// The casts restore the sign, so a stored 0xFFFF reads as -1 and not as 65535.
i32 I16(const u8* p, u32 at) { return static_cast<i16>(ReadLE16(p + at)); }
i32 I8(const u8* p, u32 at) { return static_cast<i8>(p[at]); }
void AddI16(u8* p, u32 at, i32 v) { WriteLE16(p + at, static_cast<u16>(I16(p, at) + v)); }
// The sum is cut back to one byte and read as signed, so a byte tally holds at most 127.
void AddI8(u8* p, u32 at, i32 v) { p[at] = static_cast<u8>(I8(p, at) + v); }

// Used as a divisor guard: a hitter with no at bats divides by 1, which gives 0.000 and not a NaN.
i32 Max1(i32 v) { return v > 1 ? v : 1; }
bool Valid(i32 category) { return category >= 0 && category < SERIES_STAT_CATEGORIES; }

u8* Block(i32 seed) { return Playoffs_GetStatsBlock(seed); }
// No bounds check here: the index must be below SERIES_STAT_LINE_COUNT and the block must not be
// null.
u8* LineAt(u8* block, u32 index) { return block + SERIES_STATS_LINES + index * SERIES_STAT_LINE_SIZE; }
// Player id 0 marks an unused line, which is why clearing a block to zeros empties it.
bool Empty(const u8* line) { return I16(line, SL_ID) == 0; }

// Each hit already counts one base in h, so a double adds one more, a triple two and a home run
// three. Ten hits with 2 doubles, 1 triple and 3 home runs give 10 + 2 + 2 + 9 = 23.
i32 TotalBases(i32 h, i32 d, i32 t, i32 hr) { return h + d + 2 * t + 3 * hr; }

// Negative means that line a belongs before line b. The arguments are line indexes, not positions
// in the sort list.
i32 Compare(const u8* first, u32 a, u32 b) {
  const u8* la = first + a * SERIES_STAT_LINE_SIZE;
  const u8* lb = first + b * SERIES_STAT_LINE_SIZE;
  const bool ea = Empty(la), eb = Empty(lb);
  // Unused lines go behind every used one whatever the category, so the first list entry is empty
  // only if the whole block is.
  if (ea || eb) return ea && eb ? 0 : ea ? 1 : -1;
  const Category& c = kCategories[sCategory];
  const f32 fa = SeriesStat_GetFloat(la, sCategory), fb = SeriesStat_GetFloat(lb, sCategory);
  switch (c.cmp) {
    case CMP_INT: {
      // The subtraction runs b minus a to sort downwards: 7 home runs against 3 gives -4, hence
      // -1, and the 7 comes first.
      const i32 d = SeriesStat_GetInt(lb, sCategory) - SeriesStat_GetInt(la, sCategory);
      return d < 0 ? -1 : d > 0 ? 1 : 0;
    }
    case CMP_FLOAT: return SeriesStat_CompareValues(KIND_RATE, 0, 0, fa, fb) * -1;
    case CMP_QUAL_AB:
    case CMP_QUAL_IP: {
      const u32 at = c.cmp == CMP_QUAL_AB ? SL_AB : SL_IP;
      const i32 minimum = c.cmp == CMP_QUAL_AB ? sMinAtBats : sMinInnings;
      const bool qa = I16(la, at) >= minimum, qb = I16(lb, at) >= minimum;
      // A line under the minimum goes behind every line that meets it, and two such lines count as
      // equal. So if the leader falls short, nobody qualifies.
      if (!qa || !qb) return !qa && !qb ? 0 : !qa ? 1 : -1;
      const i32 descending = -SeriesStat_CompareValues(KIND_RATE, 0, 0, fa, fb);
      // The innings group turns the order round again: an ERA of 2.70 sorts before one of 3.00.
      return c.cmp == CMP_QUAL_AB ? descending : -descending;
    }
  }
  return 0;
}

// Sorts list[l..r] in place, with both ends included, and moves only the indexes; the player lines
// stay where they are. Equal lines may change places, since the sort is not stable.
void QuickSort(u32* list, const u8* first, i32 l, i32 r) {
  if (r <= l) return;
  const u32 pivot = list[r];
  i32 i = l - 1, j = r;
  for (;;) {
    // Needs no bounds test: the pivot sits at list[r] and compares equal to itself, which stops
    // the scan there at the latest.
    while (Compare(first, list[++i], pivot) < 0) {
    }
    // Nothing on the left is sure to stop this scan, so it ends explicitly on reaching l.
    while (Compare(first, pivot, list[--j]) < 0)
      if (j == l) break;
    if (i >= j) break;
    const u32 t = list[i];
    list[i] = list[j];
    list[j] = t;
  }
  // Once the scans have crossed, i is the pivot's final place. Swapping it in lets both recursive
  // calls leave it out, so each range gets smaller.
  const u32 t = list[i];
  list[i] = list[r];
  list[r] = t;
  QuickSort(list, first, l, i - 1);
  QuickSort(list, first, i + 1, r);
}

// A writer over the caller's buffer: the pen x and the end.
struct PageText {
  // The buffer belongs to the caller and must stay alive while the writer is used. Text is
  // appended to what is already there, so it has to start out as a terminated string, which Begin
  // sees to.
  char* out;
  i32 capacity;
  i32 x;
  void Newline() {
    StatTable_AppendNewline(out, capacity);
    // A new row starts at the left edge; with the old pen position the next column would be placed
    // relative to the row above.
    x = 0;
  }
  void Put(const char* text, i32 column, i32 alignment, i32 colour) {
    x = StatTable_AppendAlignedText(out, capacity, text, column, x, alignment, colour);
  }
  // Reads the buffer without a null test, so the page builders call it only after their own
  // checks.
  i32 Length() const { return static_cast<i32>(std::strlen(out)); }
};

// The category is used as an index unchecked. With team set, line must be the start of a seed's
// block and the category a totals one (26 to 38); otherwise it is a player line and a category
// below 26.
void FormatValue(i32 category, const u8* line, char* text, i32 capacity, bool team) {
  const i32 kind = kCategories[category].kind;
  i32 v = 0;
  f32 f = 0.0f;
  if (team)
    SeriesStat_GetTeamValue(kind, line, category, &v, &f);
  else
    SeriesStat_GetValue(kind, line, category, &v, &f);
  // ERA alone gets two decimals; the other rates show three, as in 2.70 against 0.500.
  if (category == SERIES_STAT_ERA)
    SeriesStat_FormatRate(kind, text, capacity, f);
  else
    SeriesStat_Format(kind, text, capacity, v, f);
}

// Copies the short name into a line's 18-byte field: cut on a character
// boundary, bytes below 32 dropped, always terminated.
void SetName(u8* line, const char* name) {
  char* out = reinterpret_cast<char*>(line + SL_NAME);
  std::memset(out, 0, SERIES_STAT_NAME_SIZE);
  u32 n = 0;
  // A null name counts as empty. At most one byte less than the field is copied, and the memset
  // above has already put the terminator behind it.
  for (const u8* p = reinterpret_cast<const u8*>(name ? name : ""); *p && n + 1 < SERIES_STAT_NAME_SIZE; ++p)
    if (*p >= 32) out[n++] = static_cast<char>(*p);
}

// A line's short name as stored (terminated within its field).
void NameOf(const u8* line, char* out, u32 capacity) {
  u32 n = 0;
  // Stops at the field's end as well as at a terminator, so a name filling the whole field does
  // not run on into the at bats.
  for (; n + 1 < capacity && n < SERIES_STAT_NAME_SIZE && line[SL_NAME + n] >= 32; ++n)
    out[n] = static_cast<char>(line[SL_NAME + n]);
  out[n] = 0;
}

PageText Begin(char* out, i32 capacity) {
  // Emptying the buffer before the builders check their arguments means that a refused page leaves
  // an empty string and not the previous text.
  if (out && capacity > 0) out[0] = 0;
  return PageText{out, capacity, 0};
}

}  // namespace

void SeriesStat_ResetGlobals() {
  sCategory = 0;
  sMinAtBats = 0;
  sMinInnings = 5;
  sOverflowWarned = false;
}

// Returns a pointer into the playoffs record itself, so writes through it change the record. It is
// null without a record or for a seed out of range, and callers rely on that as their range check.
u8* Playoffs_GetStatsBlock(i32 seed) {
  u8* record = Playoffs_GetRecord();
  if (!record || seed < 0 || seed >= PLAYOFFS_MAX_SEEDS) return nullptr;
  return record + PLAYOFFS_STATS + static_cast<u32>(seed) * SERIES_STATS_SIZE;
}

void Playoffs_ClearSeriesStats(i32 seed) {
  // A negative seed clears every seed's block; any other clears just its own. Seed 2 runs the loop
  // from 2 to below 3.
  for (i32 s = seed < 0 ? 0 : seed; s < (seed < 0 ? PLAYOFFS_MAX_SEEDS : seed + 1); ++s) {
    u8* block = Block(s);
    if (!block) continue;
    std::memset(block, 0, SERIES_STATS_SIZE);
    for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) WriteLE32(block + SERIES_STATS_SORT + 4 * k, static_cast<u32>(k));
  }
  sOverflowWarned = false;
}

u8* Playoffs_FindOrAddStatLine(u8* firstLine, const PlayerRecord* player) {
  if (!firstLine || !player) return nullptr;
  const i32 id = PR_GetI16(player, PR_PLAYER_ID);
  // Lines fill from the front and are not removed singly, so the first unused line proves that the
  // player has none yet. It becomes his, with id and name set and all counts still zero from the
  // clearing.
  for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) {
    u8* line = firstLine + k * SERIES_STAT_LINE_SIZE;
    if (I16(line, SL_ID) == id) return line;
    if (Empty(line)) {
      WriteLE16(line + SL_ID, static_cast<u16>(id));
      SetName(line, StatTable_ShortenFirstName(PR_GetText(player, PR_NAME)));
      return line;
    }
  }
  // All lines belong to other players. The caller must cope with null.
  return nullptr;
}

// Adds one finished game to the seed's series figures. Nothing here notices a game added before,
// so it must be called once per side and game.
void Playoffs_AddGameLines(i32 seed, const GameStatsTeam* side) {
  u8* block = Block(seed);
  if (!block || !side) return;
  for (i32 i = 0; i < GSTATS_MAX_LINES && i < side->lineCount; ++i) {
    const GamePlayerLine& g = side->lines[i];
    PlayerRecord* copy = GStats_GetLinePlayer(&g);
    // The first line without a player ends the game's list; lines after it are not looked at.
    if (!copy) break;
    const PlayerRecord* origin = StatsDB_GetGTDBOrigin(copy);
    // A player copied for the game is booked under the record he was copied from, so his id finds
    // the same series line from game to game.
    const PlayerRecord* player = origin ? origin : copy;
    const auto v = [&](u32 at) { return static_cast<i32>(static_cast<i8>(g.b[at])); };
    u8* line = Playoffs_FindOrAddStatLine(block + SERIES_STATS_LINES, player);
    if (line) {
      AddI16(line, SL_AB, v(GPL_AT_BATS));
      AddI16(line, SL_H, v(GPL_HITS));
      AddI8(line, SL_2B, v(GPL_DOUBLES));
      AddI8(line, SL_3B, v(GPL_TRIPLES));
      AddI8(line, SL_HR, v(GPL_HOME_RUNS));
      AddI8(line, SL_SB, v(GPL_STOLEN_BASES));
      AddI16(line, SL_RBI, v(GPL_RBI));
      AddI16(line, SL_R, v(GPL_RUNS));
      AddI16(line, SL_BB, v(GPL_WALKS));
      AddI8(line, SL_W, v(GPL_WIN));
      AddI8(line, SL_IP_FRAC, v(GPL_OUTS));
      AddI16(line, SL_IP, v(GPL_INNINGS));
      AddI16(line, SL_R_ALLOWED, v(GPL_RUNS_ALLOWED));
      AddI16(line, SL_SO, v(GPL_STRIKEOUTS_PITCHED));
      AddI16(line, SL_H_ALLOWED, v(GPL_HITS_ALLOWED));
      AddI16(line, SL_AB_AGAINST, v(GPL_AB_AGAINST));
      AddI8(line, SL_CG, v(GPL_COMPLETE_GAME));
      AddI8(line, SL_SHO, v(GPL_SHUTOUT));
      AddI8(line, SL_SV, v(GPL_SAVE));
    } else if (!sOverflowWarned) {
      // A 26th player of the side in this series: no line, but his
      // figures still count for the team.
      sOverflowWarned = true;
      Sys_Warnf("playoffs: more than %d players of seed %d in one series; the rest count only in the team totals",
                SERIES_STAT_LINE_COUNT, seed);
    }
    // The totals are added outside the branch above, so they cover players with and without a
    // line. They can therefore exceed the sum of the stored lines.
    AddI16(block, ST_HR, v(GPL_HOME_RUNS));
    AddI16(block, ST_R, v(GPL_RUNS));
    AddI16(block, ST_AB, v(GPL_AT_BATS));
    AddI16(block, ST_H, v(GPL_HITS));
    AddI16(block, ST_2B, v(GPL_DOUBLES));
    AddI16(block, ST_3B, v(GPL_TRIPLES));
    AddI16(block, ST_AB_RISP, v(GPL_AB_RISP));
    AddI16(block, ST_H_RISP, v(GPL_HITS_RISP));
    AddI16(block, ST_SB, v(GPL_STOLEN_BASES));
  }
}

// ---- Categories ----
i32 SeriesStat_GetKind(i32 category) { return Valid(category) ? kCategories[category].kind : KIND_I16; }
const char* SeriesStat_GetLabel(i32 category) { return Valid(category) ? kCategories[category].label : ""; }

i32 SeriesStat_GetInt(const u8* line, i32 category) {
  // Categories from 26 up hold offsets into the totals block. Read from a player line, category 26
  // (offset 0) would return the player's id as home runs.
  if (!line || !Valid(category) || category >= 26) return 0;
  const Category& c = kCategories[category];
  if (c.kind == KIND_RATE) return 0;
  // Must come before the general read: this category's offset is kComputed, -1, which is no place
  // in the line.
  if (category == 12) return TotalBases(I16(line, SL_H), I8(line, SL_2B), I8(line, SL_3B), I8(line, SL_HR));
  return c.kind == KIND_I8 ? I8(line, static_cast<u32>(c.offset)) : I16(line, static_cast<u32>(c.offset));
}

f32 SeriesStat_GetFloat(const u8* line, i32 category) {
  if (!line) return 0.0f;
  const auto ratio = [](i32 a, i32 b) { return static_cast<f32>(a) / static_cast<f32>(Max1(b)); };
  const i32 ab = I16(line, SL_AB), h = I16(line, SL_H);
  // Rates only; a counting category yields 0.0, just as SeriesStat_GetInt yields 0 for a rate.
  // Callers may thus ask for both and let the kind choose.
  switch (category) {
    case 9: return ratio(h, ab);
    case 10: return ratio(SeriesStat_GetInt(line, 12), ab);
    // Walks count above and below the line: 5 hits and 5 walks in 20 at bats give 10 / 25 = 0.400.
    case 11: return ratio(h + I16(line, SL_BB), ab + I16(line, SL_BB));
    // Batting average times total bases: 10 hits in 20 at bats with 23 total bases score 0.5 * 23
    // = 11.5.
    case 13: return ratio(h, ab) * static_cast<f32>(SeriesStat_GetInt(line, 12));
    case 24: {
      // Without an out recorded the rate is 0.0; such a line never
      // qualifies (innings minimum), so it is never shown or compared.
      const f32 innings = static_cast<f32>(I16(line, SL_IP)) + 0.3333f * static_cast<f32>(I8(line, SL_IP_FRAC));
      // Nine innings' worth of the runs allowed: 2 runs in 6 innings and 2 outs give 18 / 6.6666,
      // about 2.70.
      return innings > 0.0f ? 9.0f * static_cast<f32>(I16(line, SL_R_ALLOWED)) / innings : 0.0f;
    }
    case 25: return ratio(I16(line, SL_H_ALLOWED), I16(line, SL_AB_AGAINST));
    default: return 0.0f;
  }
}

// Writes only the output that fits the kind and leaves the other alone, so callers set both
// beforehand.
void SeriesStat_GetValue(i32 kind, const u8* line, i32 category, i32* outInt, f32* outFloat) {
  if (kind == KIND_RATE)
    *outFloat = SeriesStat_GetFloat(line, category);
  else
    *outInt = SeriesStat_GetInt(line, category);
}

i32 SeriesStat_GetTeamInt(const u8* block, i32 category) {
  // Category 35 is the last integer one of the team range; 36 to 38 are rates and belong to
  // SeriesStat_GetTeamFloat.
  if (!block || category < 26 || category > 35) return 0;
  if (category == 35) return TotalBases(I16(block, ST_H), I16(block, ST_2B), I16(block, ST_3B), I16(block, ST_HR));
  return I16(block, static_cast<u32>(kCategories[category].offset));
}

f32 SeriesStat_GetTeamFloat(const u8* block, i32 category) {
  if (!block) return 0.0f;
  const auto ratio = [](i32 a, i32 b) { return static_cast<f32>(a) / static_cast<f32>(Max1(b)); };
  switch (category) {
    case 36: return ratio(I16(block, ST_H), I16(block, ST_AB));
    case 37: return ratio(SeriesStat_GetTeamInt(block, 35), I16(block, ST_AB));
    case 38: return ratio(I16(block, ST_H_RISP), I16(block, ST_AB_RISP));
    default: return 0.0f;
  }
}

void SeriesStat_GetTeamValue(i32 kind, const u8* block, i32 category, i32* outInt, f32* outFloat) {
  if (kind == KIND_RATE)
    *outFloat = SeriesStat_GetTeamFloat(block, category);
  else
    *outInt = SeriesStat_GetTeamInt(block, category);
}

// Plain ascending order, -1, 0 or 1; Compare turns the sign where the largest comes first. Rates
// tie only when exactly equal: 5 for 20 and 4 for 16 both give 0.25.
i32 SeriesStat_CompareValues(i32 kind, i32 a, i32 b, f32 fa, f32 fb) {
  if (kind == KIND_RATE) {
    const f32 d = fa - fb;
    return d < 0.0f ? -1 : d > 0.0f ? 1 : 0;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

void SeriesStat_Format(i32 kind, char* out, i32 capacity, i32 value, f32 rate) {
  if (!out || capacity <= 0) return;
  if (kind == KIND_RATE)
    std::snprintf(out, static_cast<size_t>(capacity), "%.3f", static_cast<double>(rate));
  else
    std::snprintf(out, static_cast<size_t>(capacity), "%d", value);
}

void SeriesStat_FormatRate(i32 kind, char* out, i32 capacity, f32 rate) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  // For any kind but a rate the text stays empty.
  if (kind == KIND_RATE) std::snprintf(out, static_cast<size_t>(capacity), "%.2f", static_cast<double>(rate));
}

// The trophy screen passes twice the series' games played and 5 innings, so after 6 games a hitter
// needs 12 at bats. Set these before building a leaders page, since both the sort and the page
// read them.
void SeriesStat_SetQualifiers(i32 atBats, i32 innings) {
  sMinAtBats = atBats;
  sMinInnings = innings;
}

void SeriesStat_SortBy(u32* sortList, const u8* firstLine, i32 category) {
  if (!sortList || !firstLine || !Valid(category)) return;
  sCategory = category;
  for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k)
    if (sortList[k] >= static_cast<u32>(SERIES_STAT_LINE_COUNT)) return;  // not a permutation: left alone
  QuickSort(sortList, firstLine, 0, SERIES_STAT_LINE_COUNT - 1);
}

void Playoffs_ClearSeriesMvp() {
  // 0 means that no MVP is chosen yet; the next MVP page then picks one.
  if (u8* record = Playoffs_GetRecord()) WriteLE32(record + PLAYOFFS_MVP_LINE, 0);
}

namespace {

// Sorts a seed's block by a category; the list is the stored one, read and
// written back as little-endian words.
void SortBlock(u8* block, i32 category, u32* list) {
  // Starts from the order of the previous sort, which can decide how equal lines end up.
  for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) list[k] = ReadLE32(block + SERIES_STATS_SORT + 4 * k);
  SeriesStat_SortBy(list, block + SERIES_STATS_LINES, category);
  for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) WriteLE32(block + SERIES_STATS_SORT + 4 * k, list[k]);
}

}  // namespace

i32 SeriesPage_Mvp(i32 page, i32 seed, char* out, i32 capacity) {
  PageText t = Begin(out, capacity);
  u8* record = Playoffs_GetRecord();
  u8* block = Block(seed);
  if (!out || capacity <= 0 || !record || !block || page < 0 || page >= SERIES_PAGE_COUNT) return 0;
  u32 mvp = ReadLE32(record + PLAYOFFS_MVP_LINE);
  if (mvp == 0) {
    u32 list[SERIES_STAT_LINE_COUNT];
    SortBlock(block, SERIES_STAT_MVP, list);
    mvp = 1 + static_cast<u32>(seed) * SERIES_STAT_LINE_COUNT + list[0];
    WriteLE32(record + PLAYOFFS_MVP_LINE, mvp);
  }
  const u32 mvpSeed = (mvp - 1) / SERIES_STAT_LINE_COUNT, mvpLine = (mvp - 1) % SERIES_STAT_LINE_COUNT;
  // The block comes from the stored number, not from the seed argument, so once chosen the same
  // player is shown whichever seed is asked for.
  const u8* line = LineAt(record + PLAYOFFS_STATS + mvpSeed * SERIES_STATS_SIZE, mvpLine);
  char name[SERIES_STAT_NAME_SIZE + 1];
  NameOf(line, name, sizeof name);
  t.Put(kPages[page].title, kTitleX, kAlignCentre, kColourTitle);
  t.Newline();
  t.Put(name, kTitleX, kAlignCentre, kColourText);
  t.Newline();
  bool firstRow = true;
  for (const i8 c : kPages[page].categories) {
    if (c < 0) break;
    if (!firstRow) t.Newline();
    firstRow = false;
    char value[32];
    SeriesStat_Format(kCategories[c].kind, value, sizeof value, SeriesStat_GetInt(line, c), SeriesStat_GetFloat(line, c));
    t.Put(kCategories[c].label, kLabelX, kAlignLeft, kColourText);
    t.Put(value, kValueX, kAlignRight, kColourText);
  }
  return t.Length();
}

i32 SeriesPage_Leaders(i32 page, i32 seed, char* out, i32 capacity) {
  PageText t = Begin(out, capacity);
  u8* block = Block(seed);
  if (!out || capacity <= 0 || !block || page < 0 || page >= SERIES_PAGE_COUNT) return 0;
  t.Put(kPages[page].title, kTitleX, kAlignCentre, kColourTitle);
  t.Newline();
  t.Newline();
  bool firstShown = true;
  u32 list[SERIES_STAT_LINE_COUNT];
  for (const i8 c : kPages[page].categories) {
    if (c < 0) break;
    const Category& cat = kCategories[c];
    // Each category sorts the block afresh, and list is reused, so everything read through it
    // below belongs to this category only.
    SortBlock(block, c, list);
    const u8* leader = LineAt(block, list[0]);
    if (Empty(leader)) continue;
    // A count led by zero is left out with its heading. The qualified rates below have no such
    // test: an ERA of 0.00 over enough innings is a real lead.
    if (cat.cmp == CMP_INT && SeriesStat_GetInt(leader, c) == 0) continue;
    if (cat.cmp == CMP_FLOAT && SeriesStat_GetFloat(leader, c) == 0.0f) continue;
    if (cat.cmp == CMP_QUAL_AB && I16(leader, SL_AB) < sMinAtBats) continue;
    if (cat.cmp == CMP_QUAL_IP && I16(leader, SL_IP) < sMinInnings) continue;
    // Two line breaks leave a blank row between categories; the flag keeps a skipped category from
    // adding one.
    if (!firstShown) {
      t.Newline();
      t.Newline();
    }
    firstShown = false;
    t.Put(cat.label, kTitleX, kAlignCentre, kColourTitle);
    for (i32 k = 0; k < SERIES_STAT_LINE_COUNT; ++k) {
      const u8* line = LineAt(block, list[k]);
      if (k > 0) {
        // Ties for the lead: the next line while it equals the one before.
        const u8* before = LineAt(block, list[k - 1]);
        // Checked before the values: an unused line reads as 0.0 and could otherwise tie with a
        // leader at 0.000.
        if (Empty(line)) break;
        const i32 kind = cat.kind;
        if (SeriesStat_CompareValues(kind, SeriesStat_GetInt(line, c), SeriesStat_GetInt(before, c),
                                     SeriesStat_GetFloat(line, c), SeriesStat_GetFloat(before, c)) != 0)
          break;
      }
      char name[SERIES_STAT_NAME_SIZE + 1], value[32];
      NameOf(line, name, sizeof name);
      FormatValue(c, line, value, sizeof value, false);
      t.Newline();
      t.Put(name, kLabelX, kAlignLeft, kColourText);
      t.Put(value, kValueX, kAlignRight, kColourText);
    }
  }
  return t.Length();
}

i32 SeriesPage_TeamStats(i32 page, i32 seed, char* out, i32 capacity) {
  PageText t = Begin(out, capacity);
  const u8* block = Block(seed);
  if (!out || capacity <= 0 || !block || page < 0 || page >= SERIES_PAGE_COUNT) return 0;
  t.Put(kPages[page].title, kTitleX, kAlignCentre, kColourTitle);
  t.Newline();
  t.Newline();
  bool firstRow = true;
  for (const i8 c : kPages[page].categories) {
    if (c < 0) break;
    if (!firstRow) t.Newline();
    firstRow = false;
    char value[32];
    // Passes the block itself in place of a player line, because the totals sit at its start.
    FormatValue(c, block, value, sizeof value, true);
    t.Put(kCategories[c].label, kLabelX, kAlignLeft, kColourText);
    t.Put(value, kValueX, kAlignRight, kColourText);
  }
  return t.Length();
}

i32 SeriesPage_Build(i32 page, i32 seed, char* out, i32 capacity) {
  if (page < 0 || page >= SERIES_PAGE_COUNT) {
    if (out && capacity > 0) out[0] = 0;
    return 0;
  }
  // The page number is handed on as well, because the two leaders pages share a builder and differ
  // only in title and categories.
  switch (kPages[page].builder) {
    case PAGE_MVP: return SeriesPage_Mvp(page, seed, out, capacity);
    case PAGE_LEADERS: return SeriesPage_Leaders(page, seed, out, capacity);
    default: return SeriesPage_TeamStats(page, seed, out, capacity);
  }
}
