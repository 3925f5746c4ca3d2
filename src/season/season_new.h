// A new season: its creation from options and a schedule of the schedule
// archive, the set-up menu's option rows, the team-slot shuffle of the
// later franchise years and the progress task that generates a fictional
// league.
#pragma once

#include "platform/types.h"

struct OptionRow;
struct PlayerRecord;
struct SeasonSettings;

// The schedule archive and its files, one per "Season Length" choice.
inline constexpr char SCHEDULE_ARCHIVE_PATH[] = "STATS\\SCHEDULE.dir";
inline constexpr const char* SCHEDULE_FILE_NAMES[6] = {"s10.sch", "s20.sch", "s40.sch", "s80.sch", "s120.sch", "s162.sch"};
inline constexpr u32 SCHEDULE_FILE_HEADER = 16;  // {u32 not read, u32 count, 8 bytes not read}

// Creates a season in the block (a season record, or a career record that
// starts with one) from the 15 option bytes: the records book kept or
// reset by the year, the schedule of the season length (shuffled within
// the divisions from 2005 on), the calendar, the user slots, the news ring,
// the teams' and players' season fields, the home-field league and every
// club's four stored lineups. Options outside their choices, and a
// damaged schedule file, are fatal errors before the block is written.
void Season_New(u8* record, const SeasonSettings* settings);
// The set-up menu's options into a new season in the game-mode block, then
// the team pick menu.
void Season_CreateFromMenu();
// The 15 option bytes to and from the set-up menu's option rows (reading
// takes 162 games while the current menu is the career's rules page).
void SeasonSettings_ToMenuOptions(const SeasonSettings* settings);
void SeasonSettings_FromMenuOptions(SeasonSettings* out);
// The set-up menu's 15 option rows (labels and choices of the options),
// ended by a row without a definition.
OptionRow* SeasonSettings_GetOptionRows();
// Swaps clubs' slots within their divisions over the season's schedule.
void Schedule_ShuffleDivisionSlots();
// The progress box that generates a fictional league, 100 players a frame
// (a dialog box's answer callback).
int Season_GeneratePlayersTask(int event, int value, char* text);
// The age a generated player is brought to for a draw r of 0-10000: the
// first age 20-44 at which the ages' running weight (10000 x players of
// that age in a real league / 1551) reaches r.
i32 Season_DrawGeneratedAge(i32 r);

// A player's re-signing attitude for a new season (0 open, 1 tests the
// market, 2 refuses), drawn from the franchise generator by his attitude
// value and overall rating.
i32 Season_DrawResignAttitude(const PlayerRecord* player);

// A schedule file checked as the loader reads it: null when it may be
// loaded, else the failed check. The file's entries must fit the record,
// be valid season dates, times and teams in date order, and include a game
// between March 1 and October 31.
const char* Schedule_CheckFile(const u8* file, u32 size);
