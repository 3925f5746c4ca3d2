// The calendar moved to a finished game's date, with what happens once a
// day (the trading-deadline notice, the injury countdown, the weekly and
// monthly awards), and each side's rest, fatigue and rotation after a game.
#include <cstdlib>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/season_games_roster.h"
#include "season/calendar.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

constexpr i32 kMonday = 1;

i32 I16(const PlayerRecord* p, u32 at) { return PR_GetI16(p, at); }

// A league's players that may win an award: on a major-league roster, with
// a club, pitchers or not.
bool IsCandidate(const PlayerRecord* p, bool pitchers) {
  return PR_IsPitcher(p) == pitchers && PR_GetI8(p, PR_MAJOR_ROSTER) > 0 && PR_GetI8(p, PR_TEAM) >= 0;
}

// One award for each league: the candidates' current scores (score field)
// against their scores at the last award (last field); the greatest rise
// wins, the first found on ties. Every candidate's last score becomes his
// current one.
void AwardByLeague(bool pitchers, u32 lastField, u32 scoreField, i32 nationalKind, i32 americanKind) {
  const u8* record = Season_GetRecord();
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0)) {
    PlayerRecord* p = StatsDB_SlotRecord(s);
    if (IsCandidate(p, pitchers))
      PR_SetI16(p, scoreField, pitchers ? Awards_PitcherScore(p) : Awards_HitterScore(p));
  }
  for (i32 league = 0; league < 2; ++league) {
    StatQuery query[] = {{QUERY_LEAGUE, league}, {QUERY_END, 0}};
    PlayerRecord* best = nullptr;
    i32 bestRise = -1000;
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
      PlayerRecord* p = StatsDB_SlotRecord(s);
      if (!IsCandidate(p, pitchers)) continue;
      const i32 rise = I16(p, scoreField) - I16(p, lastField);
      if (rise > bestRise) {
        bestRise = rise;
        best = p;
      }
      PR_SetI16(p, lastField, I16(p, scoreField));
    }
    if (best) Franchise_AddNewsEntry(league == 0 ? nationalKind : americanKind, record + SEASON_TODAY, best, 0);
  }
}

// Full energy for a day off, then the game's toll by plate appearances.
void TireHitter(PlayerRecord* p, i32 days, const GamePlayerLine* line) {
  if (days - (line ? 1 : 0) >= 1) StatsDB_RestoreFullEnergy(p);
  if (!line) return;
  i32 energy = PR_GetI8(p, PR_ENERGY);
  const i32 wear = PR_GetI8(p, PR_INJURY_PRONE_0) + 5;
  switch (line->b[GPL_PLATE_APPEARANCES]) {
    case 0: break;
    case 1: energy += 5; break;
    case 2: energy -= wear * 2 / 25; break;
    case 3: energy -= wear * 4 / 25; break;
    default: energy -= wear * 5 / 25; break;
  }
  PR_SetI8(p, PR_ENERGY, energy < 0 ? 0 : energy > 100 ? 100 : energy);
}

}  // namespace

i32 Awards_HitterScore(const PlayerRecord* p) {
  const i32 h = I16(p, PR_HITS), ab = I16(p, PR_AT_BATS);
  return 3 * I16(p, PR_HOME_RUNS) + h + I16(p, PR_DOUBLES) + 2 * PR_GetI8(p, PR_TRIPLES) +
         static_cast<i32>(2.5 * I16(p, PR_RBI)) + I16(p, PR_RUNS) + I16(p, PR_WALKS) + (h - ab) / 2;
}

i32 Awards_PitcherScore(const PlayerRecord* p) {
  return I16(p, PR_INNINGS) - I16(p, PR_EARNED_RUNS) + I16(p, PR_STRIKEOUTS_PITCHED) / 2 - I16(p, PR_WALKS_ALLOWED) / 2;
}

void Awards_PlayerOfTheWeek() { AwardByLeague(false, PR_WEEK_AWARD_LAST, PR_WEEK_AWARD_SCORE, 105, 106); }
void Awards_BatterOfTheMonth() { AwardByLeague(false, PR_MONTH_AWARD_LAST, PR_MONTH_AWARD_SCORE, 107, 108); }
void Awards_PitcherOfTheMonth() { AwardByLeague(true, PR_MONTH_AWARD_LAST, PR_MONTH_AWARD_SCORE, 109, 110); }

void Season_AdvanceDate(const u8* date) {
  u8* record = Season_GetRecord();
  if (!record || !date) return;
  u8* today = record + SEASON_TODAY;
  // Games of one calendar day leave the calendar alone. The month is
  // compared too: a game a month later on the same day of the month is
  // another day.
  if (date[DATE_DAY] == today[DATE_DAY] && date[DATE_MONTH] == today[DATE_MONTH]) return;
  const i32 elapsed = std::abs(Calendar_DayNumber(date) - Calendar_DayNumber(today));
  for (u32 k = 0; k < SEASON_DATE_SIZE; ++k) today[k] = date[k];
  if (Season_Settings(record)->tradeDeadline && today[DATE_MONTH] == CALENDAR_TRADE_DEADLINE[DATE_MONTH] &&
      today[DATE_DAY] == CALENDAR_TRADE_DEADLINE[DATE_DAY])
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Season_DeadlineDayCallback);
  for (i32 k = 0; k < elapsed; ++k) Injury_DailyTick();
  const u8* team0 = TeamDB_GetTeam(0);
  const i32 team0Games = team0 ? static_cast<i16>(ReadLE16(team0 + TR_GAMES)) : 0;
  const bool beforeLastDay = Calendar_DateKey(today) < Calendar_DateKey(record + SEASON_LAST_REGULAR_DAY);
  if (today[DATE_WEEKDAY] == kMonday && beforeLastDay && team0Games >= 6 && Season_GetGamesPerTeam() >= 80)
    Awards_PlayerOfTheWeek();
  if (today[DATE_DAY] == 1 && beforeLastDay && team0Games >= 10) {
    Awards_PitcherOfTheMonth();
    Awards_BatterOfTheMonth();
  }
}

i32 Season_TakeRestDays(const u8* date, u8* team) {
  u8* record = Season_GetRecord();
  if (!record || !team) return 1;
  u8* last = record + SEASON_LAST_GAME_DAY + 4 * static_cast<i8>(team[TR_INDEX]);
  const i32 day = Calendar_DayNumber(date);
  const i32 d = day - static_cast<i32>(ReadLE32(last));
  WriteLE32(last, static_cast<u32>(day));
  return d > 0 ? d : 1;
}

void Season_AfterGameSide(i32 side, const u8* date, int played) {
  u8* team = Lineup_GetTeamRecord(side);
  if (!team) return;
  const i32 days = Season_TakeRestDays(date, team);
  const i32 index = static_cast<i8>(team[TR_INDEX]);
  const bool fatigue = Season_IsHitterFatigueOn() != 0;
  // The team's active major leaguers in the league view's order; the team
  // byte is tested first, as this walk runs twice a game over the whole
  // league.
  const StatsView* league = StatsDB_GetLeagueView();
  for (const StatsSlot* s = league->first; s && s <= league->last; ++s) {
    PlayerRecord* p = StatsDB_GetSlotRecord(league, s);
    if (PR_GetI8(p, PR_TEAM) != index || PR_GetI8(p, PR_MAJOR_ROSTER) <= 0 || PR_GetI8(p, PR_DL_DAYS) != 0) continue;
    // The game's copies and box-score lines stay readable until the next
    // game clears them.
    const PlayerRecord* copy = StatsDB_FindGTDBCopy(p);
    const GamePlayerLine* line = copy ? GStats_FindPlayerLine(side, copy) : nullptr;
    if (PR_IsPitcher(p))
      StatsDB_RecoverEnergy(p, days, line ? static_cast<i16>(ReadLE16(line->b + GPL_PITCHES)) : 0);
    else if (fatigue)
      TireHitter(p, days, line);
  }
  i32 next = static_cast<i8>(team[TR_NEXT_ROTATION]) + 1;
  if (next > static_cast<i8>(team[TR_ROTATION_SIZE])) next = 1;
  team[TR_NEXT_ROTATION] = static_cast<u8>(next);
  Injury_AfterGameSide(side, team, date, played);
}
