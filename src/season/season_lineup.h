// What the lineups and their checks ask of the season: rest days of
// regular starters, the season options and user-run teams (season/season.h
// answers them), and the day loop's stop.
#pragma once

#include "platform/types.h"

// Puts backups in for the side's regulars who rest today; 1 when the side's
// lineup changed.
int Lineup_PlanRestDays(i32 team, int rightHanded, int dh, i32 side);
// The season options "Depth Chart Subs" and "Lineup Management" (0 without
// a season), the user slot that runs the team (-1 a computer-run team).
int Season_IsDepthChartSubsOn();
int Season_IsLineupManagementOn();
i32 Season_GetUserSlotOfTeam(i32 team);
// The day loop's continue word and its pause.
void Season_SetSimContinue(i32 value);
void Season_PauseDayLoop();

// Test control of the stand-in (removed with it): what the rest-day planner
// answers (it calls the hook, when set, with its arguments, before
// answering).
void Lineup_StandInSetRestDays(int answer, void (*hook)(i32 team, int right, int dh, i32 side));
