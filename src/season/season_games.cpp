// The computer's games of the day and the game the user selected: one
// schedule entry played without the user, the next game of a date window,
// and the front end's set-up for a game the user plays himself.
#include <algorithm>
#include <cstring>

#include "base/rand.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "input/pad.h"
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/allstar.h"
#include "season/season_games.h"
#include "season/season_prompts.h"
#include "season/season_record.h"
#include "season/season_select.h"
#include "season/season_users.h"
#include "season/sim.h"

namespace {

// Takes a schedule entry either to a finished result or to the settings for a game at the
// controls. A computer game rebuilds the two teams' game copies, is simulated, has its box score
// finished and is then booked, in that order, since each step works on what the one before left.
// The All-Star game skips all that and gets drawn runs written straight into its entry. Both paths
// write teams and users into the one settings block of Pregame_GetSettings, so each has to
// overwrite what the other left there. An All-Star entry is known by its visitor code alone.
bool IsAllStarGame(const u8* entry) {
  return entry[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_NL || entry[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_AL;
}

void SetWord(u32 at, i32 value) { WriteLE32(Pregame_GetSettings() + at, static_cast<u32>(value)); }

// A team without a record counts as 0 games, which makes the coming game number 1 and its
// situation code 7.
i32 GamesPlayed(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  return t ? static_cast<i16>(ReadLE16(t + TR_GAMES)) : 0;
}

// The game-situation code of a game whose team with fewer games plays its
// n-th game of G; the first test that holds decides.
i32 SituationCode(i32 n, i32 g) {
  // With g = 162, h is 81: game 1 gives 7, 2 to 80 give 13, 81 gives 8, 82 gives 16, 83 to 156
  // give 14, 157 to 161 give 10 and 162 gives 9. The order matters in short seasons: with g = 10,
  // game 5 meets both n == h and n >= g - 5, and the earlier test gives 8.
  const i32 h = g / 2;
  if (n == 1) return 7;
  if (n == h) return 8;
  if (n == g) return 9;
  if (n >= g - 5) return 10;
  if (n < h) return 13;
  if (n == h + 1) return 16;
  if (n > h) return 14;
  return 0;
}

// SituationCode returns no 11, so this code marks the All-Star game alone.
constexpr i32 kAllStarSituation = 11;

// Every player of the league at full energy.
void RestEveryone() {
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0))
    PR_SetI8(StatsDB_SlotRecord(s), PR_ENERGY, 100);
}

}  // namespace

void DayLoop_PlayCpuGame(u8* entry) {
  u8* record = Season_GetRecord();
  if (!record || !entry) return;
  // Set before the two kinds of game part, so the record names this entry in both.
  WriteLE32(record + SEASON_SIMULATED_GAME, Season_ReferenceOfEntry(record, entry));
  const i32 visitors = entry[SCHEDULE_VISITOR_TEAM], home = entry[SCHEDULE_HOME_TEAM];
  if (IsAllStarGame(entry)) {
    // Each side draws 0 to 9 runs. A tie goes to the home side by one run, so 4 to 4 becomes 5 to
    // 4 and there is always a winner.
    i32 homeRuns = Rand_Int(&gRandSecond) % 10;
    const i32 visitorRuns = Rand_Int(&gRandSecond) % 10;
    if (homeRuns == visitorRuns) ++homeRuns;
    AllStar_ScoreAllPlayers();
    const bool homeWon = homeRuns > visitorRuns;
    // 1 when the National League side won, whether it was at home or visiting; the news entry and
    // the home-field setting both take this value.
    const i32 national = (home == ALLSTAR_TEAM_NL && homeWon) || (visitors == ALLSTAR_TEAM_NL && !homeWon) ? 1 : 0;
    Franchise_AddNewsEntry(104, record + SEASON_TODAY, nullptr, national);
    Season_SetHomeFieldLeague(record, national);
    // The result marks the entry played, so the day loop moves past it.
    entry[SCHEDULE_HOME_RUNS] = static_cast<u8>(homeRuns);
    entry[SCHEDULE_VISITOR_RUNS] = static_cast<u8>(visitorRuns);
    return;
  }
  // The previous game's copies stay readable up to here. They must go before the new pair is
  // built.
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(visitors, home);
  SetWord(PREGAME_OFFSET_AWAY_TEAM, visitors);
  SetWord(PREGAME_OFFSET_HOME_TEAM, home);
  // The block may still hold the profiles of a game set up for a user; -1 on both sides makes this
  // one a computer game.
  SetWord(PREGAME_OFFSET_AWAY_USER, -1);
  SetWord(PREGAME_OFFSET_HOME_USER, -1);
  Sim_PlayGame(visitors, home);
  Shell_FinishGameResults();
  // The entry is passed twice because it also serves as the date the calendar moves to. The
  // booking reads the box score, so it has to follow the simulation.
  Season_ProcessGameResult(entry, entry, 0);
}

void DayLoop_PlayNextInWindow(const u8* from, const u8* to, const u8* stop) {
  // One call plays at most one game. The booked result takes the entry out of the unplayed ones,
  // so the next call finds the following game.
  u8* entry = Schedule_FindGameInWindow(from, to, nullptr, 1, 1);
  if (!entry || entry == stop) return;
  if (gSeasonDay.stopAtUserGames) {
    const i32 side0 = gSeasonDay.sideTeam[0];
    for (const u32 at : {SCHEDULE_VISITOR_TEAM, SCHEDULE_HOME_TEAM}) {
      const i32 team = entry[at];
      // The side-0 team is passed over, but its opponent is still tested, so a game between two
      // user teams stops the loop. The entry stays unplayed.
      if (team != side0 && Season_GetUserSlotOfTeam(team) >= 0) {
        gSeasonDay.stopReason = 1;
        gSeasonDay.stopTeam = team;
        return;
      }
    }
  }
  DayLoop_PlayCpuGame(entry);
}

i32 Season_SetUpSelectedGame(u8* entry) {
  if (!entry) return 0;
  SetWord(PREGAME_OFFSET_AWAY_TEAM, entry[SCHEDULE_VISITOR_TEAM]);
  SetWord(PREGAME_OFFSET_HOME_TEAM, entry[SCHEDULE_HOME_TEAM]);
  // The local time decides: 1905 Eastern in a 'P' park is 1605 and gives 0, while in an Eastern
  // park it gives 1.
  SetWord(PREGAME_OFFSET_CONDITIONS, Schedule_GetLocalStartTime(entry) >= 1700 ? 1 : 0);
  // The team with fewer games sets the number: 80 and 82 played make this game 81, which is code 8
  // in a 162-game season.
  const i32 played = std::min(GamesPlayed(entry[SCHEDULE_VISITOR_TEAM]), GamesPlayed(entry[SCHEDULE_HOME_TEAM]));
  SetWord(PREGAME_OFFSET_GAME_SITUATION, SituationCode(played + 1, Season_GetGamesPerTeam()));
  if (IsAllStarGame(entry)) {
    DMV_ShowDialog(SYM_Franchise_Message_Dialog, SYM_dialog_vmu, Season_AllStarVoteProgress);
    const i32 year = Franchise_GetYear();
    // After the first year the host alternates by the distance from 2003: an odd one, as in 2004,
    // puts the National League at home, an even one, as in 2005, the American.
    const bool nationalHome = year == FRANCHISE_FIRST_YEAR || (year - 2003) % 2 != 0;
    // The entry itself is rewritten, so the team words stored above are out of date and are
    // written again.
    entry[SCHEDULE_HOME_TEAM] = nationalHome ? ALLSTAR_TEAM_NL : ALLSTAR_TEAM_AL;
    entry[SCHEDULE_VISITOR_TEAM] = nationalHome ? ALLSTAR_TEAM_AL : ALLSTAR_TEAM_NL;
    SetWord(PREGAME_OFFSET_AWAY_TEAM, entry[SCHEDULE_VISITOR_TEAM]);
    SetWord(PREGAME_OFFSET_HOME_TEAM, entry[SCHEDULE_HOME_TEAM]);
    SetWord(PREGAME_OFFSET_BALLPARK, Season_PickAllStarBallpark(nationalHome ? 1 : 0));
    SetWord(PREGAME_OFFSET_GAME_SITUATION, kAllStarSituation);
    RestEveryone();
  } else {
    SetWord(PREGAME_OFFSET_BALLPARK, Stadium_GetTeamStadiumIndex(entry[SCHEDULE_HOME_TEAM]));
  }
  const i32 visitors = entry[SCHEDULE_VISITOR_TEAM], home = entry[SCHEDULE_HOME_TEAM];
  const i32 users = (Season_GetUserSlotOfTeam(visitors) >= 0 ? 1 : 0) + (Season_GetUserSlotOfTeam(home) >= 0 ? 1 : 0);
  i32 awayPad = PREGAME_NO_AWAY_CONTROLLER, homePad = PREGAME_NO_HOME_CONTROLLER;
  // Pads are assigned here only when both sides have users. The home search starts one past the
  // away pad, so that the two do not get the same one.
  if (users == 2) {
    awayPad = Pad_FindConnected(0, PREGAME_NO_AWAY_CONTROLLER);
    homePad = Pad_FindConnected(awayPad + 1, PREGAME_NO_HOME_CONTROLLER);
  }
  SetWord(PREGAME_OFFSET_AWAY_CONTROLLER, awayPad);
  SetWord(PREGAME_OFFSET_HOME_CONTROLLER, homePad);
  SetWord(PREGAME_OFFSET_AWAY_USER, users ? Season_GetUserProfileOfTeam(visitors) : -1);
  SetWord(PREGAME_OFFSET_HOME_USER, users ? Season_GetUserProfileOfTeam(home) : -1);
  return users ? 1 : 0;
}

i32 Schedule_GetLocalStartTime(const u8* entry) {
  const i32 time = Calendar_TimeOf(entry);
  const u8* home = TeamDB_GetTeam(entry[SCHEDULE_HOME_TEAM]);
  if (!home) return time;
  // Times are hhmm numbers, so 100 is one hour: 1905 becomes 1605 for 'P'. Any other letter keeps
  // the Eastern time.
  switch (home[TR_TIME_ZONE]) {
    case 'P': return time - 300;
    case 'M': return time - 200;
    case 'C': return time - 100;
    default: return time;
  }
}

i32 Season_GetUserProfileOfTeam(i32 team) {
  const u8* record = Season_GetRecord();
  const i32 slot = Season_GetUserSlotOfTeam(team);
  if (!record || slot < 0) return -1;
  return static_cast<i32>(ReadLE32(record + SEASON_USER_SLOTS + slot * USER_SLOT_SIZE + USER_SLOT_PROFILE));
}

i32 Season_GetTeamUserProfile(i32 team) {
  // A season record takes precedence; the playoff seeds are asked only without one.
  if (Season_GetRecord()) return Season_GetUserProfileOfTeam(team);
  if (Playoffs_GetRecord()) return Playoffs_GetSeededUserProfile(team);
  return -1;
}

i32 Schedule_CountUnplayedInWindow(const u8* from, const u8* to, const u8* last) {
  u8* record = Season_GetRecord();
  if (!record) return 0;
  const u8* first = record + SEASON_SCHEDULE;
  i32 n = 0;
  for (const u8* e = Schedule_FindGameInWindow(from, to, nullptr, 1, 1); e;
       e = Schedule_FindGameInWindow(from, to, e, 1, 1)) {
    // Both pointers lie in the one schedule array, so their offsets compare as schedule positions.
    // The entry at last is itself counted.
    if (last && e - first > last - first) break;
    ++n;
  }
  return n;
}
