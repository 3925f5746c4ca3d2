// Career milestones, records-book watches, user awards and the pitchers'
// decisions at the end of a game. The checks run after the listener has
// added the event's counters; announcements go to the in-game display only
// in a played game (ties of single-game records always).
#pragma once

#include "platform/types.h"

struct GamePlayerLine;
struct PlayerRecord;

// For the batter line and the fielding block's current pitcher line.
void GStats_CheckHitRecords();
void GStats_CheckWalkRecords();
void GStats_CheckInningsRecords();
void GStats_CheckStrikeoutRecords();
void GStats_CheckAtBatRecords();
// For the line named.
void GStats_CheckStealRecords(GamePlayerLine* line);
void GStats_CheckRunRecords(GamePlayerLine* line);
void GStats_CheckRbiRecords(GamePlayerLine* line);
// The single-game check on the batter's times hit by a pitch.
void GStats_CheckHitByPitchRecord(GamePlayerLine* line);

// Record watches: holder and value stored in any case; -> 1 when the
// holder differs from the one stored before. An index out of range: 0.
int GStats_SetWatchA(i32 index, const PlayerRecord* holder, i32 value);
int GStats_SetWatchB(i32 index, const PlayerRecord* holder, i32 value);
int GStats_SetWatchC(i32 index, const PlayerRecord* holder, i32 value);
int GStats_SetWatchD(i32 index, const PlayerRecord* holder, i32 value);
int GStats_SetWatchE(i32 index, const PlayerRecord* holder, i32 value);

// On EVT_GAME_OVER: books the last half-inning, gives the wins, losses,
// saves, complete games, shutouts and no-hitters, and sets the finished
// flag once the scheduled innings are reached.
void GStats_EndGame();
// Writes every watch with a holder into the season's records book (with
// news for a new holder); nothing without a season record.
void GStats_CommitRecordWatches();
