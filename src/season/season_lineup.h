// What the lineups and their checks ask of the season: rest days of
// regular starters and the stored variants' backups, the season options
// and user-run teams (season/season.h answers them), and the day loop's
// stop.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// ---- Rest days (only in season games with "Depth Chart Subs" on) ----
// Puts backups in for the side's regulars who rest today; 1 when at least
// one rests. The draw repeats for the same team, day and record: the
// franchise generator is seeded from them and given a fresh seed after.
// Nobody rests before the team's first game or from the last regular-
// season day on; when the stored lineups must be rebuilt they are, and
// nobody rests.
int Lineup_PlanRestDays(i32 team, int rightHanded, int dh, i32 side);
// 0 when the team's stored lineups must be rebuilt: a player in any of the
// four variant lineups is hurt (injury or disabled-list days) while
// injuries are on, or a backup id of one of the team's healthy active
// non-pitchers names nobody, a player of another club or one off the
// major-league roster; else 1.
int Lineup_HasRestableStarters(i32 team);
// 1 when the player bats in that variant (batting order 1 or more); the
// variant without designated hitter against a left-hander asks his start
// share instead.
int Lineup_IsInVariantLineup(const PlayerRecord* player, int rightHanded, int dh);
// The variant's backup id (-1 none), the backup's record (null none) and
// the starter's share (0 bench, 100 no backup, 50-98 with one).
i32 Lineup_GetVariantBackupId(const PlayerRecord* player, int rightHanded, int dh);
PlayerRecord* Lineup_GetVariantBackup(const PlayerRecord* player, int rightHanded, int dh);
i32 Lineup_GetVariantShare(const PlayerRecord* player, int rightHanded, int dh);

// The season options "Depth Chart Subs" and "Lineup Management" (0 without
// a season), the user slot that runs the team (-1 a computer-run team).
int Season_IsDepthChartSubsOn();
int Season_IsLineupManagementOn();
i32 Season_GetUserSlotOfTeam(i32 team);
// The day loop's continue word and its pause.
void Season_SetSimContinue(i32 value);
void Season_PauseDayLoop();
