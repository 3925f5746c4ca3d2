// The season record's life cycle and the questions the game asks of it.
#include "season/season.h"

#include <cstring>

#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "screens/profile.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season_local.h"
#include "season/season_record.h"

namespace {

// The current season and playoff records (null: none) and the home-field
// league flag (1: the National League champion has home field in the final
// series). Cleared at start-up; none of them is saved (the flag is also kept
// in the record's home-field mark).
u8* sSeason = nullptr;
u8* sPlayoffs = nullptr;
i32 sNationalLeagueHomeField = 1;
// Plain words of the franchise menus; never saved.
i32 sMenuListWord = 0;
i32 sCareerCardFlag = 0;

constexpr u32 kSeasonRecordSize = 43884;
constexpr u32 kPlayoffsRecordSize = 12112;
// The sizes given out at start-up are written as literals and tied here to the layout constants,
// so a layout change that alters a record's size stops the build until both agree.
static_assert(kSeasonRecordSize == SEASON_RECORD_SIZE && kPlayoffsRecordSize == PLAYOFFS_RECORD_SIZE);
static_assert(NEWS_RING_SIZE == STICKYRAM_NEWS_SIZE);

// Null without a season, so callers test sSeason before they read through it.
const SeasonSettings* Settings() { return sSeason ? Season_Settings(sSeason) : nullptr; }

// Does not check k; the caller must keep it below USER_SLOT_COUNT.
u32 SlotTeam(const u8* record, i32 k) {
  return ReadLE32(record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_TEAM);
}

// The remainder of a negative number is negative in C++, hence the added 30: -1 gives -1, then 29,
// and stays 29; 30 gives 0.
i32 WrapTeam(i32 t) { return ((t % 30) + 30) % 30; }

}  // namespace

u32 Season_InitRecordSlot() {
  sSeason = nullptr;
  sNationalLeagueHomeField = 1;
  gSeasonDay.fictionalLeagueFlag = 0;
  // The news ring is the image's own block, taken by reference.
  gSeasonDay.newsRing = StickyRam_GetNewsBuffer();
  return kSeasonRecordSize;
}

u32 Playoffs_InitRecordSlot() {
  sPlayoffs = nullptr;
  return kPlayoffsRecordSize;
}

u8* Season_GetRecord() { return sSeason; }
u8* Playoffs_GetRecord() { return sPlayoffs; }
void Playoffs_SetCurrentRecord(u8* record) { sPlayoffs = record; }
void Season_SetCurrentRecord(u8* record) { sSeason = record; }
// Drops the reference only; the record's memory is neither freed nor changed.
void Playoffs_Detach() { sPlayoffs = nullptr; }
void Season_Detach() { sSeason = nullptr; }

void Season_AttachLoaded(u8* record) {
  // The check comes before any write to the season reference or the day state, so a refused record
  // leaves both as they were.
  if (const char* why = Season_CheckLoadedRecord(record)) {
    Sys_Warnf("season: the loaded season is refused: %s", why);
    Screen_GotoMenu(nullptr, SYM_MainSel_Menu);
    return;
  }
  // Must be set before Season_CycleUserTeam below, which finds user teams through sSeason and
  // would answer -1 without it.
  sSeason = record;
  std::memcpy(gSeasonDay.calendarDate, record + SEASON_TODAY, SEASON_DATE_SIZE);
  Calendar_SetTime(gSeasonDay.calendarDate, 0);
  gSeasonDay.newSeasonFlag = 0;
  gSeasonDay.seasonOverPending = 0;
  // Drops the bracket of whatever was loaded before; a record still in its regular season would
  // otherwise keep showing it, since the attach below runs only at the season's end.
  Playoffs_Detach();
  Season_CycleUserTeam(1);
  // Goes over the whole slot table, not just the number of players in the settings, so unused
  // slots hold a validated profile index too.
  for (i32 k = 0; k < USER_SLOT_COUNT; ++k) {
    u8* profile = record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_PROFILE;
    WriteLE32(profile, static_cast<u32>(Profile_ValidateIndex(static_cast<i32>(ReadLE32(profile)))));
  }
  // Reads the record's own date, which still has its time of day; only the copy in gSeasonDay was
  // set to time 0.
  if (Calendar_DateKey(record + SEASON_TODAY) >= Calendar_DateKey(record + SEASON_LAST_REGULAR_DAY)) {
    gSeasonDay.seasonOverPending = 1;
    Playoffs_Attach(record + SEASON_PLAYOFFS);
  }
  // The mark is 2 + the flag; 0 (not recorded) leaves the flag's first value.
  const u8 mark = record[SEASON_HOME_FIELD_MARK];
  // Mark 2 gives flag 0 and mark 3 gives flag 1; a mark of 0 or 1 falls back to 1.
  sNationalLeagueHomeField = mark >= 2 ? mark - 2 : 1;
  Screen_GotoMenu(nullptr, ReadLE16(record + SEASON_MENU_TO_RESUME));
}

int Season_HasTeamNotPlayed(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  // A team without a record counts as not having played.
  if (!t) return 1;
  return static_cast<i16>(ReadLE16(t + TR_WINS)) + static_cast<i16>(ReadLE16(t + TR_LOSSES)) == 0 ? 1 : 0;
}

i32 Season_GetUserSlotOfTeam(i32 team) {
  if (!sSeason) return -1;
  const i32 n = Settings()->numberOfPlayers;
  // Bounded by the table as well as by the settings, so a larger player count cannot read past the
  // slots. If two slots name the same team, the lower one is answered.
  for (i32 k = 0; k < n && k < USER_SLOT_COUNT; ++k)
    if (SlotTeam(sSeason, k) == static_cast<u32>(team)) return k;
  return -1;
}

// The mask keeps the index at 0 or 1 whatever side is passed.
i32 Season_GetSideTeam(i32 side) { return gSeasonDay.sideTeam[side & 1]; }
void Season_SetSideTeam(i32 side, i32 team) { gSeasonDay.sideTeam[side & 1] = team; }

i32 Season_CycleUserTeam(i32 step) {
  if (!sSeason) return -1;
  i32 team = gSeasonDay.sideTeam[0];
  if (step == 0) {
    if (team >= 0) return team;
    // With no team set (-1), a step of 1 makes team 0 the first one tried.
    step = 1;
  }
  // Every checked season has a user team; 30 steps visit every club.
  for (i32 n = 0; n < 30; ++n) {
    team = WrapTeam(team + step);
    if (Season_GetUserSlotOfTeam(team) >= 0) {
      // Stored only on a match, so a search that finds nothing leaves the side-0 team as it was.
      gSeasonDay.sideTeam[0] = team;
      return team;
    }
  }
  return -1;
}

i32 Season_GetGamesPerTeam() { return sSeason ? static_cast<i32>(ReadLE32(sSeason + SEASON_GAMES_PER_TEAM)) : 0; }

f32 Season_GetTeamSeasonFraction(i32 team) {
  const i32 perTeam = Season_GetGamesPerTeam();
  const u8* t = TeamDB_GetTeam(team);
  // Games per team is 0 without a season, so this test also prevents a division by zero. With 162
  // games per team, 81 played gives 0.5.
  if (team < 0 || team > 29 || !t || perTeam <= 0) return 0.0f;
  return static_cast<f32>(static_cast<i16>(ReadLE16(t + TR_GAMES))) / static_cast<f32>(perTeam);
}

int Season_IsPastTradeDeadline() {
  if (!sSeason || !Settings()->tradeDeadline) return 0;
  // The comparison is strict: a date key equal to the deadline's is not yet past it.
  return Calendar_DateKey(sSeason + SEASON_TODAY) > Calendar_DateKey(CALENDAR_TRADE_DEADLINE) ? 1 : 0;
}

int Season_IsHitterFatigueOn() { return sSeason ? Settings()->hitterFatigue : 0; }
int Season_IsDepthChartSubsOn() { return sSeason ? Settings()->depthChartSubs : 0; }
int Season_IsLineupManagementOn() { return sSeason ? Settings()->lineupManagement : 0; }
i32 Season_GetSettingsByte13() { return sSeason ? Settings()->allFictional : 0; }
i32 Season_GetFantasyDraftMode() { return static_cast<i32>(gSeasonDay.fantasyDraftChoice); }
i32 Season_GetNewSeasonFlag() { return static_cast<i32>(gSeasonDay.newSeasonFlag); }
void Season_SetNewSeasonFlag(i32 value) { gSeasonDay.newSeasonFlag = static_cast<u32>(value); }
void Season_SetFictionalLeagueFlag(i32 value) { gSeasonDay.fictionalLeagueFlag = static_cast<u32>(value); }
// The flag starts at 1 even with nothing loaded, so the season has to be tested as well.
int Season_NLHasHomeField() { return sSeason && sNationalLeagueHomeField == 1 ? 1 : 0; }

void Season_SetHomeFieldLeague(u8* record, i32 nationalLeague) {
  sNationalLeagueHomeField = nationalLeague ? 1 : 0;
  // Stores 2 or 3, never 0, so that a recorded flag of 0 can be told from a mark that was never
  // written. Season_AttachLoaded takes the 2 off again.
  if (record) record[SEASON_HOME_FIELD_MARK] = static_cast<u8>(2 + sNationalLeagueHomeField);
}

void Season_RequestInjuryStop(i32 team) {
  gSeasonDay.stopReason = 2;
  gSeasonDay.stopTeam = team;
}

i32 Player_GetEffectiveAttitude(const PlayerRecord* player) {
  if (!player) return 0;
  const i32 team = PR_GetI8(player, PR_TEAM);
  // Leaving here for a negative team also keeps the coach lookup below to a real team number.
  if (PR_GetI8(player, PR_MAJOR_ROSTER) < 1 || team < 0) return 0;
  // Byte 264: the player's attitude value.
  i32 attitude = PR_GetI8(player, PR_TEAM_MOOD_B);
  if (sSeason && Franchise_IsActive() && Staff_IsCoachingEnabled() &&
      Calendar_DateKey(sSeason + SEASON_TODAY) < Calendar_DateKey(sSeason + SEASON_LAST_REGULAR_DAY))
    attitude += Staff_GetManagerBonusC(Staff_GetTeamCoach(team, STAFF_MANAGER));
  return attitude;
}

i32 Season_AverageActivePlayersPerTeam() {
  static const StatQuery kActive[] = {{199, 0}, {QUERY_END, 0}};
  i32 n = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kActive, 0); s; s = StatsDB_NextMatch(s, kActive, 0)) {
    const i32 team = PR_GetI8(StatsDB_SlotRecord(s), PR_TEAM);
    // Matches whose team is outside 0-29 are left out, as the divisor counts just the 30 clubs.
    if (team >= 0 && team < 30) ++n;
  }
  // Integer division drops the remainder: 749 players give 24.
  return n / 30;
}

void Season_RefreshTeamHitPitchRatings() {
  constexpr i32 kHitting = 20, kPitching = 21;
  for (i32 t = 0; t < 30; ++t) {
    u8* team = TeamDB_GetTeam(t);
    if (!team) continue;
    // The cast keeps the low 8 bits, so a rating has to lie in 0-255 to be stored unchanged.
    team[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(kHitting, t, 0));
    team[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(kPitching, t, 0));
  }
}

i32 Season_GetMenuListWord() { return sMenuListWord; }
void Season_SetMenuListWord(i32 value) { sMenuListWord = value; }
void Season_SetCareerCardFlag(i32 value) { sCareerCardFlag = value; }
i32 Season_GetCareerCardFlag() { return sCareerCardFlag; }
