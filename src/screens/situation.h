// The situation game: an exhibition that starts in the middle, in a chosen
// inning and half with outs, a score, runners and both batting-order
// places. The same record lets the quick simulation's "join the game in
// progress" continue a simulated game. Every reader of the record (the
// game set-up, the teams, the box score, the working copies, the lineups)
// takes its word numbers from here.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The record: 14 little-endian i32 words in this order.
inline constexpr u32 SITUATION_WORD_CARRIED0 = 0;  // words 0-2: the join's own state, 0 for a situation game
inline constexpr u32 SITUATION_WORD_CARRIED1 = 1;
inline constexpr u32 SITUATION_WORD_CARRIED2 = 2;
inline constexpr u32 SITUATION_WORD_INNING = 3;
inline constexpr u32 SITUATION_WORD_HALF = 4;  // 0 top, 1 bottom
inline constexpr u32 SITUATION_WORD_OUTS = 5;  // 0-2 once stored
inline constexpr u32 SITUATION_WORD_HOME_ORDER = 6;  // batting-order position 0-8
inline constexpr u32 SITUATION_WORD_AWAY_ORDER = 7;
inline constexpr u32 SITUATION_WORD_HOME_SCORE = 8;
inline constexpr u32 SITUATION_WORD_AWAY_SCORE = 9;
inline constexpr u32 SITUATION_WORD_RUNNER_FIRST = 10;  // words 10-12: 0 or 1, first to third
inline constexpr u32 SITUATION_WORD_RUNNER_SECOND = 11;
inline constexpr u32 SITUATION_WORD_RUNNER_THIRD = 12;
inline constexpr u32 SITUATION_WORD_JOIN = 13;  // 1: continues a simulated game in progress
inline constexpr u32 SITUATION_WORD_COUNT = 14;
inline constexpr u32 SITUATION_RECORD_SIZE = SITUATION_WORD_COUNT * 4;
static_assert(SITUATION_RECORD_SIZE == 56);

// The record (SITUATION_RECORD_SIZE bytes); in force while the pregame
// record's situation flag is set.
u8* Settings_GetSituation();
// Word n of the record as a signed value.
i32 Situation_GetWord(u32 word);

// Fills the record and sets the situation flag. Three or more outs move the
// game on to the next half with none out. Start flag 1 is the quick
// simulation's join: the record is marked as one, the event bus starts
// afresh and the played game is requested in the home team's ballpark.
void Situation_Begin(i32 carried0, i32 carried1, i32 carried2, i32 inning, i32 half, i32 outs, i32 homeOrder,
                     i32 awayOrder, i32 start, i32 homeScore, i32 awayScore, i32 onFirst, i32 onSecond, i32 onThird);
// 1 when the record describes a game that is already over (against the
// pregame record's scheduled innings).
i32 Situation_IsGameOver();
// The answer of the refusal prompt the team select shows for a finished
// situation: it writes the prompt's text.
int Situation_GameOverAnswer(int event, int value, char* text);
inline constexpr const char* SITUATION_GAME_OVER_TEXT = "You have chosen to play a situation game that is already over.";

// The situation page (Situation_Rules_Menu), a part of the set-up screens'
// handler: null for any other menu or a message it leaves to the chain.
void* Situation_PageHandler(const ScreenMessage& message);

// The page's rows (tests): the option on row n, its help text; the runners
// a Men On Base value (0-7) puts on first, second and third.
inline constexpr i32 SITUATION_PAGE_ROWS = 8;
struct OptionRow;
OptionRow* Situation_GetPageRows();
const char* Situation_RowHelp(i32 row);
void Situation_RunnersOf(i32 menOnBase, i32* first, i32* second, i32* third);
