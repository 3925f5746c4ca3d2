// The human side's lineup screens during and before a game: the shared
// substitution state, the forced-substitution record, the working copy of
// the defensive changes, and the operations the in-game substitution menus,
// the bullpen screens and the pre-game and season lineup screens share.
//
// Lists: list 0 is the side's lineup in batting order, list 1 the bench
// (or the bullpen). Changes marked on the lineup menus go to the working
// copy and reach the lineup only when committed; replacements made through
// the dialogs reach it at once.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct Player;
struct PlayerRecord;

// Causes of a forced substitution.
inline constexpr u8 SUBST_CAUSE_NONE = 0;
inline constexpr u8 SUBST_CAUSE_PENDING = 1;  // a change waiting for a break in play
inline constexpr u8 SUBST_CAUSE_UNFIT = 2;    // a player who cannot go on

// Which list the bullpen screen shows.
inline constexpr u32 SUBST_BULLPEN_LIST = 0;
inline constexpr u32 SUBST_WARMING_LIST = 1;

// Dialog lines of the substitution and bullpen dialogs.
inline constexpr i32 SUBST_LINE_NO = 0;       // no / cancel
inline constexpr i32 SUBST_LINE_YES = 1;      // yes / substitute
inline constexpr i32 SUBST_LINE_DOUBLE = 2;   // double switch
inline constexpr i32 SUBST_LINE_BULLPEN = 3;  // as each bullpen dialog says

// The screens' state: zeroed by every SubScreen_Open. Players are held as
// lineup references (Lineup_RefOf; 0 none) so the record is position-free.
struct SubstitutionState {
  u32 extra;                // SubScreen_Open's last argument (callers pass 0)
  u32 markerReply;          // answered once to the next markerDataRequest
  u32 team;                 // the side's team index
  u32 designatedHitter;     // the caller's designated-hitter word (non-zero: used)
  u8 side;                  // 0 visitor, 1 home; the side-by-side pass counter
  u32 outgoing;             // the lineup player being replaced
  u32 chosen;               // the lineup player chosen on list 0
  u32 incoming;             // chosen on the bench or in the bullpen
  u32 target;               // the double switch's target lineup player
  u8 doubleSwitchPosition;  // the position being filled (1 the pitcher's slot, 0 none)
  u32 doubleSwitchLists;    // the double switch's lists are built
  u32 bullpenList;          // SUBST_BULLPEN_LIST or SUBST_WARMING_LIST
};

// Kept beside the state and not cleared by SubScreen_Open: lives until the
// replacement is made (or the game ends).
struct ForcedSubstitution {
  u32 player;        // must be replaced (lineup reference, 0 none)
  u32 pitcher;       // the pitcher who must be replaced (0 none)
  u8 cause;          // SUBST_CAUSE_*
  u8 pad;
  u16 continueMenu;  // the menu after the current substitution (a bullpen menu, 0 none)
};
static_assert(sizeof(ForcedSubstitution) == 12);

// The working copy of the defensive changes, rebuilt on entering a lineup
// menu. Bench entries are lineup references, ended by 0.
inline constexpr i32 WORKCOPY_SLOTS = 9;
inline constexpr i32 WORKCOPY_BENCH = 16;  // a side has at most 25 players
struct LineupWorkCopy {
  u8 side;
  u8 committedPosition[WORKCOPY_SLOTS];  // of batting slots 0-8, as committed so far
  u8 editedPosition[WORKCOPY_SLOTS];     // as edited
  u8 pad;
  u32 entryPlayer[WORKCOPY_SLOTS];   // as at entry
  u32 editedPlayer[WORKCOPY_SLOTS];  // as edited
  u32 pitcher;                       // the tenth line with a designated hitter, else 0
  u32 bench[WORKCOPY_BENCH + 1];     // not-yet-used non-pitchers in list order, then 0
};
static_assert(sizeof(LineupWorkCopy) == 20 + 4 * (2 * WORKCOPY_SLOTS + 1 + WORKCOPY_BENCH + 1));

extern SubstitutionState gSubstState;
extern ForcedSubstitution gForcedSub;
extern LineupWorkCopy gWorkCopy;
// Flags shared with the pause pages: set by every Lineup_SetPlayerAtPosition
// (cleared when a substitution menu is first shown), and changes made in
// the working copy.
extern u32 gSubstLineupChanged;
extern u32 gSubstChangesMade;

// ---- Opening ----
// SubScreen_Open (screen_handlers.h): (side 0/1 or 255 for the
// side-by-side pass, designated-hitter word, no-menu flag, extra) -> the
// menu to show (PreGameSub_Menu for a human side; HUD_Menu when the pass
// ends), 0 for none.

// From play: the player (or only the pitcher) who must be replaced, the
// cause (SUBST_CAUSE_*) and the side (-1: the fielding side); the pause
// opens on the menu his field slot calls for. Nothing once the game is over.
void SubScreen_OpenFromPlay(Player* player, Player* pitcher, i32 cause, i32 side);
void SubScreen_MarkLineupChanged();
int SubScreen_IsLineupChanged();
void SubScreen_ClearLineupChanged();
// The forced record cleared (at the end of a game).
void SubScreen_ClearForced();
// A pitcher who had to be replaced came in from the bullpen: the forced
// record no longer names him.
void SubScreen_ForcedPitcherReplaced();
// A bullpen dialog's double switch: the reliever chosen is the incoming
// pitcher whose batting slot the double switch's first step chooses, the
// side's pitcher the outgoing one.
void SubScreen_StartDoubleSwitch(PlayerRecord* pitcher);
// The last menu move the screens asked for (PreviousPage, a menu, HUD_Menu
// when they closed the pause), for the host log and tests.
u16 SubScreen_GetLastMove();

// The bullpen menus' and the pre-game lineup menus' messages, passed on by
// SubScreen_MessageHandler -> the reply, null when not their own.
void* SubScreen_BullpenHandler(const ScreenMessage& message);
void* SubScreen_PregameHandler(const ScreenMessage& message);

// ---- The lineup menus (subscreen.cpp) ----
// OffensiveSub1/2, DefensiveSub, Bench and the double-switch menus.
void* SubScreen_LineupMenuHandler(const ScreenMessage& message);
// Shows ForceSub_Dialog naming the player who must be replaced -> 1, or 0
// when none must be.
int SubScreen_RefuseWhileForced();
// After a replacement made through a dialog (incoming put in for the
// outgoing player): logs the pair for cause 2, clears the forced player and
// reopens the fielding side on the continuation menu, or closes the pause
// (played game) / goes back (simulated game; stays when stay is set).
void SubScreen_FinishReplacement(int stay);
// 1 in a simulated game's pause page (the franchise's slow simulation).
int SubScreen_IsSimulatedGame();
// The side's team's current batting-order index (the game's or the
// simulation's).
i32 SubScreen_BattingIndex(i32 side);
// The dialog texts: "Replace %s for %s?", "Insert %s into slot %d?",
// "Move %s from %s to %s?", "Select a new %s.", "%s is out of the game. You
// need to replace him." into out (at most capacity bytes).
void SubScreen_FormatReplace(char* out, i32 capacity, const PlayerRecord* incoming, const PlayerRecord* outgoing);
void SubScreen_FormatOutOfGame(char* out, i32 capacity, const PlayerRecord* player);
// The player record of a lineup reference (null for 0).
PlayerRecord* SubScreen_Player(u32 ref);

// ---- The working copy (subscreen_workcopy.cpp) ----
void SubScreen_BuildWorkCopy(i32 side);
// The batting slot 0-8 of a player in the edited copy, -1 none.
i32 SubScreen_WorkCopySlotOf(u32 player);
// The index of a player on the working copy's bench, -1 none.
i32 SubScreen_WorkCopyBenchIndexOf(u32 player);
// A bench player (list order) replaces the edited player of a batting
// slot: he leaves the bench list -> 1, 0 when either is out of range.
int SubScreen_WorkCopyReplace(i32 slot, i32 benchIndex);
// Two batting slots exchange their edited positions -> 1.
int SubScreen_WorkCopySwap(i32 a, i32 b);
// Applies the edits to the lineup: committed positions rotated into the
// edited ones (Lineup_SwapPositions), then the edited players put in ->
// 1, 0 when some slot's position could not be reached (nothing more is
// done past it; a host warning says so).
int SubScreen_CommitWorkCopy();
// The bench count of the working copy.
i32 SubScreen_WorkCopyBenchCount();
// The rows of the substitution lists for the side of a list's view: the
// lineup menus (OffensiveSub1/2, DefensiveSub) show the edited lineup in
// batting order, row r batting slot r; Bench_Menu and DoubleSwitch2_Menu
// the working copy's bench in its order. Null past the rows, for another
// kind or a side the working copy is not about.
const PlayerRecord* SubScreen_ListPlayer(u16 kind, i32 side, i32 row);
// The position shown in a lineup menu's row (batting slot row): the
// working copy's edited position for its side, else the lineup's.
i32 SubScreen_ListPosition(i32 side, i32 row);
// The season, franchise and tournament lineup menus' number: 1-5 for
// Sub1-Sub5 (the tournament has Sub1 and Sub2), 0 for any other menu.
i32 SubScreen_SeasonMenuNumber(u16 menu);
// The bench lists' row count (0 for a side the working copy is not about).
i32 SubScreen_BenchListCount(i32 side);

// The marking of a lineup menu or Bench_Menu's row (actionButton) -> 2 a
// change made in the working copy, 1 a single new mark, 0 nothing.
i32 SubScreen_MarkRow(u16 menu);

// ---- Shared with the pre-game lineup screen ----
// The side whose controller is active on the pre-game screen.
// i32 Subst_GetActiveSide();  (the pre-game lineup screen's)
