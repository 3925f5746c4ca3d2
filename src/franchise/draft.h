// The player draft: the initial draft (kind 1: every player of the league in
// the pool, outside franchise mode and in a franchise's first season), the
// amateur draft of later franchise seasons (kind 0: the draft prospects),
// and the ten-round minor-league draft of a season's fantasy draft. One
// computer pick a call; the screens drive it a frame at a time. The
// position filters the list pages read are franchise/franchise_lists.h's
// Draft_GetPositionFilter.
#pragma once

#include "franchise/franchise_lists.h"
#include "league/playerrecord.h"
#include "platform/types.h"

inline constexpr i32 DRAFT_TEAMS = 30;
inline constexpr i32 DRAFT_MAX_ROUNDS = 35;
inline constexpr i32 DRAFT_FILTER_COUNT = 13;
inline constexpr i32 DRAFT_CPU_FILTERS = 11;  // the computer looks at filters 0-10
inline constexpr i32 DRAFT_MINOR_ROUNDS = 10;

// The running draft ("Draft Data"): in the game heap above a mark of its
// own, released exactly once by whichever screen or step ends the draft;
// never saved. Picks are player-table indexes + 1 (0 an empty entry).
struct DraftData {
  i32 budget[DRAFT_TEAMS];  // the initial draft with team finances only
  i32 round;                // 0 before the first pick, then 1..35
  i32 pick;                 // 0..29; 30 before the first pick
  i32 complete;
  i32 order[DRAFT_MAX_ROUNDS][DRAFT_TEAMS];  // rounds 1..35: the club making each pick
  i32 picks[DRAFT_MAX_ROUNDS][DRAFT_TEAMS];  // rounds 1..35: who was drafted, in pick order
  i32 positionFilter;                        // the user's list, 0..12
  i32 onClock;                               // the club on the clock
  i32 skipNextTick;                          // 1 at the start
  i32 autoDraft;  // the user asked the computer to pick for the user's clubs
  f32 pickTimer;  // 1.0 arms one computer pick on the next frame, 0 stops them
  i32 kind;
  i32 minorRound;  // -1; 0..10 during the minor-league draft
  i32 minorPick;   // 0..29
  i32 minorIntroShown;
};
static_assert(sizeof(DraftData) == 8568);

// ---- Life cycle ----
// Kind 1 first makes every player of the clubs and free agency a free
// agent; then the record under its mark (round 0, pick 30, skip tick 1,
// minor-league round -1). Kind 1 with team finances takes each club's
// budget balance and shows Intro_InitialDraft. A running draft is released
// first.
void Draft_Begin(i32 kind);
// The running draft (null: none).
DraftData* Draft_GetData();
// Drops the reference without releasing (the shell, leaving franchise mode,
// lets the game heap go itself).
void Draft_Detach();
// Releases the record (its mark popped when it is still the pool's last)
// and clears the reference; nothing without a draft.
void Draft_Release();
// In franchise mode the prospects left become free agents; kind 0 with
// team finances releases at once, otherwise the box "Preparing for the %d
// season!" prepares one club a frame (Draft_PrepareSeasonStep) and
// releases when it closes.
void Draft_End();

// ---- Queries ----
i32 Draft_GetKind();  // 0 without a draft
// The player drafted at index 0..29 of round 1..35; null for an empty
// entry, a round outside, or without a draft.
PlayerRecord* Draft_GetPick(i32 index, i32 round);
// 1 when the minor-league round is 0 or more, or the round is 26 or more.
int Draft_IsMinorLeagueMode();
// Whether the player belongs to the filter (0..12).
int Draft_PlayerInFilter(const PlayerRecord* player, i32 filter);
// Minor-league mode: 2 minus the club's minor leaguers of the filter;
// otherwise the filter's maximum minus its major leaguers.
i32 Draft_GetFilterNeed(i32 team, i32 filter);
// The first filter 0..10 whose count of the club's major leaguers is below
// its minimum; -1 when none.
i32 Draft_FindMostNeededFilter(i32 team);

// ---- Picks ----
// The next pick: a new round draws or copies its order (the season's
// draft-order option for kind 1, last season's wins for kind 0); round 26
// clears every free agent's salary. Sets the club on the clock and the
// season's side 0. -> 1 when a pick is due, 0 after round 35.
i32 Draft_AdvancePick();
// The computer's pick for the club (none when nobody fits).
void Draft_CpuPick(i32 team);
// Draft_AdvancePick, then the computer's pick for the club on the clock.
void Draft_AdvanceAndCpuPick();
// The player joins the club (majors for kind 1 outside the minor-league
// rounds, else the minors), his salary comes off the club's draft budget,
// and he is written into the round's picks. -> 1.
i32 Draft_MakePick(i32 team, i32 filter, PlayerRecord* player);
// After a pick: advances and decides the next menu (a user's pick menu or
// the summary); -> 1 when automatic picking should stop.
i32 Draft_AfterPick(i32 currentMenu);
// The user's limits on drafting the player for the club on the clock:
// 0 allowed; 1 refused with the reason written to text (256 bytes).
int Draft_CheckUserLimits(const PlayerRecord* player, char* text);

// A round's order, walking the residues modulo 31 by a step and skipping
// 30; u1 and u2 are the two draws (a start of exactly 30 is kept at 29).
void Draft_DrawRandomOrder(f32 u1, f32 u2, i32 order[DRAFT_TEAMS]);

// ---- Dialog callbacks (DialogAnswerFn) ----
int Draft_PrepareSeasonStep(int event, int value, char* text);
// "Drafting the minor league players!": ten rounds of 30 computer picks, one
// a frame, then the draft ends and side 0 steps to the next user club.
int Draft_MinorsStep(int event, int value, char* text);
