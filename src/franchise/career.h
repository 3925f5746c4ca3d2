// The general manager's career record: the one block that holds a
// franchise (franchise/franchise_records.h gives its layout), reached
// through one global pointer, and the small operations the franchise and
// the season ask of it.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// The attached career record (52116 bytes, in the persistent image's
// game-mode block), null when no franchise is attached. Never saved itself:
// the block it points at is.
u8* GMCareer_GetRecord();
// 1 when a record is attached and its career-off option (byte 6) is 0: the
// gate of all general-manager bookkeeping.
int GMCareer_IsActive();
// The record's size (52116); also forgets the attached record. The
// persistent image asks it when it sizes the game-mode block.
u32 GMCareer_GetRecordSize();
// Attaches a record loaded from a save: the season it starts with, the
// user's team as side 0 and the stored profile index revalidated and stored
// back. The record is outside data: counts and indexes out of range read as
// empty, and each is named once in a host line.
void GMCareer_Attach(u8* record);
void GMCareer_Detach();
// Points the career at a record being created (nothing is checked or
// installed; the creation fills it).
void GMCareer_SetRecord(u8* record);
// The menu to show after a franchise game (the season's).
i32 GMCareer_AfterGameMenu(int played);
// Franchise_Main_Menu for a plain franchise, else Franchise_GMMain_Menu.
i32 GMCareer_GetMainMenu();
// Franchise_Draft_Summary_Menu when the season's fantasy draft order is set,
// else the main menu.
void GMCareer_GotoStartMenu();
// Games per team of the running season.
i32 GMCareer_GetGamesPerSeason();
// A team of the award table (row 0-17, column 0-3); 0xFF none or outside.
i32 GMCareer_GetAwardTeam(i32 row, i32 column);
// Adds to this year's manager rating, capped at 100 (no lower bound).
void GMCareer_AddManagerRating(i32 delta);
// Best, lowest (0: none yet), sum and average of the yearly ratings, after
// this year's rating is final.
void GMCareer_UpdateRatingStats();
// Each club's overall team rating at the season's start, into the season's
// words the most-improved award reads.
void GMCareer_StoreStartRatings();
// Each club's wins at the end of the regular season.
void GMCareer_StoreSeasonWins();
// Hall of Fame entry `index` (36 bytes), null at or past the count.
const u8* GMCareer_GetHallOfFameEntry(i32 index);
i32 GMCareer_GetHallOfFameCount();
// Whether leaving the off-season menu hires a missing staff unasked.
void GMCareer_SetStaffAutoHire(int flag);
int GMCareer_GetStaffAutoHire();
// The history line chosen on the career profile page (-1 the totals).
i32 GMCareer_GetHistoryCursor();
void GMCareer_SetHistoryCursor(i32 index);
// The owner record (44 bytes) of the user's club; null without one.
u8* GMCareer_GetUserOwner();
// The player of the club with one contract year left, other than
// `excluded`, with the greatest loyalty (byte 264); the first found wins
// ties; null when none.
PlayerRecord* GMCareer_FindMostContentExpiring(i32 team, const PlayerRecord* excluded);
// The career-off choice of the main menu (1 plain franchise, 0 with the
// career), kept for the next creation.
void GMCareer_SetCareerOff(int flag);
int GMCareer_GetCareerOff();
// Adds to a club's traded-away (byte 308) or acquired (309) count, and with
// the career active and the club the user's, to the career's count too.
void GMCareer_AddPlayersTradedAway(u8* team, i32 count);
void GMCareer_AddPlayersAcquired(u8* team, i32 count);
// A value of history line `index` (0-19), or the career's total when index
// is -1, by code -1..17 (the career profile page's columns); 0 for other
// codes and for a line outside the record.
i32 GMCareer_GetHistoryValue(i32 code, i32 index);

// The six team columns of the budget comparison page, each of a team
// record: 0 budget points (team field 14), 1 projected season spending,
// 2 income total, 3 spending total (both truncated), 4 payroll, 5 cash on
// hand (team field 17). A column outside 0-5 is null.
inline constexpr i32 GMCAREER_BUDGET_COLUMNS = 6;
using GMCareerTeamColumn = i32 (*)(const u8* team);
GMCareerTeamColumn GMCareer_GetBudgetColumn(i32 column);
i32 GMCareer_TeamBudgetPoints(const u8* team);
i32 GMCareer_TeamProjectedSpending(const u8* team);
i32 GMCareer_TeamIncome(const u8* team);
i32 GMCareer_TeamSpending(const u8* team);
i32 GMCareer_TeamPayroll(const u8* team);
i32 GMCareer_TeamCash(const u8* team);
