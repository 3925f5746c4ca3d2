// The playoff menus: the stand-alone playoffs' rules and team pick, the
// playoff main menu and its sub-menus, the brackets, the series schedule
// with its play-or-simulate dialogs, and the trophy screens. The same
// menus serve a season's and a franchise's postseason.
#pragma once

#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "platform/types.h"
#include "season/playoffs.h"

// ---- Chain entries (playoffs_menus.cpp, playoffs_trophy.cpp) ----
// The "Trny_" menus and the brackets -> the reply, null when not theirs.
void* Playoffs_MenuHandler(const ScreenMessage& message);
// The four trophy screens -> the reply, null for other menus.
void* Playoffs_TrophyScreenHandler(const ScreenMessage& message);

// ---- The roster-team cursor and the pick-team rows (playoffs_menus.cpp) ----
// Steps the record's roster-screen cursor over the seeds with a user ->
// 1 when the cursor seed changed (outside playoff mode the season's own
// team step, answering 1).
i32 Playoffs_StepRosterTeam(i32 delta);
// Stores the team-count choice as the rules screen's count option and
// answers its rows (any choice outside 0-2: the 8-team rows).
OptionRow* Playoffs_SelectRulesOptions(i32 choice);
// The team-count choice of the rules screen (0, 1, 2 for 2, 4, 8 teams).
i32 Playoffs_GetTeamCountChoice();
void Playoffs_SetTeamCountChoice(i32 choice);
// One option row a seed (team name and user name), zero-terminated, from
// the game heap under the caller's mark.
OptionRow* _MakePickTeamRules(i32 count, const u8* seeds);
// team + delta wrapping within 0-29, stepping over the teams the first
// `count` seeds hold (at most 30 tries: the team itself when all are held).
i32 Playoffs_NextFreeTeam(i32 team, const u8* seeds, i32 count, i32 delta);
i32 Playoffs_IsTeamInList(i32 team, const u8* seeds, i32 count);
// Runs once, on the first series opened for play: season statistics
// cleared, every club's roster, lineups and rotation put in order.
void Playoffs_StartProper();

// ---- The bracket (playoffs_bracket.cpp) ----
// Moves the shown series: 2 right (to the parent), -2 left (to a child),
// 1 up, -1 down; sound 5 when it changed.
void Playoffs_MoveShownSeries(i32 direction);
i32 Playoffs_GetShownSeriesIndex();
// The series and side of a bracket team or score field; 0 when the
// symbol is not one.
i32 Playoffs_BracketField(u16 field, i32* series, i32* side);
// The series of a tier box, -1 for other symbols.
i32 Playoffs_TierBoxSeries(u16 box);
// A bracket field's text into out: the side's team or wins, "" while
// unknown or unplayed.
void Playoffs_BracketFieldText(u16 field, char* out, i32 capacity);
// The series schedule's series line and a side's three pitcher texts for
// the selected row (team, name, statistics), "" when no pitcher.
void Playoffs_SeriesLine(const PlayoffSeries* series, char* out, i32 capacity);
void Playoffs_PitcherLines(const PlayoffSeries* series, i32 side, i32 row, char* team, char* name, char* stats,
                           i32 capacity);
// The series schedule's title by the shown series.
const char* Playoffs_ScheduleTitle(i32 shownSeries);

// ---- Choices and dialogs (playoffs_choices.cpp) ----
int Playoffs_PlayOrSimAnswer(int event, int value, char* text);
int Playoffs_PreSimSeriesAnswer(int event, int value, char* text);
int Playoffs_SimResultAnswer(int event, int value, char* text);
int Playoffs_SimAllAnswer(int event, int value, char* text);
int Playoffs_NinePitchersAnswer(int event, int value, char* text);
int Playoffs_FixRostersAnswer(int event, int value, char* text);
int Playoffs_GamePlayedAnswer(int event, int value, char* text);
int Playoffs_IfNecessaryAnswer(int event, int value, char* text);
void Playoffs_SimulateAll();
// The selected schedule row the choices work to (the list cursor's row).
void Playoffs_SetSelectedRow(i32 row);
// The result dialog's mode: 1 the last game, 3 the series.
i32 Playoffs_GetResultMode();
void Playoffs_SetResultMode(i32 mode);

// The seed the roster screens show (the record's cursor; 0 without one).
i32 Playoffs_GetCursorSeed();
// The stand-alone template's eight seed entries.
const PlayoffSeed* Playoffs_GetStandAloneSeeds();
// The trophy screen's page (3 on its first frame, then 0, 1, 2, 3 ...).
i32 Playoffs_GetTrophyPage();
