// The computer general managers between games: the decisions after every
// season game (frustration and its moves, free-agent swaps, call-ups,
// rumours and trade demands for the user's clubs), the contract extensions
// a computer club offers in a franchise's second half, and the minor-league
// report of the user's club. Every draw comes from the franchise generator.
// `CpuGM_AfterGame` itself is declared in roster/season_games_roster.h.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

struct ScreenMessage;

// ---- After each game ----
// The moves frustration may draw, tested in order; a draw % 100 above a
// row's threshold makes its move, which costs the row's frustration when
// the move was made.
enum CpuGMMove : i32 {
  CPUGM_MOVE_MANAGER = 0,
  CPUGM_MOVE_TRADE = 1,
  CPUGM_MOVE_CALL_UP = 2,
  CPUGM_MOVE_FREE_AGENT = 3,
  CPUGM_MOVE_COUNT = 4,
};
struct CpuGMMoveRow {
  i32 threshold;
  i32 cost;
};
extern const CpuGMMoveRow CPUGM_MOVE_TABLE[CPUGM_MOVE_COUNT];
// Frustration starts drawing moves here.
inline constexpr i32 CPUGM_FRUSTRATION_MOVES = 50;
// Trading-block rumours written in one season at most.
inline constexpr i32 CPUGM_RUMOURS_PER_SEASON = 6;

// The club's frustration (team record byte 207, signed), 0 for no club.
i32 CpuGM_GetFrustration(i32 club);
void CpuGM_SetFrustration(i32 club, i32 value);
// News 11 with the row first (not for a manager change with coaching off,
// nor a trade after the deadline, which do nothing), then the move;
// nonzero when the move was made.
i32 CpuGM_MakeMove(i32 row, i32 club);
// The club's manager for the best free manager it can afford: news 12 for
// the old, 13 for the new; 1 when changed.
i32 CpuGM_ChangeManager(i32 club);
// The least valuable active major-leaguer for a better minor-leaguer at
// his position (a starter only for a starter; a costly one is released);
// 1 when made.
i32 CpuGM_CallUpSwap(i32 club);
// The least valuable active major-leaguer for a better free agent; 1 when
// made.
i32 CpuGM_SwapWithFreeAgent(i32 club);
// A user club's unhappy player may demand a trade (a dialog).
void CpuGM_TradeDemand(i32 club);
// A rumour (news 17) about a player other clubs would trade.
void CpuGM_TradingBlockNews(i32 club);
// The demand dialog's answer function: the variant drawn on open, its text
// with the player's name on event 4.
int CpuGM_TradeDemandText(int event, int value, char* text);
// The player the last demand names (null before any).
const PlayerRecord* CpuGM_GetDemandingPlayer();

// ---- Contract extensions (franchise mode) ----
// The season record's extension area: per club 10 entries of 12 bytes {u32
// league record index (0x80000000 none), u32 done, u32 offers}, then 30 u32
// counts of the candidates found at mid-season.
inline constexpr i32 CPUGM_EXTENSION_ENTRIES = 10;
inline constexpr u32 CPUGM_EXTENSION_ENTRY_SIZE = 12;
inline constexpr u32 CPUGM_EXTENSION_CLUB_SIZE = CPUGM_EXTENSION_ENTRIES * CPUGM_EXTENSION_ENTRY_SIZE;
inline constexpr u32 CPUGM_EXTENSION_NONE = 0x80000000u;
inline constexpr i32 CPUGM_EXTENSION_MAX_OFFERS = 5;
// How much better the player is than whoever the club would fall back on.
i32 CpuGM_ExtensionValue(PlayerRecord* player, i32 club);
// The club's active major-league pitcher of the role letter with the best
// overall (the first on ties); null when none.
PlayerRecord* CpuGM_BestPitcherWithRole(i32 club, char role);
// The club's candidates at mid-season: its entries and count rewritten.
void CpuGM_BuildExtensionList(i32 club);
// Up to two extension offers from the club's entries.
void CpuGM_OfferExtensions(i32 club);
// The player of entry i of the club (null for none, an index outside the
// league table or a player of another club); reads only the area.
PlayerRecord* CpuGM_GetExtensionPlayer(i32 club, i32 i);

// ---- The minor-league report ----
inline constexpr i32 CPUGM_MINOR_REPORT_ROWS = 18;
inline constexpr u32 CPUGM_MINOR_REPORT_SIZE = 108;
// The report screen's messages (the general-manager screens forward them).
void* CpuGM_MinorReportHandler(const ScreenMessage& message);
// The player at an index of the open report with his grade and years (null
// past the end, at 18 or more, or while no report is open).
PlayerRecord* CpuGM_GetMinorReportEntry(i32 index, i32* grade, i32* years);
i32 CpuGM_CountMinorReportEntries();
const char* CpuGM_MinorRoleLabel(i32 grade, const PlayerRecord* player);
i32 CpuGM_GradeFromOverall(i32 overall);
// Years until the player first reaches his best grade of the next four
// years (0 now; otherwise that year with a draw's -1, 0 or +1); *grade the
// best grade.
i32 CpuGM_ProjectRole(const PlayerRecord* player, i32* grade);
// Tests: 1 while the report's table (and its memory mark) exists.
int CpuGM_IsMinorReportOpen();
