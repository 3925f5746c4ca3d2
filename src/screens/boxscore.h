// The texts of the current game's box score (the pause menu's
// BoxScore1_Menu and the after-game BoxScore2_Menu), its line score, the
// memory-card save and load lists and the rules screen: whole pages of
// positioned text, cut to the list's visible rows.
#pragma once

#include "league/gstats.h"
#include "platform/types.h"
#include "screens/listview.h"

// Box-score pages, the slot's page word.
enum BoxScorePage : i32 {
  BOXSCORE_POST_GAME = 0,
  BOXSCORE_VISITORS_BATTING = 1,
  BOXSCORE_HOME_BATTING = 2,
  BOXSCORE_VISITORS_PITCHING = 3,
  BOXSCORE_HOME_PITCHING = 4,
};

// Line-score modes: the in-game layout without the final line feed, the
// game still going on, and the final score (the home side's unplayed half
// shown as "X").
enum LineScoreMode : i32 { LINESCORE_IN_GAME = 0, LINESCORE_LIVE = 1, LINESCORE_FINAL = 2 };

// The box score's text callback (a ListTextFn).
void StatTable_BoxScoreText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
// Appends the two sides' line score, visitors first.
void StatTable_FormatLineScore(char* out, i32 capacity, i32 mode);
// One player's (or the totals') line laid out in the batting or the
// pitching page's columns (appended, no line feed). The season average and
// ERA follow for a line whose player is a real one (team -1 or above).
void StatTable_FormatBattingLine(char* out, i32 capacity, const char* name, const char* position,
                                 const GamePlayerLine* line);
void StatTable_FormatPitchingLine(char* out, i32 capacity, const char* name, const GamePlayerLine* line);
// The save and load lists' text callback, and the rules screen's.
void StatTable_SaveListText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_RulesText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
