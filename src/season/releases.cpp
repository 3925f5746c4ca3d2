// Releases, their cost and the demotion rules: a club that lets a player
// under contract go pays what is left of this season's salary and half of
// every later year, and a veteran who would cost a budget point or more
// must be released rather than sent down.
#include <cstring>

#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "frontend/dialog.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/roster_edit.h"
#include "screens/listview.h"
#include "season/calendar.h"
#include "season/contract.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 NEWS_RELEASED = 6;
constexpr i32 VETERAN_AGE = 30;
constexpr size_t PLAYER_NAME_BYTES = 24;  // the record's name field
constexpr i32 MARKED_LISTS = 2;  // list slot 0 and 1 of the promotion screen

// Longest name list the message takes; the box's text is cut at its size.
constexpr u32 NAME_LIST_SIZE = DIALOG_CUSTOM_TEXT;

// The number is filled before the names, so a list too long for the box loses its end but never
// the cost.
const char kReleaseText[] =
    "To proceed, you must release the following players who are not eligible for demotion at a cost of %d BP's: "
    "%s.  Proceed?";

// strncpy writes no terminator when the message fills the space, hence the last byte set by hand.
void WriteText(char* text, const char* message) {
  std::strncpy(text, message, DIALOG_CUSTOM_TEXT - 1);
  text[DIALOG_CUSTOM_TEXT - 1] = 0;
}

// Event 4 is the dialog asking for its text. Every other event is ignored, so these boxes have no
// effect besides their message.
int TextOnly(int event, char* text, const char* message) {
  if (event == 4 && text) WriteText(text, message);
  return 0;
}

void AddToWord(u8* record, u32 at) { WriteLE32(record + at, ReadLE32(record + at) + 1u); }

// The user's franchise club counts its releases: this season's history
// line, and with the career on the career's total.
void CountUserRelease(i32 oldTeam) {
  u8* career = Franchise_GetCareerRecord();
  // The old club is passed in because by now the player has already been moved to team -1.
  if (!career || !Franchise_IsActive() || oldTeam != Franchise_GetUserTeam()) return;
  const u32 line = ReadLE32(career + GMC_HISTORY_INDEX);
  // A history index past the last entry skips this count only; the career total below is still
  // raised.
  if (line < GMCAREER_HISTORY_CAPACITY) AddToWord(career, GMC_HISTORY + HISTORY_ENTRY_SIZE * line + HIST_RELEASED);
  if (GMCareer_IsActive()) AddToWord(career, GMC_RELEASED);
}

// The marked players of both lists (marks naming no row are skipped).
i32 MarkedPlayers(PlayerRecord** out) {
  i32 n = 0;
  for (i32 slot = 0; slot < MARKED_LISTS; ++slot) {
    const i16* marks = nullptr;
    const i32 count = ListView_GetMarks(slot, &marks);
    const ListSlot* s = ListView_GetSlot(slot);
    // Marks are row numbers as the list shows them, counted from firstRow: with firstRow 3, mark 5
    // is item 2. The caller's array must have room for the marks of both lists.
    for (i32 k = 0; k < count && s; ++k)
      if (const u8* item = ListView_GetItem(slot, marks[k] - s->firstRow))
        out[n++] = reinterpret_cast<PlayerRecord*>(const_cast<u8*>(item));
  }
  return n;
}

}  // namespace

// Three quarters of the salary for the part of the season still to play, plus half of it for each
// later contract year. At mid-season, with salary 8 and 3 years, that is 0.75 * 8 * 0.5 + 0.5 * 8
// * 2 = 3 + 8 = 11.
f32 Contract_ReleaseCost(const PlayerRecord* player) {
  const u8* record = Season_GetRecord();
  if (!record || !player) return 0.0f;
  const i32 opening = Calendar_DayNumber(record + SEASON_OPENING_DAY);
  const i32 span = Calendar_DayNumber(record + SEASON_LAST_REGULAR_DAY) - opening;
  // A season whose last day is its opening day has nothing of this
  // season's salary left to pay.
  const f32 f = span == 0 ? 1.0f
                          : static_cast<f32>(Calendar_DayNumber(record + SEASON_TODAY) - opening) / static_cast<f32>(span);
  const f32 salary = static_cast<f32>(PR_GetI16(player, PR_SALARY));
  const f32 left = 1.0f - f;
  // Past the last regular day the remaining share turns negative; holding it at 0 keeps it from
  // lowering the cost of the later years.
  f32 cost = 0.75f * salary * (left > 0.0f ? left : 0.0f);
  const i32 years = PR_GetI8(player, PR_CONTRACT_YEARS);
  if (years >= 2) cost += 0.5f * salary * static_cast<f32>(years - 1);
  return cost;
}

i32 Contract_IsCostlyRelease(const PlayerRecord* player) {
  if (!Season_GetRecord() || !player) return 0;
  // Only players on the major roster aged 30 or more can be costly; anyone else may be sent down
  // whatever his contract.
  if (PR_GetI8(player, PR_MAJOR_ROSTER) != 1 || PR_GetI8(player, PR_AGE) < VETERAN_AGE) return 0;
  // With salary 4, one contract year and a quarter of the season left, the cost is 0.75, below one
  // point, so he may still be demoted.
  return Contract_ReleaseCost(player) >= 1.0f ? 1 : 0;
}

void Roster_ReleasePlayer(PlayerRecord* player, f32 cost) {
  if (!player) return;
  // Read first, because the cash, the news entry and the release count all need the old club and
  // the player's team is changed before the last of them.
  const i32 team = PR_GetI8(player, PR_TEAM);
  if (Payroll_IsActive()) Payroll_AddTeamCash(team, -cost);
  Franchise_AddNewsEntry(NEWS_RELEASED, Franchise_GetCurrentDate(), player, team);
  StatsDB_SetPlayerTeam(player, -1, 1);
  CountUserRelease(team);
}

void Contract_ReleaseAndClearLineupMarks(PlayerRecord* player) {
  if (!player) return;
  const i32 team = PR_GetI8(player, PR_TEAM);
  // Works out the cost itself where Roster_ReleasePlayer is given one. This path charges whenever
  // a franchise is active and does not raise the user's release counts.
  const f32 cost = Contract_ReleaseCost(player);
  if (Franchise_IsActive()) Payroll_AddTeamCash(team, -cost);
  Franchise_AddNewsEntry(NEWS_RELEASED, Franchise_GetCurrentDate(), player, team);
  StatsDB_SetPlayerTeam(player, -1, 1);
  // Unhooks the player from all four partner entries: -1 for the partner and a share of 0.
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(player, PR_PARTNER + 2 * v, -1);
    PR_SetI8(player, PR_PARTNER_SHARE + v, 0);
  }
}

// Nothing is kept between events: the marks, the costs and the name list are worked out again on
// each call. Event 4 writes the question; event 3 with value 1 carries it out.
int Roster_DemotionReleaseCallback(int event, int value, char* text) {
  PlayerRecord* marked[MARKED_LISTS * LIST_MARKS] = {};
  const i32 n = MarkedPlayers(marked);
  bool flagged[MARKED_LISTS * LIST_MARKS] = {};
  char names[NAME_LIST_SIZE] = {};
  u32 used = 0;
  f32 total = 0.0f;
  for (i32 k = 0; k < n; ++k) {
    if (!Contract_IsCostlyRelease(marked[k])) continue;
    // Remembered here so that the second loop acts on the state before any move, not on players
    // already changed by it.
    flagged[k] = true;
    total += Contract_ReleaseCost(marked[k]);
    const int wrote = Str_Format(names + used, sizeof names - used, used ? ", %s" : "%s",
                                 FormatText{PR_GetText(marked[k], PR_NAME), PLAYER_NAME_BYTES});
    if (wrote > 0) used += static_cast<u32>(wrote);
    // Keeps the next write inside the array with room for at least the terminator, even if the
    // reported length exceeds what fitted.
    if (used >= sizeof names - 1) used = sizeof names - 1;
  }
  if (event == 4 && text) {
    // The cast drops the fraction: costs of 1.6 and 2.3 show as 3, while the club is charged the
    // exact amounts.
    Str_Format(text, DIALOG_CUSTOM_TEXT, kReleaseText, static_cast<i32>(total), names);
    return 0;
  }
  if (event != 3 || value != 1) return 0;
  i32 team = -1;
  // Takes the club before the moves, since a released player no longer has one. The first marked
  // player with a team decides for all.
  for (i32 k = 0; k < n; ++k)
    if (team < 0) team = PR_GetI8(marked[k], PR_TEAM);
  for (i32 k = 0; k < n; ++k) {
    if (flagged[k])
      Roster_ReleasePlayer(marked[k], Contract_ReleaseCost(marked[k]));
    else
      Roster_TogglePromotion(marked[k]);
  }
  // Lineups and rotation are rebuilt once, after all the moves, and each only if its setting is on
  // and the club still has the minimum of players.
  if (team >= 0) {
    const u8* record = Season_GetRecord();
    const SeasonSettings* options = record ? Season_Settings(record) : nullptr;
    if (options && options->lineupManagement && Roster_HasMinimumPlayers(team)) RosterAI_AutoLineups(team, 1);
    if (options && options->rotationManagement && Roster_HasMinimumPlayers(team)) RosterAI_BuildRotation(0, team, team);
  }
  // Comes last: the marks are row numbers, and after the moves those rows may hold other players.
  for (i32 slot = 0; slot < MARKED_LISTS; ++slot) ListView_ClearMarks(slot);
  return 0;
}

int Roster_DemotionBudgetCallback(int event, int, char* text) {
  return TextOnly(event, text,
                  "One or more of the players you chose must be released rather than demoted because of their veteran "
                  "status and you don't have enough reserve budget points.");
}

int Season_RebalanceRosterCallback(int event, int value, char*) {
  // Acts only on event 3 with value 1 and then has the roster of side 0's team checked and fixed;
  // any other answer changes nothing.
  if (event == 3 && value == 1) Roster_CheckAndFix(Season_GetSideTeam(0), 0);
  return 0;
}

int Season_NoRoomToSignCallback(int event, int, char* text) {
  return TextOnly(event, text, "With 50 players on your minor league and major league roster, you can not sign any free agents.");
}

int Season_FortyManLimitCallback(int event, int, char* text) {
  return TextOnly(event, text,
                  "With more than 40 players on your major league roster, you can not promote any more minor leaguers.");
}

int Season_TooManySelectedCallback(int event, int, char* text) {
  return TextOnly(event, text, " Too many players selected.");
}
