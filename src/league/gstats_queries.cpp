// The box score's set-up of missing lines and its questions about the turn
// at bat, the home starter and the pressure of the game.
#include <algorithm>

#include "frontend/pregame.h"
#include "game/game.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats_listener.h"
#include "league/neighbours.h"
#include "season/schedule.h"
#include "season/sim.h"
#include "screens/situation.h"

namespace {

GameStats& G() { return gGameStats; }

// The game mode whose box score asks nothing of the cut-scenes (Ziv Azuz).
constexpr u8 PREGAME_MODE_ZIV_AZUZ = 8;
// The batter's field slot.
constexpr i32 SLOT_BATTER = 9;
// Career total field of home runs.
constexpr i32 CAREER_HOME_RUNS = 99;
// Record watches of home runs: season A 3, career C 3, single game E 7 and
// in one half-inning E 8.
constexpr i32 WATCH_HOME_RUNS = 3;
constexpr i32 WATCH_GAME_HOME_RUNS = 7;
constexpr i32 WATCH_HALF_HOME_RUNS = 8;
// The shown playoff series (i32 words) and the playoffs record's seed
// entries (12 bytes from byte 12, the team index first).
constexpr u32 SERIES_FIRST_ROW_WORD = 1;
constexpr u32 SERIES_FIRST_SCORES_WORD = 5;
constexpr u32 SERIES_SECOND_SCORES_WORD = 12;
constexpr u32 SERIES_LENGTH_WORD = 33;
constexpr u32 SERIES_PLAYED_WORD = 34;
constexpr u32 SERIES_STAGE_WORD = 35;
constexpr i32 SERIES_MAX_GAMES = 7;
constexpr u32 PLAYOFFS_SEEDS_AT = 12;
constexpr u32 PLAYOFFS_SEED_SIZE = 12;
constexpr i32 PLAYOFFS_SEEDS = 8;

i32 Word(const u8* record, u32 word) { return static_cast<i32>(ReadLE32(record + word * 4)); }
i32 Clamp(i32 v, i32 low, i32 high) { return v < low ? low : v > high ? high : v; }

int IsZivAzuz() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && pregame[PREGAME_OFFSET_GAME_MODE] == PREGAME_MODE_ZIV_AZUZ;
}

// The situation record of a situation game that does not continue; null
// otherwise.
const u8* FreshSituation() {
  const u8* pregame = Pregame_GetSettings();
  if (!pregame || ReadLE32(pregame + PREGAME_OFFSET_SITUATION) == 0) return nullptr;
  const u8* situation = Settings_GetSituation();
  return situation && Word(situation, SITUATION_WORD_JOIN) == 0 ? situation : nullptr;
}

// A pitcher's line as if he had pitched the innings before the situation.
// Pitches: 8 an inning, 1 more, 5 for each run he let in.
void SetUpSituationPitcher(i32 side, i32 innings, i32 outs, i32 runs, i32 situationInning) {
  GamePlayerLine* line = GStats_FindLineByPosition(side, 1);
  if (!line) return;
  line->b[GPL_INNINGS] = static_cast<u8>(Clamp(innings, 0, 255));
  line->b[GPL_OUTS] = static_cast<u8>(Clamp(outs, 0, 2));
  line->b[GPL_RUNS_ALLOWED] = static_cast<u8>(runs);
  line->b[GPL_EARNED_RUNS] = static_cast<u8>(runs);
  WriteLE16(line->b + GPL_PITCHES, static_cast<u16>(situationInning * 8 + 1 + runs * 5));
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  const u32 at = GStats_LineOffset(line);
  block->starter = at;
  block->currentPitcher = at;
  block->pitcherOfRecord = at;
}


}  // namespace

void GStats_EnsurePlayerLines() {
  for (i32 side = 0; side < 2; ++side)
    if (GStats_GetTeamBlock(side)->lineCount <= 0)
      for (i32 position = 1; position <= 10; ++position) GStats_AddLineForPosition(side, position);

  const u8* situation = FreshSituation();
  if (!situation) return;
  // The words come from the situation page (inning 1-9, scores 0-19); kept
  // to what the line's counters hold.
  const i32 inning = Clamp(Word(situation, SITUATION_WORD_INNING), 0, 255);
  const bool top = Word(situation, SITUATION_WORD_HALF) == 0;
  const i32 outs = Word(situation, SITUATION_WORD_OUTS);
  const i32 home = Clamp(Word(situation, SITUATION_WORD_HOME_SCORE), 0, 255);
  const i32 visitor = Clamp(Word(situation, SITUATION_WORD_AWAY_SCORE), 0, 255);
  // The home side fields in the top half, the visitors in the bottom half.
  SetUpSituationPitcher(1, top ? inning - 1 : inning, top ? outs : 0, visitor, inning);
  SetUpSituationPitcher(0, inning - 1, top ? 0 : outs, home, inning);
}

int GStats_IsNotableAtBat() {
  const GameStats& g = G();
  if (IsZivAzuz()) return 0;
  const GameStatsTeam* batting = GStats_BattingBlock();
  if (!batting || GStats_SideOfBlock(batting) == 0) return 0;
  const GamePlayerLine* line = GStats_FindLineByPosition(1, FieldSlot_GetLineupPosition(SLOT_BATTER));
  const PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return 0;

  if (!Franchise_HasReachedDateMark()) {
    const i32 career = StatsDB_GetCareerField(r, CAREER_HOME_RUNS);
    if (career >= 300 && career % 100 == 0) return 1;
    if (PR_GetI16(r, PR_HOME_RUNS) == g.watchA[WATCH_HOME_RUNS].value) return 1;
    if (career == g.watchC[WATCH_HOME_RUNS].value) return 1;
  }
  const i32 visitors = GStats_GetTeamRuns(0), home = GStats_GetTeamRuns(1);
  const i32 homeRuns = line->b[GPL_HOME_RUNS];
  if (homeRuns == 2 && home + 1 >= visitors && visitors + 4 >= home) return 1;
  if (homeRuns >= 3) return 1;
  if (homeRuns == g.watchE[WATCH_GAME_HOME_RUNS].value) return 1;
  if (line->b[GPL_HALF_HOME_RUNS] == g.watchE[WATCH_HALF_HOME_RUNS].value) return 1;
  const i32 onBase = line->b[GPL_HITS] + line->b[GPL_HIT_BY_PITCH] + line->b[GPL_WALKS];
  if (g.inning >= 7 && line->b[GPL_RUNS] >= 2 && onBase >= 3 && home + 3 >= visitors) return 1;
  if (g.inning >= 8 && home >= visitors && visitors + g.runsOnPlay >= home) return 1;
  return 0;
}

int GStats_IsStarterDominating() {
  if (IsZivAzuz()) return 0;
  const GameStatsTeam* fielding = GStats_FieldingBlock();
  if (!fielding || GStats_SideOfBlock(fielding) == 0) return 0;
  const GamePlayerLine* p = GStats_FindLineByPosition(1, 1);
  if (!p || GStats_LineOffset(p) != fielding->starter || p->b[GPL_INNINGS] < 7) return 0;
  if (p->b[GPL_EARNED_RUNS] > 0 && p->b[GPL_WALKS_ALLOWED] + p->b[GPL_HITS_ALLOWED] >= 6 &&
      p->b[GPL_STRIKEOUTS_PITCHED] < 15)
    return 0;
  return GStats_GetTeamRuns(1) >= GStats_GetTeamRuns(0);
}

i32 GStats_GetGamePressure(i32 side) {
  const GameStats& g = G();
  const i32 other = side == 1 ? 0 : 1;
  i32 p = 0;
  if (g.inning >= std::max(g.scheduledInnings, 5) && (GStats_GetTeamHits(other) < 3 || GStats_GetTeamRuns(other) == 0))
    p = 1;
  const u8* pregame = Pregame_GetSettings();
  const i32 away = pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_AWAY_TEAM)) : -1;
  const i32 home = pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_HOME_TEAM)) : -1;
  if (pregame && Season_IsRivalPair(away, home)) p += 1;
  if (!Playoffs_IsActive()) return p;
  const u8* series = Playoffs_GetShownSeries();
  const i32 least = std::max(p, 1);
  if (!series) return least;

  // Wins of the two listed clubs over the games played (a series holds 7).
  const i32 played = Clamp(Word(series, SERIES_PLAYED_WORD), 0, SERIES_MAX_GAMES);
  i32 a = 0, b = 0;
  for (i32 game = 0; game < played; ++game) {
    const i32 first = Word(series, SERIES_FIRST_SCORES_WORD + static_cast<u32>(game));
    const i32 second = Word(series, SERIES_SECOND_SCORES_WORD + static_cast<u32>(game));
    a += first > second;
    b += second > first;
  }
  // This game counted as a win for the side's club: can it decide the
  // series?
  const u8* playoffs = Playoffs_GetRecord();
  const i32 row = Word(series, SERIES_FIRST_ROW_WORD);
  bool listedFirst = false;
  if (playoffs && row >= 0 && row < PLAYOFFS_SEEDS) {
    const u8* seed = playoffs + PLAYOFFS_SEEDS_AT + static_cast<u32>(row) * PLAYOFFS_SEED_SIZE;
    listedFirst = static_cast<i32>(ReadLE32(seed)) == (side == 1 ? home : away);
  }
  if (listedFirst)
    a += 1;
  else
    b += 1;
  const i32 needed = (Word(series, SERIES_LENGTH_WORD) + 1) / 2;
  const bool earlyRound = Word(series, SERIES_STAGE_WORD) >= 2;
  if (a < needed && b < needed) return earlyRound ? least : least + 1;
  return earlyRound ? 2 : 3;
}
