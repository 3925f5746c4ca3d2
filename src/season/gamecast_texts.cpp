// What the game cast's menus show: the teams, the inning, the line score,
// the batter and pitcher, the fielders, the batting order, the newest
// plays, the runners and the ball of the newest play.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell_entries.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "season/gamecast.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// Answers the game cast screens' requests for texts, clip numbers and pictures from the simulated
// game's current state. Each of the three request functions picks its answer by the message's
// object and returns null for an object it does not know. BattingSide decides whose batter,
// pitcher, order and fielders are read, so one field changes teams with the half-inning. Texts are
// built in static buffers and handed to Screen_ReplyText. The ball picture alone keeps state here:
// a new play makes Sim_PlaceBallPicture draw a place once, and later requests reuse it.
constexpr i32 kTextBytes = 2000;  // within the reply buffer's text area
// PlayerName's "%.24s" repeats this length as a literal, so the two must change together.
constexpr i32 kNameBytes = 24;

// The line score's 11 columns: the blank first cell, innings 1-9 and the
// extra innings.
constexpr ListLayout kLineScoreLayout = {
    11, -1, -1, 1, 0,
    {0, 12, 41, 70, 99, 128, 157, 186, 215, 244, 273},
    {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT,
     LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT},
};

struct Name {
  char text[kNameBytes + 1];
};
Name PlayerName(const PlayerRecord* player) {
  Name n{};
  if (player) std::snprintf(n.text, sizeof n.text, "%.24s", PR_GetText(player, PR_NAME));
  return n;
}
// Cuts the name at 16 characters; a null team gives an empty name.
Name TeamName(const u8* team) {
  Name n{};
  if (team) std::snprintf(n.text, sizeof n.text, "%.16s", reinterpret_cast<const char*>(team + TR_NAME));
  return n;
}

const SimData* Data() { return Sim_GetData(); }
// 0 while the visitors bat (the top half), 1 for the home side, and 0 before the first inning.
// Callers flip it with ^ 1 to get the fielding side.
i32 BattingSide() {
  const SimData* d = Data();
  return d && d->inning >= 1 ? d->half & 1 : 0;
}
const u8* SideTeam(i32 side) {
  const SimData* d = Data();
  return d ? d->side[side].teamRecord : nullptr;
}
// The player whose turn it is in the batting side's order. Each side keeps its own place in
// nextBatter, so a change of half picks up where that side left off.
PlayerRecord* Batter() {
  const SimData* d = Data();
  if (!d) return nullptr;
  const i32 side = BattingSide();
  return Lineup_GetPlayerAtBattingOrder(side, d->nextBatter[side]);
}
PlayerRecord* Pitcher() { return Lineup_GetPlayerFromPosition(BattingSide() ^ 1, 1); }

void* Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The static buffer outlives the call but is overwritten by the next one. Text past 1999
// characters is cut.
void* Text(const char* format, ...) {
  static char text[kTextBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return Screen_ReplyText(text);
}

InningLine Summed(i32 side) {
  InningLine sum{};
  GStats_SumInningLines(&sum, GStats_GetTeamBlock(side), 0);
  return sum;
}

void* InningText() {
  const SimData* d = Data();
  // Singular for exactly one: 0 outs, 1 out, 2 outs.
  const char* outs = d && d->outs == 1 ? "out" : "outs";
  const i32 n = d ? d->outs : 0;
  if (!d || d->inning < 1) return Text("Top of the 1st Inning, %d %s", n, outs);
  const char* half = d->half ? "Bottom" : "Top";
  switch (d->inning) {
    case 1: return Text("%s of the 1st Inning, %d %s", half, n, outs);
    case 2: return Text("%s of the 2nd Inning, %d %s", half, n, outs);
    case 3: return Text("%s of the 3rd Inning, %d %s", half, n, outs);
    default: return Text("%s of the %dth Inning, %d %s", half, d->inning, n, outs);
  }
}

// The batter's line in this game, as in 2-4, 1 HR for two hits in four at bats. Without a line the
// reply is an empty text and not null, because null would mean the field is not the cast's.
void* BatterStats() {
  const PlayerRecord* batter = Batter();
  const GamePlayerLine* line = batter ? GStats_FindPlayerLine(BattingSide(), batter) : nullptr;
  if (!line) return Text("%s", "");
  return Text("%d-%d, %d HR", line->b[GPL_HITS], line->b[GPL_AT_BATS], line->b[GPL_HOME_RUNS]);
}

void* PitcherStats() {
  const PlayerRecord* pitcher = Pitcher();
  const GamePlayerLine* line = pitcher ? GStats_FindPlayerLine(BattingSide() ^ 1, pitcher) : nullptr;
  if (!line) return Text("%s", "");
  return Text("%d IP, %d ER, %d pitches", line->b[GPL_INNINGS], line->b[GPL_EARNED_RUNS],
              GStats_GetLineI16(line, GPL_PITCHES));
}

// The batting order's four columns, nine lines each.
void* LineupColumn(u16 field) {
  static char text[kTextBytes];
  text[0] = 0;
  size_t n = 0;
  const i32 side = BattingSide();
  for (i32 k = 0; k < 9; ++k) {
    const PlayerRecord* p = Lineup_GetPlayerAtBattingOrder(side, k);
    // A place in the order without a player still prints its line feed, which keeps the nine rows
    // level across the four separate columns.
    char cell[64] = "";
    if (p) {
      switch (field) {
        case SYM_LineUpName_Field: std::snprintf(cell, sizeof cell, "%s", PlayerName(p).text); break;
        case SYM_LineUpPosition_Field: std::snprintf(cell, sizeof cell, "%s", StatTable_GetLineupPositionAbbrev(p)); break;
        case SYM_LineUpAverage_Field:
          std::snprintf(cell, sizeof cell, "%s",
                        StatTable_FormatAverage(p, StatsDB_GetPlayerField(p, StatField::BATTING_AVERAGE)).text);
          break;
        default: std::snprintf(cell, sizeof cell, "%d HR", StatsDB_GetPlayerField(p, StatField::HOME_RUNS)); break;
      }
    }
    const int w = std::snprintf(text + n, sizeof text - n, "%s\n", cell);
    if (w > 0) n += static_cast<size_t>(w);
    // snprintf returns the length it wanted, so a cut cell can carry n past the buffer. Stopping
    // here keeps sizeof text - n from wrapping round on the next pass.
    if (n >= sizeof text) break;
  }
  return Screen_ReplyText(text);
}

// The mark beside a place in the order: 1 to 3 for a runner on that base, 0 for the player at bat,
// -1 for neither.
i32 LineupMark(i32 index) {
  const SimData* d = Data();
  if (!d) return -1;
  const i32 side = BattingSide();
  const PlayerRecord* p = Lineup_GetPlayerAtBattingOrder(side, index);
  if (!p) return -1;
  for (i32 b = 1; b <= 3; ++b)
    if (d->bases[b] == p) return b;
  // While newBatter is set the player at bat is taken from the order; otherwise bases[0] holds
  // him. p is not null here, so an empty bases[0] matches nobody.
  const PlayerRecord* up = d->newBatter ? Lineup_GetPlayerAtBattingOrder(side, d->nextBatter[side]) : d->bases[0];
  return up == p ? 0 : -1;
}

// The ball's ranges by log kind: distance and angle, base and span.
struct BallRange {
  i32 distanceBase, distanceSpan, angleBase, angleSpan;
};
// Indexed by the hit's direction; the zero distances are filled in by BallRangeOf. A span counts
// the possible values, so {105, 41} gives 105 to 145 degrees, where 90 points straight up the
// screen and larger angles lean left.
constexpr BallRange kHitAngles[3] = {{0, 0, 105, 41}, {0, 0, 75, 31}, {0, 0, 45, 31}};
// Indexed by fielder position less one: the first row is the pitcher, with distances 15 to 44, and
// the last the right fielder, with angles 55 to 75.
constexpr BallRange kOutRanges[9] = {
    {15, 30, 75, 31}, {5, 16, 45, 91}, {75, 11, 45, 16},  {75, 11, 55, 21},  {75, 11, 125, 16},
    {75, 11, 105, 21}, {95, 21, 115, 21}, {95, 21, 80, 21}, {95, 21, 55, 21},
};

bool BallRangeOf(const SimLogEntry& e, BallRange* out) {
  const i32 k = e.kind;
  if (k >= SIMLOG_HOME_RUN_LEFT && k <= SIMLOG_SINGLE_LEFT + 2) {
    // The hit kinds run in threes, one per direction, so this depends on the order of the log's
    // enumeration. An offset of 7 is group 2, direction 1: a triple with distance 90 to 130 and
    // angle 75 to 105.
    const i32 group = (k - SIMLOG_HOME_RUN_LEFT) / 3, direction = (k - SIMLOG_HOME_RUN_LEFT) % 3;
    *out = kHitAngles[direction];
    // The braces build the whole new value before it is assigned, so the angles just copied into
    // out can still be read here.
    if (group <= 1) *out = {135, 21, out->angleBase, out->angleSpan};        // home runs, grand slams
    else if (group <= 3) *out = {90, 41, out->angleBase, out->angleSpan};    // triples, doubles
    else *out = {90, 31, out->angleBase, out->angleSpan};                    // singles
    return true;
  }
  // The position indexes a nine-row table, so an out without a fielder from 1 to 9 gets no range
  // and shows no ball.
  if (k >= SIMLOG_LINE_OUT && k <= SIMLOG_DOUBLE_PLAY && e.fielderPosition >= 1 && e.fielderPosition <= 9) {
    *out = kOutRanges[e.fielderPosition - 1];
    return true;
  }
  return false;
}

// Yields base to base + span - 1. A span of 0 returns base without using up a random number.
i32 Draw(i32 base, i32 span) { return span > 0 ? base + Lib_Rand() % span : base; }

}  // namespace

void Sim_FormatLineScore(char* out, i32 capacity, i32 side) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  const SimData* d = Data();
  const i32 inning = d ? d->inning : 0, half = d ? d->half : 0;
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  char cells[160];
  size_t n = 0;
  auto put = [&](const char* format, i32 value) {
    const int w = std::snprintf(cells + n, sizeof cells - n, format, value);
    // n is held at the last byte at most, so the room left for the next cell never falls below 1.
    if (w > 0) n = std::min(sizeof cells - 1, n + static_cast<size_t>(w));
  };
  put(" \t", 0);
  for (i32 i = 1; i <= 9; ++i) {
    // The home side's current inning stays blank until its half begins: in the top of the 5th the
    // visitors show innings 1 to 5, the home side 1 to 4.
    const bool played = i < inning || (i == inning && (side == 0 || half == 1));
    const InningLine* line = played ? GStats_GetInningLine(block, i) : nullptr;
    if (line) put("%d\t", line->c[IL_RUNS]);
    else put(" \t", 0);
  }
  // The last column sums all innings from the 10th. It opens for the visitors with the 10th and
  // for the home side with the bottom of the 10th; one run in the 10th and two in the 12th read 3.
  const bool extra = side == 0 ? inning >= 10 : inning >= 11 || (inning == 10 && half == 1);
  if (extra) {
    i32 runs = 0;
    for (i32 i = 10; i <= inning; ++i)
      if (const InningLine* line = GStats_GetInningLine(block, i)) runs += line->c[IL_RUNS];
    put("%d", runs);
  }
  StatTable_LayoutTabbedLine(out, capacity, cells, &kLineScoreLayout);
}

void Sim_PlaceBallPicture() {
  GameCastState* s = Sim_GetGameCastState();
  // Cleared before the log is looked at, so a play without a ball range also counts as taken and
  // hides the previous ball.
  s->newPlay = 0;
  s->ballShown = 0;
  const i32 count = SimLog_GetCount();
  const SimLogEntry* e = count > 0 ? SimLog_GetEntry(count - 1) : nullptr;
  BallRange r{};
  if (!e || !BallRangeOf(*e, &r)) return;
  // Distance is drawn before angle; swapping the two would give other places from the same
  // generator state.
  s->ballDistance = static_cast<f32>(Draw(r.distanceBase, r.distanceSpan));
  s->ballAngle = static_cast<f32>(Draw(r.angleBase, r.angleSpan));
  s->ballShown = 1;
}

void* Sim_GameCastText(const ScreenMessage& m) {
  const SimData* d = Data();
  const i32 batting = BattingSide();
  // Until the first inning the run, hit and error fields read 0 without asking the game
  // statistics.
  const bool started = d && d->inning >= 1;
  switch (m.object) {
    case SYM_AwayTeam_Field: return Text("%s", TeamName(SideTeam(0)).text);
    case SYM_HomeTeam_Field: return Text("%s", TeamName(SideTeam(1)).text);
    case SYM_BattingTeam_Field: return Text("%s AT BAT", TeamName(SideTeam(batting)).text);
    case SYM_PitchingTeam_Field: return Text("%s PITCHING", TeamName(SideTeam(batting ^ 1)).text);
    case SYM_OffensiveTeam_Field:
    case SYM_DefensiveTeam_Field: {
      const i32 side = m.object == SYM_OffensiveTeam_Field ? batting : batting ^ 1;
      const GameStatsTeam* block = GStats_GetTeamBlock(side);
      // The block's team number counts from 1, the team database from 0.
      return Text("  %s", TeamName(TeamDB_GetTeam(static_cast<i32>(block->team) - 1)).text);
    }
    case SYM_Inning_Field: return InningText();
    case SYM_AwayRuns_Field: return Text("%d", started ? GStats_GetTeamRuns(0) : 0);
    case SYM_HomeRuns_Field: return Text("%d", started ? GStats_GetTeamRuns(1) : 0);
    case SYM_AwayHits_Field: return Text("%d", started ? Summed(0).c[IL_HITS] : 0);
    case SYM_HomeHits_Field: return Text("%d", started ? Summed(1).c[IL_HITS] : 0);
    case SYM_AwayErrors_Field: return Text("%d", started ? Summed(0).c[IL_ERRORS] : 0);
    case SYM_HomeErrors_Field: return Text("%d", started ? Summed(1).c[IL_ERRORS] : 0);
    case SYM_AwayScore_Field:
    case SYM_HomeScore_Field: {
      static char text[kTextBytes];
      Sim_FormatLineScore(text, sizeof text, m.object == SYM_AwayScore_Field ? 0 : 1);
      return Screen_ReplyText(text);
    }
    case SYM_BatterName_Field: return Text("%s", PlayerName(Batter()).text);
    case SYM_PitcherName_Field: return Text("%s", PlayerName(Pitcher()).text);
    case SYM_BatterStats_Field: return BatterStats();
    case SYM_PitcherStats_Field: return PitcherStats();
    case SYM_LineUpName_Field:
    case SYM_LineUpPosition_Field:
    case SYM_LineUpAverage_Field:
    case SYM_LineUpHR_Field: return LineupColumn(m.object);
    case SYM_Info_Field: {
      static char text[kTextBytes];
      SimLog_FormatRecent(text, sizeof text);
      return Screen_ReplyText(text);
    }
    default: break;
  }
  // The fielder symbols run in position order, so the offset from the pitcher's field plus 1 is
  // the position, looked up on the side in the field.
  if (m.object >= SYM_Pitcher_Field && m.object <= SYM_Right_Field) {
    const PlayerRecord* p = Lineup_GetPlayerFromPosition(batting ^ 1, m.object - SYM_Pitcher_Field + 1);
    return Text("%s", p ? StatTable_ShortenFirstName(PlayerName(p).text) : "");
  }
  return nullptr;
}

void* Sim_GameCastNumber(const ScreenMessage& m) {
  const SimData* d = Data();
  if (m.object >= SYM_BaseRunner_Base1 && m.object <= SYM_BaseRunner_Base3) {
    const i32 base = m.object - SYM_BaseRunner_Base1 + 1;
    // An occupied base answers with its own number, an empty one with -1.
    return Screen_ReplyInt(d && d->bases[base] ? base : -1);
  }
  if (m.object >= SYM_LineUp_1 && m.object <= SYM_LineUp_9) return Screen_ReplyInt(LineupMark(m.object - SYM_LineUp_1));
  return nullptr;
}

// Works on the object passed in m.reply. The portraits are drawn and still return null; a visible
// ball returns the moved object.
void* Sim_GameCastPicture(const ScreenMessage& m) {
  auto* object = static_cast<FlashRtcObject*>(m.reply);
  if (!object) return nullptr;
  switch (m.object) {
    case SYM_PlayerPicture1_Rect: Shell_DrawPlayerPortrait(object, Pitcher()); return nullptr;
    case SYM_PlayerPicture2_Rect: Shell_DrawPlayerPortrait(object, Batter()); return nullptr;
    case SYM_Ball_Pict: {
      GameCastState* s = Sim_GetGameCastState();
      if (s->newPlay) Sim_PlaceBallPicture();
      if (!s->ballShown) return nullptr;
      // Polar to screen offset, with y negated because it grows downwards. Distance 100 at 60
      // degrees gives dx 50 and dy -86 after truncation.
      const f32 a = s->ballAngle * 3.14f / 180.0f;
      const f32 dx = std::trunc(s->ballDistance * std::cos(a)), dy = std::trunc(-s->ballDistance * std::sin(a));
      Flash_MoveObjectBy(object, dx, dy);
      return object;
    }
    default: return nullptr;
  }
}
