// The team select: the two teams, their uniforms and the ballpark, and the
// controllers moved to the away side, the home side or neither; the two
// choose-side pages of a running game (the pause menu's and the loading
// screen's); and the exhibition's after-game rest.
#pragma once

#include "platform/types.h"

// Controller columns.
inline constexpr i32 TEAMSELECT_COLUMN_AWAY = 0;
inline constexpr i32 TEAMSELECT_COLUMN_CENTRE = 1;
inline constexpr i32 TEAMSELECT_COLUMN_HOME = 2;
inline constexpr i32 TEAMSELECT_CONTROLLERS = 4;
// Edit rows of a side.
inline constexpr u8 TEAMSELECT_ROW_TEAM = 1;
inline constexpr u8 TEAMSELECT_ROW_UNIFORM = 2;
inline constexpr u8 TEAMSELECT_ROW_BALLPARK = 3;

// The screen's words; in memory only. Meters and picture flags are in the
// order away, home (pictures: hat then uniform of each side).
struct TeamSelectState {
  u8* callerRecord;               // the set-up field the caller handed over; null none
  f32 cursors[2];                 // away and home team when the screen began
  i32 iconX[TEAMSELECT_CONTROLLERS];
  i32 iconY[TEAMSELECT_CONTROLLERS];
  i32 column[TEAMSELECT_CONTROLLERS];
  i32 profile[TEAMSELECT_CONTROLLERS];
  i32 lowestTeam;
  i32 highestTeam;                // 29, or 42 with the special teams
  i32 pitchingMeter[2];
  i32 hittingMeter[2];
  i32 hatPicture[2];
  i32 uniformPicture[2];
  i16 fadeMark[2];
  i32 sideClaimed;
  i32 ready[2];
  u8 editRow[2];
  i32 teamChange;
  i32 ballparkChange;
  i32 ballparkFollowsHome;
};
TeamSelectState* TeamSelect_GetState();

// The season and playoff menus' entries: the caller's record (the set-up's
// away-team field), the selectable range (42 with the extended flag, else
// 29) and the cursors from the set-up.
void TeamSelect_Begin(u8* record, i32 extended);
// The playoffs' single team: the set-up's home team := *team.
void TeamSelect_BeginSingle(const i32* team);
// The online match's teams 4 away and 27 home.
void TeamSelect_SetOnlineDefaults();
void TeamSelect_ClearMode();
// The words the shell clears: caller, cursors, range and the three flags.
void TeamSelect_ResetDefaults();

// "NL" (30), "AL" (31), "Legends" (32), else the team's name.
const char* TeamSelect_GetTeamLabel(i32 team);
// The profile that owns a side's team in the playoffs, a season or a
// franchise; elsewhere `profile` itself. Never -1 or -2 (those become 0).
i32 TeamSelect_GetTeamOwnerUser(i32 side, i32 profile);
// The four picture flags from the shell's texture dictionary.
void TeamSelect_CheckUniformPictures();
// The side's next starter advances; its major roster is healed and rested.
void Exhibition_RestTeam(i32 side);

// ---- What the team select asks of its neighbours on the set-up screens ----
// The settings' edit side (0 away, 1 home, 2 both).
void Options_SetEditSide(i32 side);
// The saved sliders (the backup's slider block) into the live record.
void Options_RestoreSavedSliders();
// The situation game's set-up describes a finished game; the prompt's answer.
int Situation_IsGameOver();
int Situation_GameOverAnswer(int event, int value, char* text);
void Situation_StandInSetGameOver(int over);  // test control of the stand-in
