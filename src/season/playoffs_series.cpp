// Playoff series play: home field of each game, the set-up of the next
// game, recording a played or simulated game with its pitchers of record
// and statistics, the teams' rest between games and the screen after it.
#include <cstdio>

#include "franchise/career.h"
#include "franchise/season_books.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_neighbours.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "roster/roster_moves.h"
#include "season/season.h"
#include "season/sim.h"

namespace {

// Home-field patterns by series length: entry g is 1 when the better side
// is at home in game g + 1.
constexpr u8 kBestOf7[] = {1, 1, 0, 0, 0, 1, 1};  // best of 7
constexpr u8 kBestOf5[] = {1, 1, 0, 0, 1};        // best of 5
constexpr u8 kBestOf3[] = {1, 0, 1};              // best of 3
constexpr u8 kBestOf1[] = {1};                    // best of 1
static_assert(sizeof kBestOf7 == 7 && sizeof kBestOf5 == 5 && sizeof kBestOf3 == 3 && sizeof kBestOf1 == 1);

// Game situation codes by round depth: {another game may follow, the last
// possible game}.
constexpr i32 kSituation[3][2] = {
    {5, 6},  // depth 0 World Series
    {3, 4},  // depth 1 league championship series
    {1, 2},  // depth 2 division series
};

constexpr i32 kOwnerEventPlayoffWin = 27;
constexpr i32 kOwnerEventPlayoffLoss = 28;
constexpr i32 kLeagueTeams = 30;

i32 HomePattern(i32 length, i32 game) {
  if (game < 0 || game >= length) return 1;
  switch (length) {
    case 7: return kBestOf7[game];
    case 5: return kBestOf5[game];
    case 3: return kBestOf3[game];
    default: return kBestOf1[0];
  }
}

u8* Pregame() { return Pregame_GetSettings(); }
void SetWord(u32 at, i32 v) { WriteLE32(Pregame() + at, static_cast<u32>(v)); }

i32 BlockTeam(const GameStatsTeam* block) { return static_cast<i32>(block->team) - 1; }

// The series side (0/1) whose seed's team played on box-score side 0 (the
// box score's first side): side 0 when its team is that side's team.
i32 SeriesSideOfFirst(const PlayoffSeries* s) {
  return Playoffs_GetSeriesTeam(s, 0) == BlockTeam(GStats_GetTeamBlock(0)) ? 0 : 1;
}

// A series that can take another game: open and not full.
bool CanRecord(const PlayoffSeries* s) {
  const i32 played = s->word[PLAYOFF_SERIES_WORD_PLAYED];
  return s->word[PLAYOFF_SERIES_WORD_WINNER] == -1 && played >= 0 && played < s->word[PLAYOFF_SERIES_WORD_LENGTH] &&
         played < PLAYOFF_SERIES_GAMES;
}

// The league record of a line's player (the game copy's origin), null for
// none.
PlayerRecord* LeaguePlayerOf(const GamePlayerLine* line) {
  PlayerRecord* p = line ? GStats_GetLinePlayer(line) : nullptr;
  if (!p) return nullptr;
  PlayerRecord* origin = StatsDB_GetGTDBOrigin(p);
  return origin ? origin : p;
}

i32 PlayerIdOf(const GamePlayerLine* line) {
  const PlayerRecord* p = LeaguePlayerOf(line);
  return p ? PR_GetI16(p, PR_PLAYER_ID) : 0;
}

// The pitch count of a league player's line in the last game on a side.
i32 PitchCountOf(i32 side, PlayerRecord* player) {
  const PlayerRecord* copy = StatsDB_FindGTDBCopy(player);
  const GamePlayerLine* line = GStats_FindPlayerLine(side, copy ? copy : player);
  if (!line && copy) line = GStats_FindPlayerLine(side, player);
  return line ? GStats_GetLineI16(line, GPL_PITCHES) : 0;
}

// Every league player of the team, in table order.
template <typename Fn>
void ForEachTeamPlayer(i32 team, Fn fn) {
  StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->first) return;
  for (StatsSlot* slot = view->first; slot <= view->last; ++slot) {
    PlayerRecord* p = StatsDB_GetSlotRecord(view, slot);
    if (p && PR_GetI8(p, PR_TEAM) == team) fn(p);
  }
}

// The user-team test of the rest: the season's user slots, or in the
// stand-alone playoffs a seed with a user.
bool IsUserTeam(i32 team) {
  if (Season_GetRecord()) return Season_GetUserSlotOfTeam(team) >= 0;
  return Playoffs_IsUserSeedTeam(team) != 0;
}

// The test log's lines of a recorded game: the game (series, game
// number, side 0's and side 1's runs), the series' end (the winner's team,
// its wins and the loser's) and the champion's team.
void LogRecordedGame(const PlayoffSeries* s, i32 index, i32 g) {
  char line[96];
  std::snprintf(line, sizeof line, "playoffs recorded series=%d game=%d runs=%d-%d", index, g + 1,
                PlayoffsSeries_Runs(s, 0, g), PlayoffsSeries_Runs(s, 1, g));
  Host_TestGameLogLine(line);
  const i32 w = s->word[PLAYOFF_SERIES_WORD_WINNER];
  if (w != 0 && w != 1) return;
  std::snprintf(line, sizeof line, "playoffs series=%d winner=%d wins=%d-%d", index, Playoffs_GetSeriesTeam(s, w),
                Playoffs_CountSeriesWins(s, w), Playoffs_CountSeriesWins(s, 1 - w));
  Host_TestGameLogLine(line);
  if (index == 0) {
    std::snprintf(line, sizeof line, "playoffs champion=%d", Playoffs_GetSeriesTeam(s, w));
    Host_TestGameLogLine(line);
  }
}

}  // namespace

i32 Playoffs_GetBetterSide(const PlayoffSeries* series) {
  if (series->word[PLAYOFF_SERIES_WORD_DEPTH] != 0)
    return Playoffs_SeedPlace(PlayoffsSeries_Seed(series, 1)) < Playoffs_SeedPlace(PlayoffsSeries_Seed(series, 0)) ? 1
                                                                                                                    : 0;
  const bool sideZeroNational = Playoffs_TeamLeague(Playoffs_GetSeriesTeam(series, 0)) == 'N';
  if (Season_NLHasHomeField()) return sideZeroNational ? 0 : 1;
  return sideZeroNational ? 1 : 0;
}

i32 Playoffs_GetGameSide(const PlayoffSeries* series, i32 game, i32 home) {
  if (!series) return -1;
  const i32 better = Playoffs_GetBetterSide(series);
  const i32 homeSide = HomePattern(series->word[PLAYOFF_SERIES_WORD_LENGTH], game) ? better : 1 - better;
  return PlayoffsSeries_Seed(series, home ? homeSide : 1 - homeSide);
}

i32 Playoffs_SetUpSeriesGame(const PlayoffSeries* series) {
  if (!series) return 0;
  const i32 played = series->word[PLAYOFF_SERIES_WORD_PLAYED];
  const i32 awaySeed = Playoffs_GetGameSide(series, played, 0);
  const i32 homeSeed = Playoffs_GetGameSide(series, played, 1);
  const i32 away = Playoffs_SeedTeam(awaySeed), home = Playoffs_SeedTeam(homeSeed);
  SetWord(PREGAME_OFFSET_AWAY_TEAM, away);
  SetWord(PREGAME_OFFSET_HOME_TEAM, home);
  i32 depth = series->word[PLAYOFF_SERIES_WORD_DEPTH];
  depth = depth < 0 ? 0 : depth > 2 ? 2 : depth;
  const bool last = series->word[PLAYOFF_SERIES_WORD_LENGTH] - played == 1;
  SetWord(PREGAME_OFFSET_MENU_WORD, kSituation[depth][last ? 1 : 0]);
  SetWord(PREGAME_OFFSET_CONDITIONS, 1);
  SetWord(PREGAME_OFFSET_BALLPARK, Stadium_GetTeamStadiumIndex(home));
  const i32 awayUser = Playoffs_SeedUser(awaySeed), homeUser = Playoffs_SeedUser(homeSeed);
  SetWord(PREGAME_OFFSET_AWAY_USER, awayUser);
  SetWord(PREGAME_OFFSET_HOME_USER, homeUser);
  if (awayUser != -1 && homeUser != -1) {
    SetWord(PREGAME_OFFSET_AWAY_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
    SetWord(PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_NO_AWAY_CONTROLLER);
    return 1;
  }
  SetWord(PREGAME_OFFSET_AWAY_CONTROLLER, PREGAME_NO_AWAY_CONTROLLER);
  SetWord(PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
  if (awayUser == -1 && homeUser == -1) {
    SetWord(PREGAME_OFFSET_AWAY_USER, -1);
    SetWord(PREGAME_OFFSET_HOME_USER, -1);
    return 0;
  }
  return 1;
}

void Playoffs_RecordGameStats() {
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!s) return;
  if (!CanRecord(s)) {
    Sys_Warnf("playoffs: no game statistics recorded: the current series is decided or full");
    return;
  }
  const i32 g = s->word[PLAYOFF_SERIES_WORD_PLAYED];
  const GameStatsTeam* first = GStats_GetTeamBlock(0);
  const GameStatsTeam* second = GStats_GetTeamBlock(1);
  const GamePlayerLine* firstPitcher = GStats_ResolveLine(first->currentPitcher);
  const GamePlayerLine* secondPitcher = GStats_ResolveLine(second->currentPitcher);
  const bool firstWon = firstPitcher && static_cast<i8>(firstPitcher->b[GPL_WIN]) > 0;
  s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER + g] = PlayerIdOf(firstWon ? firstPitcher : secondPitcher);
  s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER + g] = PlayerIdOf(firstWon ? secondPitcher : firstPitcher);
  if (g == 0) {
    Playoffs_ClearSeriesStats(PlayoffsSeries_Seed(s, 0));
    Playoffs_ClearSeriesStats(PlayoffsSeries_Seed(s, 1));
  }
  const i32 firstSide = SeriesSideOfFirst(s);
  Playoffs_AddGameLines(PlayoffsSeries_Seed(s, firstSide), first);
  Playoffs_AddGameLines(PlayoffsSeries_Seed(s, 1 - firstSide), second);
}

i32 Playoffs_RecordGame(int played) {
  if (!played) return SYM_Trny_SeriesSchedule_Menu;
  u8* record = Playoffs_GetRecord();
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!record || !s) return SYM_Trny_SeriesSchedule_Menu;
  if (!CanRecord(s)) {
    Sys_Warnf("playoffs: the game is not recorded: the current series is decided or full");
    return SYM_Trny_SeriesSchedule_Menu;
  }
  const i32 g = s->word[PLAYOFF_SERIES_WORD_PLAYED];
  const i32 firstSide = SeriesSideOfFirst(s);
  s->word[PLAYOFF_SERIES_WORD_RUNS + firstSide * PLAYOFF_SERIES_GAMES + g] = GStats_GetTeamRuns(0);
  s->word[PLAYOFF_SERIES_WORD_RUNS + (1 - firstSide) * PLAYOFF_SERIES_GAMES + g] = GStats_GetTeamRuns(1);
  s->word[PLAYOFF_SERIES_WORD_PLAYED] = g + 1;
  Playoffs_ResolveSeries(record, 0);
  Playoffs_TickTeamBetweenGames(0);
  Playoffs_TickTeamBetweenGames(1);
  if (GMCareer_IsActive()) {
    const i32 user = Franchise_GetUserTeam();
    for (i32 side = 0; side < 2; ++side) {
      if (Playoffs_GetSeriesTeam(s, side) != user) continue;
      if (PlayoffsSeries_Runs(s, side, g) > PlayoffsSeries_Runs(s, 1 - side, g))
        GMCareer_OnOwnerEvent(kOwnerEventPlayoffWin, 0);
      else if (s->word[PLAYOFF_SERIES_WORD_WINNER] == -1)
        GMCareer_OnOwnerEvent(kOwnerEventPlayoffLoss, 0);
      break;
    }
  }
  LogRecordedGame(s, Playoffs_GetCurrentSeriesIndex(), g);
  const i32 trophy = Playoffs_GetTrophyMenu(SYM_Trny_SeriesSchedule_Menu);
  return trophy ? trophy : SYM_Trny_SeriesSchedule_Menu;
}

void Playoffs_TickTeamBetweenGames(i32 side) {
  const i32 team = BlockTeam(GStats_GetTeamBlock(side));
  u8* t = team >= 0 && team < kLeagueTeams ? TeamDB_GetTeam(team) : nullptr;
  if (!t) return;
  // 1. Every active pitcher regains a day of energy; 2. the ace starts
  // again as soon as he is rested, from the third slot on (his energy read
  // after his own day of rest). One walk over the league does both.
  const i32 next = static_cast<i8>(t[TR_NEXT_ROTATION]);
  bool aceRested = false;
  ForEachTeamPlayer(team, [&](PlayerRecord* p) {
    if (PR_GetI8(p, PR_POSITION) == 1 && PR_GetI8(p, PR_MAJOR_ROSTER) >= 1 && PR_GetI8(p, PR_DL_DAYS) <= 0)
      StatsDB_RecoverEnergy(p, 1, PitchCountOf(side, p));
    if (PR_GetI8(p, PR_ROTATION_SLOT) == 1 && PR_GetI8(p, PR_ENERGY) == 100 && next >= 3) aceRested = true;
  });
  // 3. The next rotation slot.
  i32 slot = next + 1;
  if (slot > static_cast<i8>(t[TR_ROTATION_SIZE]) || aceRested) slot = 1;
  t[TR_NEXT_ROTATION] = static_cast<u8>(slot);
  // 4. The game's injury substitutions: the pair exchange places, then the
  // player taken out goes down for the best healthy minor-leaguer.
  const u32 pairs = Lineup_GetSubstitutionCount(side);
  for (u32 k = 0; k < pairs && k < LINEUP_SUB_PAIRS; ++k) {
    PlayerRecord* out = Lineup_GetSubstitutionPair(side, k, 0);
    PlayerRecord* in = Lineup_GetSubstitutionPair(side, k, 1);
    if (!out || !in) continue;
    Roster_SwapPlaces(out, in, 0);
    if (PlayerRecord* best = Roster_FindBestForPosition(team, PR_GetI8(out, PR_POSITION), 0))
      Roster_SwapPlaces(out, best, 0);
  }
  // 5. The disabled list counts down; a player whose injury is over comes
  // back for the player the roster names.
  const bool user = IsUserTeam(team);
  ForEachTeamPlayer(team, [&](PlayerRecord* p) {
    if (PR_GetI8(p, PR_DL_DAYS) <= 0 || PR_GetI8(p, PR_INJURY_DAYS) <= 0) return;
    const i32 days = PR_GetI8(p, PR_INJURY_DAYS) - 1;
    PR_SetI8(p, PR_INJURY_DAYS, days);
    if (days > 0) return;
    if (PlayerRecord* down = Roster_FindDemotionCandidate(team, PR_GetI8(p, PR_POSITION))) Roster_SwapPlaces(p, down, 0);
    if (!user) RosterAI_BuildLineupsForTeams(0, team, team, 0);
  });
}

void Playoffs_SimulateSeriesGame() {
  PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!s) return;
  StatsDB_ClearGTDB();
  const i32 away = static_cast<i32>(ReadLE32(Pregame() + PREGAME_OFFSET_AWAY_TEAM));
  const i32 home = static_cast<i32>(ReadLE32(Pregame() + PREGAME_OFFSET_HOME_TEAM));
  StatsDB_BuildGTDB(away, home);
  SetWord(PREGAME_OFFSET_AWAY_USER, -1);
  SetWord(PREGAME_OFFSET_HOME_USER, -1);
  Sim_PlayGame(away, home);
  Shell_FinishGameResults();
  Playoffs_RecordGame(1);
}

i32 Playoffs_GetTrophyMenu(i32 menu) {
  u8* record = Playoffs_GetRecord();
  if (!record) return 0;
  WriteLE16(record + PLAYOFFS_AFTER_TROPHY, static_cast<u16>(menu));
  const PlayoffSeries* s = Playoffs_GetCurrentSeries();
  if (!s) return 0;
  const i32 winner = s->word[PLAYOFF_SERIES_WORD_WINNER];
  if (winner != 0 && winner != 1) return 0;
  if (Playoffs_SeedUser(PlayoffsSeries_Seed(s, winner)) == -1) return 0;
  switch (s->word[PLAYOFF_SERIES_WORD_DEPTH]) {
    case 2: return SYM_Trophy_ScreenDivision_Menu;
    case 1:
      return Playoffs_TeamLeague(Playoffs_GetSeriesTeam(s, winner)) == 'N' ? SYM_Trophy_ScreenNLCS_Menu
                                                                           : SYM_Trophy_ScreenALCS_Menu;
    default: return SYM_Trophy_ScreenWS_Menu;
  }
}
