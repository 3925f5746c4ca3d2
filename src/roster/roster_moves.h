// Single roster moves (promotion, the send-down, swaps, the disabled list,
// handing over lineup places), the searches that pick whom to move, and the
// automatic fix that fills and trims a club's rosters. Every search walks
// the current view in its order; first in that order wins a tie.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// Position codes of the searches: -1 closers, 0 other relievers, 1
// starters, 2-9 fielding positions, 10 designated hitters.
inline constexpr i32 ROSTER_CODE_CLOSER = -1;
inline constexpr i32 ROSTER_CODE_RELIEVER = 0;
inline constexpr i32 ROSTER_CODE_STARTER = 1;

// --- Moves ---
void Roster_SwapPlaces(PlayerRecord* a, PlayerRecord* b, int swapRoles);
void Roster_SwapRecordByte(PlayerRecord* a, PlayerRecord* b, u32 offset);
// Disabled-list days, the club's total, the best minor-leaguer called up
// in his place, news 1 and 7 with the date; then a computer club's fix.
void Roster_PlaceOnDisabledList(PlayerRecord* player, i32 days, const u8* date);
void Roster_HandOverLineupPlaces(PlayerRecord* player);
void Roster_SwapForInjury(PlayerRecord* injured, PlayerRecord* replacement);

// --- Searches (null: none) ---
PlayerRecord* Roster_FindLineupReplacement(const PlayerRecord* player, i32 position, int rightHanded, int dh);
PlayerRecord* Roster_FindBestForPosition(i32 club, i32 code, int bench);
PlayerRecord* Roster_FindDemotionCandidate(i32 club, i32 position);
PlayerRecord* Roster_FindLeastValuable(i32 club, int majors, int pitchers, int skipHurt, int contract);
PlayerRecord* Roster_FindLeastValuableCheap(i32 club, int majors, int pitchers);
PlayerRecord* Roster_FindCheapestToDrop(i32 club, int majors, int pitchers);
PlayerRecord* Roster_FindWorstAtPosition(i32 club, i32 code);
PlayerRecord* Roster_FindBestMinorAtCode(i32 code, i32 club);
PlayerRecord* Roster_FindBestMinorOfKind(i32 club, int pitchers);

// --- The automatic fix ---
// Brings the active major roster to 12 pitchers and 13 position players
// (dp and dh missing, negative: surplus), then heals the hitters, the
// starters and the minors and rebuilds the lineups and rotation.
void Roster_AutoAdjust(i32 club, i32 dp, i32 dh);
void Roster_AddMajorPlayer(i32 club, int pitcher);
void Roster_RemoveMajorPlayer(i32 club, int pitcher);
i32 Roster_FindThinnestPosition(i32 club);
void Roster_FixHealthyHitters(i32 club);
void Roster_FixStarterCount(i32 club);
void Roster_AddStarter(i32 club);
void Roster_ReleaseWorstStarter(i32 club);
void Roster_BalanceMinors(i32 club);
void Roster_ReleaseWorstMinor(i32 club, int pitcher);
void CpuGM_SignBestFreeAgent(i32 club, int pitcher);
PlayerRecord* CpuGM_PickFreeAgentForMinors(i32 club, int pitcher);
