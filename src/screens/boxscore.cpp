// The box score's pages, the line score, the save and load lists and the
// rules screen, as positioned text.
//
// A page body is built whole into a work buffer of its own, one laid-out
// line after another, and then cut to the list's visible rows. The lists
// that grow with the game (home runs, steals, errors, hit batsmen, pitch
// counts) are built with the room of a list text: a list that would pass it
// ends with " ..." instead.
#include "screens/boxscore.h"

#include <cstring>

#include "base/str_format.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "league/franchise_state.h"
#include "league/gstats_listener.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "save/memcard.h"
#include "save/saveflow.h"
#include "season/list_sources.h"

namespace {

constexpr u8 L = LIST_ALIGN_LEFT;
constexpr i32 LIST_WRAP_WIDTH = 500;   // pixels of the steal, error and pitch-count lists
constexpr i32 RULES_WRAP_WIDTH = 490;  // pixels of a rule's text
constexpr i32 MAX_SAVES = 25;
constexpr i32 TEAM_NAME_BYTES = 16;
constexpr i32 TEAM_ABBREVIATION_BYTES = 4;
constexpr i32 SCHEDULED_INNINGS_SHOWN = 9;  // innings with a cell of their own
constexpr const char* kEllipsis = " ...";

#define LAYOUT(cols, rows) cols, cols, 0, rows, 0
const ListLayout kBattingLayout = {LAYOUT(11, 13),
                                   {0, 180, 210, 240, 270, 300, 330, 360, 390, 420, 465},
                                   {L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
const ListLayout kPitchingLayout = {LAYOUT(8, 13), {0, 170, 230, 260, 290, 320, 350, 395}, {L, 0, 0, 0, 0, 0, 0, 0}};
const ListLayout kPostGameLayout = {LAYOUT(2, 13), {-1, 100}, {L, L}};
// The line score's cells: name, a blank, innings 1-9, the extra innings,
// runs, hits and errors. Cells past a layout's columns go on at its last
// two columns' distance.
const ListLayout kLineScoreLayout = {LAYOUT(14, 2),
                                     {0, 60, 85, 110, 140, 165, 190, 220, 245, 270, 300, 360, 400, 440},
                                     {L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
const ListLayout kLineScoreInGameLayout = {LAYOUT(13, 2),
                                           {0, 80, 100, 120, 140, 160, 180, 200, 220, 240, 275, 300, 325},
                                           {L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
#undef LAYOUT

constexpr const char* kPageTitles[] = {"Post Game", "Visiting Team", "Home Team", "Visiting Pitchers", "Home Pitchers"};
static_assert(sizeof(kPageTitles) / sizeof(kPageTitles[0]) == BOXSCORE_HOME_PITCHING + 1);

// A page body: room for the longest page (a long extra-inning game with
// every player of both benches used) with its lists.
char sBody[4 * LIST_TEXT_BYTES];

// ---- Small text helpers ----

void Append(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 0);
}

template <class... Args>
void AppendFormat(char* out, i32 capacity, const char* format, const Args&... args) {
  char piece[256];
  Str_Format(piece, sizeof piece, format, args...);
  Append(out, capacity, piece);
}

// A text that grows entry by entry and ends with " ..." once the next
// entry would pass its room.
struct GrowingList {
  char text[LIST_TEXT_BYTES];
  i32 length;
  bool full;
};
void List_Start(GrowingList* l, const char* start) {
  l->text[0] = 0;
  l->length = 0;
  l->full = false;
  Append(l->text, sizeof l->text, start);
  l->length = static_cast<i32>(std::strlen(l->text));
}
void List_Add(GrowingList* l, const char* piece) {
  if (l->full) return;
  const i32 n = static_cast<i32>(std::strlen(piece));
  const i32 ellipsis = static_cast<i32>(std::strlen(kEllipsis));
  if (l->length + n + ellipsis + 1 > static_cast<i32>(sizeof l->text)) {
    std::memcpy(l->text + l->length, kEllipsis, static_cast<size_t>(ellipsis) + 1);
    l->length += ellipsis;
    l->full = true;
    return;
  }
  std::memcpy(l->text + l->length, piece, static_cast<size_t>(n) + 1);
  l->length += n;
}

struct Name {
  char text[40];
};
Name CleanText(const void* field, i32 size) {
  Name n{};
  PosText_CleanName(n.text, sizeof n.text, static_cast<const char*>(field), size);
  return n;
}

// ---- The game ----

const u8* SideTeam(i32 side) { return GStats_GetBlockTeam(GStats_GetTeamBlock(side)); }
Name TeamName(i32 side) {
  const u8* team = SideTeam(side);
  return team ? CleanText(team + TR_NAME, TEAM_NAME_BYTES) : Name{};
}
Name TeamAbbreviation(i32 side) {
  const u8* team = SideTeam(side);
  return team ? CleanText(team + TR_ABBREVIATION, TEAM_ABBREVIATION_BYTES) : Name{};
}

Name ShortName(const PlayerRecord* player) {
  Name n{};
  if (player) PosText_CleanName(n.text, sizeof n.text, StatTable_ShortPlayerName(player), sizeof n.text - 1);
  return n;
}

// A player of the league proper (not a spare record): season figures apply.
bool IsRealPlayer(const PlayerRecord* player) { return player && PR_GetI8(player, PR_TEAM) >= -1; }

// Season, franchise or playoff figures follow the names of the pitchers of
// record and the home-run hitters.
bool ShowSeasonFigures() { return Franchise_GetSeasonRecord() != nullptr || Playoffs_IsPlayoffMode(); }

i32 LineCount(const GameStatsTeam* block) {
  return block->lineCount < 0 ? 0 : block->lineCount > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : block->lineCount;
}
i32 I16(const GamePlayerLine* line, u32 at) { return GStats_GetLineI16(line, at); }
i32 Order(const GamePlayerLine& line) { return static_cast<i8>(line.b[GPL_BATTING_ORDER]); }

// The side that won or leads; the home side on equal runs.
i32 WinningSide() { return GStats_GetTeamRuns(0) > GStats_GetTeamRuns(1) ? 0 : 1; }

const GamePlayerLine* FindFlagged(i32 side, u32 flag) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  for (i32 i = 0; i < LineCount(block); ++i)
    if (block->lines[i].b[flag]) return &block->lines[i];
  return nullptr;
}

// ---- Lines laid out ----

// Appends a laid-out line and its line feed to the body.
void BodyLine(const char* tabbed, const ListLayout* layout) {
  StatTable_LayoutTabbedText(sBody, sizeof sBody, tabbed, layout);
}
void BodyBlankLine() { StatTable_AppendNewline(sBody, sizeof sBody); }

void InningsText(char* out, size_t room, i32 innings, i32 outs) {
  if (outs == 0)
    Str_Format(out, room, "%d", innings);
  else if (innings == 0)
    Str_Format(out, room, "%d/3", outs);
  else
    Str_Format(out, room, "%d %d/3", innings, outs);
}

// Whether a batter's line shows that he took a field position: he was in
// the field for a finished turn at bat (every fielder's batters-faced
// counter), made a play or threw a pitch there, or stands at his position
// on the side that is in the field now.
bool TookFieldPosition(const GamePlayerLine& line, i32 side) {
  if (line.b[GPL_BATTERS_FACED] || line.b[GPL_PUTOUTS] || line.b[GPL_ASSISTS] || line.b[GPL_ERRORS]) return true;
  if (I16(&line, GPL_PITCHES) > 0) return true;
  const i32 position = line.b[GPL_POSITION];
  if (position < 1 || position > 9) return false;
  return GStats_FieldingBlock() == GStats_GetTeamBlock(side) && GStats_FindLineByPosition(side, position) == &line;
}

// The position text of a batter's line: his field position, or, for a
// substitute who took none, the tag of the role he came in for: the pinch
// runner's when he replaced a runner on base (even once he has batted
// since), else the pinch hitter's when he came to the plate (or stands
// there now) and the pinch runner's otherwise.
const char* PositionText(const GamePlayerLine& line, i32 side, bool substitute, char* buffer, size_t room) {
  const i32 position = line.b[GPL_POSITION];
  if (substitute && !TookFieldPosition(line, side)) {
    if (line.b[GPL_ENTERED_AS_RUNNER]) return "PR";
    return line.b[GPL_PLATE_APPEARANCES] || GStats_Batter() == &line ? "PH" : "PR";
  }
  if (position == 1) return "P";
  if (position == 10) return "DH";
  Str_Format(buffer, room, "%s", StatTable_GetPositionAbbrev(position >= 0 && position <= 10 ? position : 0));
  for (size_t n = std::strlen(buffer); n > 0 && buffer[n - 1] == ' '; --n) buffer[n - 1] = 0;
  return buffer;
}

// ---- Page bodies ----

void PostGameBody() {
  const i32 winner = WinningSide();
  const bool season = ShowSeasonFigures();
  char line[256];
  struct Decision {
    i32 side;
    u32 flag;
    const char* label;
  } const decisions[] = {{winner, GPL_WIN, "WP:"}, {1 - winner, GPL_LOSS, "LP:"}};
  for (const Decision& d : decisions) {
    const GamePlayerLine* pitcher = FindFlagged(d.side, d.flag);
    if (!pitcher) continue;
    const PlayerRecord* player = GStats_GetLinePlayer(pitcher);
    const Name name = ShortName(player);
    if (season && player)
      Str_Format(line, sizeof line, "%s\t%s (%d-%d)", d.label, name.text, PR_GetU8(player, PR_WINS),
                 PR_GetU8(player, PR_LOSSES));
    else
      Str_Format(line, sizeof line, "%s\t%s", d.label, name.text);
    BodyLine(line, &kPostGameLayout);
  }
  if (const GamePlayerLine* saver = FindFlagged(winner, GPL_SAVE)) {
    const PlayerRecord* player = GStats_GetLinePlayer(saver);
    const Name name = ShortName(player);
    if (season && player)
      Str_Format(line, sizeof line, "SV:\t%s (%d)", name.text, PR_GetU8(player, PR_SAVES));
    else
      Str_Format(line, sizeof line, "SV:\t%s", name.text);
    BodyLine(line, &kPostGameLayout);
  }

  // Home runs: each side's short name before its hitters, two hitters a line.
  static GrowingList hr;
  List_Start(&hr, "HR:\t");
  i32 entries = 0;
  for (i32 side = 0; side < 2; ++side) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    bool first = true;
    for (i32 i = 0; i < LineCount(block); ++i) {
      const GamePlayerLine& l = block->lines[i];
      const i32 count = l.b[GPL_HOME_RUNS];
      if (count == 0) continue;
      if (entries > 0) List_Add(&hr, entries % 2 == 0 ? ",\n \t" : ", ");
      if (first) {
        Str_Format(line, sizeof line, "%s:   ", TeamAbbreviation(side).text);
        List_Add(&hr, line);
        first = false;
      }
      const PlayerRecord* player = GStats_GetLinePlayer(&l);
      const Name name = ShortName(player);
      const i32 total = player ? PR_GetI16(player, PR_HOME_RUNS) : 0;
      if (season && player && count == 1)
        Str_Format(line, sizeof line, "%s (%d)", name.text, total);
      else if (season && player)
        Str_Format(line, sizeof line, "%s %d (%d)", name.text, count, total);
      else if (count == 1)
        Str_Format(line, sizeof line, "%s", name.text);
      else
        Str_Format(line, sizeof line, "%s %d", name.text, count);
      List_Add(&hr, line);
      ++entries;
    }
  }
  if (entries == 0) List_Add(&hr, " ");  // a cell is never empty
  BodyLine(hr.text, &kPostGameLayout);
}

// The list of a batting counter ("SB:  A. Bee, C. Dee (2)"), wrapped at 500
// pixels; false when nobody has one.
bool CounterList(const GameStatsTeam* block, const char* label, u32 counter) {
  static GrowingList list;
  List_Start(&list, label);
  bool any = false;
  char piece[64];
  for (i32 i = 0; i < LineCount(block); ++i) {
    const GamePlayerLine& l = block->lines[i];
    const i32 n = l.b[counter];
    if (n == 0) continue;
    const Name name = ShortName(GStats_GetLinePlayer(&l));
    if (n > 1)
      Str_Format(piece, sizeof piece, "%s (%d), ", name.text, n);
    else
      Str_Format(piece, sizeof piece, "%s, ", name.text);
    List_Add(&list, piece);
    any = true;
  }
  if (!any) return false;
  StatTable_StripTrailingComma(list.text);
  StatTable_WrapText(sBody, sizeof sBody, list.text, LIST_WRAP_WIDTH);
  return true;
}

void BattingBody(i32 side) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  const i32 count = LineCount(block);
  GamePlayerLine totals{};
  static const u32 kSummed[] = {GPL_AT_BATS, GPL_RUNS,    GPL_HITS,  GPL_RBI,        GPL_DOUBLES,
                                GPL_TRIPLES, GPL_HOME_RUNS, GPL_WALKS, GPL_STRIKEOUTS};
  i32 sums[sizeof kSummed / sizeof kSummed[0]] = {};
  char line[LIST_TEXT_BYTES];
  for (i32 spot = 0; spot < 9; ++spot) {
    bool starter = true;
    for (i32 i = 0; i < count; ++i) {
      const GamePlayerLine& l = block->lines[i];
      if (Order(l) != spot) continue;
      char buffer[8];
      const char* position = PositionText(l, side, !starter, buffer, sizeof buffer);
      starter = false;
      line[0] = 0;
      StatTable_FormatBattingLine(line, sizeof line, ShortName(GStats_GetLinePlayer(&l)).text, position, &l);
      Append(sBody, sizeof sBody, line);
      StatTable_AppendNewline(sBody, sizeof sBody);
      for (size_t k = 0; k < sizeof kSummed / sizeof kSummed[0]; ++k) sums[k] += l.b[kSummed[k]];
    }
  }
  for (size_t k = 0; k < sizeof kSummed / sizeof kSummed[0]; ++k)
    totals.b[kSummed[k]] = static_cast<u8>(sums[k] > 255 ? 255 : sums[k]);
  BodyBlankLine();
  line[0] = 0;
  StatTable_FormatBattingLine(line, sizeof line, "TOTALS", "", &totals);
  Append(sBody, sizeof sBody, line);
  StatTable_AppendNewline(sBody, sizeof sBody);

  const bool any = [&] {
    for (i32 i = 0; i < count; ++i) {
      const GamePlayerLine& l = block->lines[i];
      if (l.b[GPL_STOLEN_BASES] || l.b[GPL_CAUGHT_STEALING] || l.b[GPL_ERRORS] || l.b[GPL_HIT_BY_PITCH]) return true;
    }
    return false;
  }();
  if (!any) return;
  BodyBlankLine();
  CounterList(block, "SB:  ", GPL_STOLEN_BASES);
  CounterList(block, "CS:  ", GPL_CAUGHT_STEALING);
  CounterList(block, "E:  ", GPL_ERRORS);
  CounterList(block, "HBP:  ", GPL_HIT_BY_PITCH);
}

void PitchingBody(i32 side) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  const i32 count = LineCount(block);
  i32 outs = 0, hits = 0, runs = 0, earned = 0, walks = 0, strikeouts = 0;
  char line[LIST_TEXT_BYTES];
  static GrowingList pitches;
  List_Start(&pitches, "Pitches-Strikes:");
  char piece[64];
  for (i32 i = 0; i < count; ++i) {
    const GamePlayerLine& l = block->lines[i];
    const i32 thrown = I16(&l, GPL_PITCHES);
    if (thrown <= 0) continue;
    const Name name = ShortName(GStats_GetLinePlayer(&l));
    line[0] = 0;
    StatTable_FormatPitchingLine(line, sizeof line, name.text, &l);
    Append(sBody, sizeof sBody, line);
    StatTable_AppendNewline(sBody, sizeof sBody);
    outs += l.b[GPL_INNINGS] * 3 + l.b[GPL_OUTS];
    hits += l.b[GPL_HITS_ALLOWED];
    runs += l.b[GPL_RUNS_ALLOWED];
    earned += l.b[GPL_EARNED_RUNS];
    walks += l.b[GPL_WALKS_ALLOWED];
    strikeouts += l.b[GPL_STRIKEOUTS_PITCHED];
    // Strikes past the pitches (a damaged count) show the pitches twice.
    const i32 strikes = I16(&l, GPL_STRIKES);
    Str_Format(piece, sizeof piece, " %s %d-%d,", name.text, thrown, strikes > thrown ? thrown : strikes);
    List_Add(&pitches, piece);
  }
  GamePlayerLine totals{};
  auto cap = [](i32 v) { return static_cast<u8>(v > 255 ? 255 : v); };
  totals.b[GPL_INNINGS] = cap(outs / 3);
  totals.b[GPL_OUTS] = static_cast<u8>(outs / 3 > 255 ? 0 : outs % 3);
  totals.b[GPL_HITS_ALLOWED] = cap(hits);
  totals.b[GPL_RUNS_ALLOWED] = cap(runs);
  totals.b[GPL_EARNED_RUNS] = cap(earned);
  totals.b[GPL_WALKS_ALLOWED] = cap(walks);
  totals.b[GPL_STRIKEOUTS_PITCHED] = cap(strikeouts);
  BodyBlankLine();
  line[0] = 0;
  StatTable_FormatPitchingLine(line, sizeof line, "TOTALS", &totals);
  Append(sBody, sizeof sBody, line);
  StatTable_AppendNewline(sBody, sizeof sBody);
  BodyBlankLine();
  StatTable_StripTrailingComma(pitches.text);
  StatTable_WrapText(sBody, sizeof sBody, pitches.text, LIST_WRAP_WIDTH);
}

// A scripted run's game log gets each page of a finished game's box score
// once (again only when the page's text changed): a line a row, the pen
// moves between cells written as '|', the codes dropped. Nothing without
// the log.
void LogFinishedPage(i32 page) {
  static u32 sLogged[5];
  if (!Host_TestGameLogPath() || !GStats_IsGameOver() || page < 0 || page > 4) return;
  u32 hash = 2166136261u;
  for (const char* p = sBody; *p; ++p) hash = (hash ^ static_cast<u8>(*p)) * 16777619u;
  if (sLogged[page] == hash) return;
  sLogged[page] = hash;
  char line[LIST_TEXT_BYTES];
  i32 n = Str_Format(line, sizeof line, "boxscore page=%d ", page);
  const i32 start = n;
  for (const u8* p = reinterpret_cast<const u8*>(sBody); *p; ++p) {
    if (*p == '\n') {
      Host_TestGameLogLine(line);
      n = start;
      line[n] = 0;
    } else if (*p == 1 || *p == 3) {
      if (*p == 1 && n > start && line[n - 1] != '|' && n + 1 < static_cast<i32>(sizeof line)) line[n++] = '|';
      line[n] = 0;
      if (!*++p) break;
    } else if (*p >= 32 && n + 1 < static_cast<i32>(sizeof line)) {
      line[n++] = static_cast<char>(*p);
      line[n] = 0;
    }
  }
  if (n > start) Host_TestGameLogLine(line);
}

// Copies the visible lines of the body (from the first visible row, at
// most the visible rows, whole lines only) and gives the slot the body's
// line count.
void CutToVisibleRows(char* out, i32 capacity, ListSlot* slot) {
  const i32 first = slot->firstRow < 0 ? 0 : slot->firstRow;
  const i32 visible = slot->layout ? slot->layout->visibleRows : gDefaultListLayout.visibleRows;
  i32 lines = 0, length = 0, copied = 0;
  for (const char* p = sBody; *p;) {
    const char* end = std::strchr(p, '\n');
    const i32 n = static_cast<i32>(end ? end - p + 1 : std::strlen(p));
    if (lines >= first && copied < visible && length + n < capacity) {
      std::memcpy(out + length, p, static_cast<size_t>(n));
      length += n;
      ++copied;
    }
    if (end) ++lines;
    p += n;
  }
  out[length] = 0;
  slot->rowCount = static_cast<i16>(lines > 32767 ? 32767 : lines);
  ListView_Scroll(slot->slotNumber, 0, 0);
}

void LineScoreSide(char* tabbed, size_t room, i32 side, i32 mode) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  const i32 batted = block->lastInningAtBat;
  const i32 played = gGameStats.inning;
  char cell[16];
  Str_Format(tabbed, room, "%s\t \t", TeamAbbreviation(side).text);
  auto add = [&](const char* text) {
    const size_t n = std::strlen(tabbed);
    Str_Format(tabbed + n, room - n, "%s", text);
  };
  for (i32 inning = 1; inning <= SCHEDULED_INNINGS_SHOWN; ++inning) {
    if (inning <= batted) {
      InningLine l;
      GStats_SumInningLines(&l, block, inning);
      Str_Format(cell, sizeof cell, "%2d\t", l.c[IL_RUNS]);
      add(cell);
    } else if (mode == LINESCORE_FINAL && side == 1 && inning <= played) {
      add("X\t");
    } else {
      add(" \t");
    }
  }
  if (batted > SCHEDULED_INNINGS_SHOWN) {
    i32 extra = 0;
    for (i32 inning = SCHEDULED_INNINGS_SHOWN + 1; inning <= batted && inning <= GSTATS_MAX_INNINGS; ++inning) {
      InningLine l;
      GStats_SumInningLines(&l, block, inning);
      extra += l.c[IL_RUNS];
    }
    Str_Format(cell, sizeof cell, "%2d\t", extra);
    add(cell);
  } else {
    add(" \t");
  }
  InningLine sum;
  GStats_SumInningLines(&sum, block, 0);
  const size_t n = std::strlen(tabbed);
  Str_Format(tabbed + n, room - n, "%2d\t%2d\t%2d\n", sum.c[IL_RUNS], sum.c[IL_HITS], sum.c[IL_ERRORS]);
}

}  // namespace

void StatTable_FormatBattingLine(char* out, i32 capacity, const char* name, const char* position,
                                 const GamePlayerLine* line) {
  if (!out || capacity <= 0 || !line) return;
  char tabbed[256];
  char positionText[16] = "";
  if (position && position[0]) Str_Format(positionText, sizeof positionText, " (%s)", position);
  const u8* b = line->b;
  Str_Format(tabbed, sizeof tabbed, "%s%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d", name ? name : "", positionText,
             b[GPL_AT_BATS], b[GPL_RUNS], b[GPL_HITS], b[GPL_RBI], b[GPL_DOUBLES], b[GPL_TRIPLES], b[GPL_HOME_RUNS],
             b[GPL_WALKS], b[GPL_STRIKEOUTS]);
  const PlayerRecord* player = GStats_GetLinePlayer(line);
  if (IsRealPlayer(player)) {
    const AverageText average =
        StatTable_FormatAverage(player, StatsDB_GetPlayerField(player, StatField::BATTING_AVERAGE));
    const size_t n = std::strlen(tabbed);
    Str_Format(tabbed + n, sizeof tabbed - n, "\t%s", average.text);
  }
  StatTable_LayoutTabbedLine(out, capacity, tabbed, &kBattingLayout);
}

void StatTable_FormatPitchingLine(char* out, i32 capacity, const char* name, const GamePlayerLine* line) {
  if (!out || capacity <= 0 || !line) return;
  const u8* b = line->b;
  char innings[16];
  InningsText(innings, sizeof innings, b[GPL_INNINGS], b[GPL_OUTS]);
  char tabbed[256];
  Str_Format(tabbed, sizeof tabbed, "%s\t%s\t%d\t%d\t%d\t%d\t%d", name ? name : "", innings, b[GPL_HITS_ALLOWED],
             b[GPL_RUNS_ALLOWED], b[GPL_EARNED_RUNS], b[GPL_WALKS_ALLOWED], b[GPL_STRIKEOUTS_PITCHED]);
  const PlayerRecord* player = GStats_GetLinePlayer(line);
  const size_t n = std::strlen(tabbed);
  if (IsRealPlayer(player))
    Str_Format(tabbed + n, sizeof tabbed - n, "\t%0.2f", static_cast<double>(StatsDB_GetPlayerFieldFloat(player, StatField::ERA)));
  else
    Str_Format(tabbed + n, sizeof tabbed - n, "\t");
  StatTable_LayoutTabbedLine(out, capacity, tabbed, &kPitchingLayout);
}

void StatTable_FormatLineScore(char* out, i32 capacity, i32 mode) {
  if (!out || capacity <= 0) return;
  char tabbed[256];
  const ListLayout* layout = mode == LINESCORE_IN_GAME ? &kLineScoreInGameLayout : &kLineScoreLayout;
  for (i32 side = 0; side < 2; ++side) {
    LineScoreSide(tabbed, sizeof tabbed, side, mode);
    StatTable_LayoutTabbedText(out, capacity, tabbed, layout);
  }
  if (mode == LINESCORE_IN_GAME) {
    const size_t n = std::strlen(out);
    if (n > 0 && out[n - 1] == '\n') out[n - 1] = 0;
  }
}

void StatTable_BoxScoreText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (!slot) return;
  const i32 page = slot->page >= BOXSCORE_POST_GAME && slot->page <= BOXSCORE_HOME_PITCHING ? slot->page : 0;
  const bool home = page == BOXSCORE_HOME_BATTING || page == BOXSCORE_HOME_PITCHING;
  const bool batting = page == BOXSCORE_VISITORS_BATTING || page == BOXSCORE_HOME_BATTING;
  char tabbed[256];
  switch (symbol) {
    case SYM_StatName_Field: Append(out, capacity, kPageTitles[page]); break;
    case SYM_TeamName_Field:
      Append(out, capacity, page == BOXSCORE_POST_GAME ? "Totals" : TeamName(home ? 1 : 0).text);
      break;
    case SYM_StatsTitle_Field:
      if (page == BOXSCORE_POST_GAME) break;
      if (batting) {
        Str_Format(tabbed, sizeof tabbed, "%s\tAB\tR\tH\tRBI\t2B\t3B\tHR\tBB\tSO\tAVG", TeamName(home ? 1 : 0).text);
        StatTable_LayoutTabbedLine(out, capacity, tabbed, &kBattingLayout);
      } else {
        Str_Format(tabbed, sizeof tabbed, "%s\tIP\tH\tR\tER\tBB\tSO\tERA", TeamName(home ? 1 : 0).text);
        StatTable_LayoutTabbedLine(out, capacity, tabbed, &kPitchingLayout);
      }
      break;
    case SYM_LineScore_Field: {
      const Name visitors = TeamName(0), homeTeam = TeamName(1);
      const i32 visitorRuns = GStats_GetTeamRuns(0), homeRuns = GStats_GetTeamRuns(1);
      if (GStats_IsGameOver()) {
        const bool visitorsFirst = visitorRuns > homeRuns;
        const Name& a = visitorsFirst ? visitors : homeTeam;
        const Name& b = visitorsFirst ? homeTeam : visitors;
        const i32 ra = visitorsFirst ? visitorRuns : homeRuns, rb = visitorsFirst ? homeRuns : visitorRuns;
        if (gGameStats.inning >= 10)
          AppendFormat(out, capacity, "%s %d, %s %d (%d)\n", a.text, ra, b.text, rb, gGameStats.inning);
        else
          AppendFormat(out, capacity, "%s %d, %s %d\n", a.text, ra, b.text, rb);
        StatTable_FormatLineScore(out, capacity, LINESCORE_FINAL);
      } else {
        AppendFormat(out, capacity, "%s %d, %s %d %s %d\n", visitors.text, visitorRuns, homeTeam.text, homeRuns,
                     GStats_IsHomeBatting() ? "BTM" : "TOP", gGameStats.inning);
        StatTable_FormatLineScore(out, capacity, LINESCORE_LIVE);
      }
      break;
    }
    case SYM_StatsDisp_Field:
      sBody[0] = 0;
      if (page == BOXSCORE_POST_GAME)
        PostGameBody();
      else if (batting)
        BattingBody(home ? 1 : 0);
      else
        PitchingBody(home ? 1 : 0);
      LogFinishedPage(page);
      CutToVisibleRows(out, capacity, slot);
      break;
    default: break;
  }
}

void StatTable_SaveListText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (!slot) return;
  const ListLayout* layout = slot->layout ? slot->layout : &gDefaultListLayout;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedLine(out, capacity, "SAVE\tDATE\tKB\tTYPE", layout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  const bool loading = slot->kind == SYM_Load_Menu || slot->kind == SYM_Rosters_Load_Menu;
  char tabbed[256];
  for (i32 row = 0; row < layout->visibleRows; ++row) {
    const i32 index = slot->firstRow + row;
    if (index < 0 || index >= MAX_SAVES) break;
    const MemCardListEntry* save = SaveGame_GetListEntry(index);
    if (!save) {
      // The free place after the last save, where a save can go.
      if (!loading) StatTable_LayoutTabbedText(out, capacity, "Empty", layout);
      break;
    }
    const Name name = CleanText(save->name, sizeof save->name);
    char when[65] = {};
    MemCard_FormatDate(save->modified, when, sizeof when);
    char date[sizeof when];
    PosText_CleanName(date, sizeof date, when, sizeof when - 1);
    const char* kindName = SaveGame_KindNameOfFile(save->name);
    Str_Format(tabbed, sizeof tabbed, "%s\t%s\t%d\t%s", name.text[0] ? name.text : " ", date[0] ? date : " ",
               static_cast<i32>(save->sizeKB), kindName && kindName[0] ? kindName : " ");
    StatTable_LayoutTabbedText(out, capacity, tabbed, layout);
  }
}

void StatTable_RulesText(char* out, i32 capacity, ListSlot*, u16 symbol) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (symbol != SYM_StatsTopA_Field) return;
  // The rule's own words: the title of the option list's row under the
  // cursor (its value is the list's to show).
  const i32 row = OptList_GetCursorRow();
  const OptionRow* rows = OptList_GetRowTable();
  if (row < 0 || !rows || !rows[row].definition) return;
  const OptionValueTable* values = rows[row].definition->values;
  if (!values || !values->title) return;
  char text[LIST_TEXT_BYTES];
  PosText_CleanName(text, sizeof text, values->title, sizeof text - 1);
  StatTable_WrapText(out, capacity, text, RULES_WRAP_WIDTH);
}
