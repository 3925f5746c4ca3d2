// Career totals, last-season lines and the year-by-year lines of the career
// screens (field ids 61-148), and the season-history entries they read.
#pragma once

#include "league/playerrecord.h"

// One season-history entry unpacked; hitter and pitcher meanings share the
// places (see the history area's layout).
struct HistoryLine {
  i32 year, team, games;
  i32 atBatsOrWins, hits, strikeouts, stolenOrInnings;
  i32 walks, homeRunsOrCG, rbiOrShutouts, runsOrEarned, doublesOrLosses, triplesOrSaves;
};
// Unpacks entry `index` (1-5999); false, and a zeroed line, for any other.
bool StatsDB_ReadHistoryLine(i32 index, HistoryLine* out);

// 2003 without a season or playoffs record, else the franchise year.
i32 StatsDB_GetStatsYear();
// The career-card row of the player's last season (28-byte batting / 24-byte
// pitching row), null for a player of the other kind, a generated player, a
// player marked 'Y' at byte 205 or one without such a row.
const u8* StatsDB_GetCareerCardBattingRow(const PlayerRecord* record);
const u8* StatsDB_GetCareerCardPitchingRow(const PlayerRecord* record);
// Fields 61-92 through the year selector of the career screen.
i32 StatsDB_GetYearLineField(const PlayerRecord* record, i32 id);
f32 StatsDB_GetYearLineFieldFloat(const PlayerRecord* record, i32 id);
const char* StatsDB_GetYearLineTeamText(const PlayerRecord* record);
// Fields 93-148 (integers), 111, 112 and 139 (floats).
i32 StatsDB_GetCareerField(const PlayerRecord* record, i32 id);
f32 StatsDB_GetCareerFieldFloat(const PlayerRecord* record, i32 id);

// Last season's figures of a player (the owner goals' tests): in the first
// franchise season from the built-in last-season rows, later from his
// newest history entry. Home runs, at-bats, the batting average x 1000 and
// the stolen bases are a hitter's (0 for a pitcher); the innings (outs / 3,
// truncated), the earned-run average (9.0 without innings) and the
// strikeouts a pitcher's (0, or 9.0, for a hitter).
i32 StatsDB_GetLastSeasonHomeRuns(const PlayerRecord* record);
i32 StatsDB_GetLastSeasonAtBats(const PlayerRecord* record);
i32 StatsDB_GetLastSeasonAverage(const PlayerRecord* record);
i32 StatsDB_GetLastSeasonSteals(const PlayerRecord* record);
i32 StatsDB_GetLastSeasonInnings(const PlayerRecord* record);
f32 StatsDB_GetLastSeasonERA(const PlayerRecord* record);
i32 StatsDB_GetLastSeasonStrikeouts(const PlayerRecord* record);

// Career totals the commentary's record and milestone lines weigh against
// the records book: the archived seasons plus the current one until the
// date mark (fields 96-104 and 120). A pitcher's batting totals are 0, but
// his hit total is his season's hits; a hitter's pitching strikeouts are 0.
// 0 for no record.
i32 StatsDB_GetHitsTotal(const PlayerRecord* record);
i32 StatsDB_GetDoublesTotal(const PlayerRecord* record);
i32 StatsDB_GetTriplesTotal(const PlayerRecord* record);
i32 StatsDB_GetHomeRunsTotal(const PlayerRecord* record);
i32 StatsDB_GetStolenBasesTotal(const PlayerRecord* record);
i32 StatsDB_GetRbiTotal(const PlayerRecord* record);
i32 StatsDB_GetWalksTotal(const PlayerRecord* record);
i16 StatsDB_GetBatterStrikeoutsTotal(const PlayerRecord* record);
i16 StatsDB_GetPitcherStrikeoutsTotal(const PlayerRecord* record);

// The totals and averages the retirements weigh (the franchise's career
// records and its Hall of Fame vote). Career figures include the running
// season until the date mark; 0 for no record, and a pitcher's batting
// figures are 0.
i32 StatsDB_GetAtBatsTotal(const PlayerRecord* record);
// Hits x 1000 / at-bats, rounded; 0 without at-bats.
i32 StatsDB_GetCareerBattingAverage(const PlayerRecord* record);
// Hits + doubles + 2 x triples + 3 x home runs.
i32 StatsDB_GetCareerTotalBases(const PlayerRecord* record);
// 9 x earned runs / innings; 999.0 without innings or for a hitter.
f32 StatsDB_GetCareerERA(const PlayerRecord* record);
// The season's on-base average ((hits + walks) / (at-bats + walks)) and
// slugging average (total bases / at-bats) x 1000, rounded; 0 with a
// divisor of 0.
i32 StatsDB_GetOnBaseAverage1000(const PlayerRecord* record);
i32 StatsDB_GetSluggingAverage1000(const PlayerRecord* record);
