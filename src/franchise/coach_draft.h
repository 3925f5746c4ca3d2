// The coach draft: every club drafts a coach for each post in use, round
// by round in a drawn order; the computer picks the best coach a club can
// afford, the user picks on the coach draft screen or lets the computer
// pick. In a franchise's first season every coach is free and all thirty
// staffs are drafted; later only vacant posts are filled.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// "Coach Draft Data" (624 bytes, words), under a heap mark of its own while
// the draft runs; never saved.
inline constexpr u32 COACH_DRAFT_SIZE = 624;
inline constexpr u32 CDD_ROUND = 0;        // 1-5 running, 6 finished (starts at 0, 1 or 4)
inline constexpr u32 CDD_PICK = 4;         // pick index in the round 0-29 (starts at 30)
inline constexpr u32 CDD_ORDER = 8;        // 5 rounds x 30 team indexes
inline constexpr u32 CDD_ON_CLOCK = 608;   // team on the clock
inline constexpr u32 CDD_AUTO = 612;       // the computer picks for the user too
inline constexpr u32 CDD_TIMER = 616;      // f32 pacing of the pick display
inline constexpr u32 CDD_FIRST_SEASON = 620;
static_assert(CDD_ORDER + 5 * 30 * 4 == CDD_ON_CLOCK && CDD_FIRST_SEASON + 4 == COACH_DRAFT_SIZE);
inline constexpr i32 COACH_DRAFT_LAST_ROUND = 5;
inline constexpr i32 COACH_DRAFT_OVER = 6;

// Pushes a heap mark and sets the draft up (the user's role slots; in the
// first season every coach freed).
void Staff_SetUpCoachDraft();
// The next pick -> 1 when a new round began; at round 6 the draft is over
// (0). Outside the first season a club with a complete staff is passed over.
i32 Staff_AdvanceDraft();
// The club on the clock picks (the draft's rule) -> the coach, null none.
u8* Staff_ComputerPick();
// Pops the draft's mark; the first season's start menu, else the player
// progress page. Nothing when no draft is set up.
void Staff_EndCoachDraft();
// The whole draft with the computer's picks for every club, the user's
// included; no screen.
void Staff_RunCoachDraftForAll();
// The running draft's data, null when none.
const u8* Staff_GetCoachDraftData();
// The order of a round: 30 clubs from two draws u1, u2 in [0, 1].
void Staff_DrawRoundOrder(f32 u1, f32 u2, i32 order[30]);
// The computer's pick for a club with a budget (no club joined).
u8* Staff_ChooseCoachFor(i32 team, i32 budget);
// The role page of the coach list moved on in a direction (+1 / -1) until
// it shows a role the user still has to fill -> 1, 0 when none (after 5
// steps).
i32 Staff_StepRolePage(i32 direction);
// The coach draft screen's handler (Franchise_Coaches_Scouts_Menu).
void* Staff_CoachDraftMenuHandler(const ScreenMessage& message);
// The pick display (Coach_AIDraft's answer callback).
int Staff_PickDisplayCallback(int event, int value, char* text);
