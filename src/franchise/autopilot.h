// The franchise autopilot: a franchise's steps driven without a screen, in
// the order the franchise's pages and the season's code take them. Used by
// the tests, the tools and the bench; the game itself never calls it. The
// league, the disc's schedules and the coach table must be loaded.
#pragma once

#include "platform/types.h"

struct AutopilotOptions {
  u8 leagueBudgets = 1;    // 0 "Random", 1 "Standard" (2 "Custom" has its page, not driven here)
  u8 fantasyDraft = 0;     // 0 off
  u8 injuries = 1;
  u8 cpuTrading = 1;
  u8 randomPotential = 0;
  u8 managementDraft = 0;  // the screen's draft is not driven: the computer drafts every staff
  u8 careerOff = 0;        // 1 a plain franchise
  u8 allFictional = 0;
};

// A franchise created with the options, the user's club picked and the
// first season's staff drafted; the franchise generator's fresh seeds come
// from `seed`, so the same seed makes the same franchise. -> 0 when the
// club is outside 0-29 (nothing is created).
int Autopilot_Create(const AutopilotOptions& options, i32 userTeam, u32 seed);
// One off-season: the rollover, the draft class, coach hiring (when the
// coaching staff or scouting is on), the vacancies filled, and the amateur
// draft, whose end releases the pool's prospects into free agency.
void Autopilot_Offseason();
// Coach hiring as the user's "run the remaining rounds" leaves it: the
// five rounds back to back (the user's club bidding as the computer's),
// the hiring ended, then every club's vacant posts filled.
void Autopilot_HireCoaches();
// A draft of the kind from its start to its end with auto-draft on (the
// computer picks for every club, one pick a step as the summary page
// takes them), then the clubs' preparation when the end asks for it.
// Kind 1 is the initial draft (every player in the pool). -> the picks made.
i32 Autopilot_Draft(i32 kind);
// The season's ten-round minor-league draft box, driven to its end with the
// clubs' preparation. -> the picks made.
i32 Autopilot_MinorLeagueDraft();
// The season's owner goals, as the general manager's main menu sets them
// at the season's start (once a season).
void Autopilot_SeasonGoals();
// After a game of the user's club: the owner-goal steps in the order the
// season's bookkeeping takes them (completed, failed, the series goal, the
// spending warning), each prompt answered at once; a completed or failed
// goal's page applies its outcome and the owner's event when it would open
// and closes the goal when it would end. `entry` is the game just played
// (null: no series goal is offered). -> the number of goal pages run.
i32 Autopilot_GoalSteps(const u8* entry);

// Free agency as the screens run it with the user's "run the rest" answer:
// the period opened, its ten days run on auto-run (the user's club bids
// like a computer club), and ended. -> the period's signings.
i32 Autopilot_FreeAgency();
// The user re-signs every player of his club in his last contract year at
// the asking price for the years he wants, one negotiation each, as the
// contracts menu would. -> the number re-signed.
i32 Autopilot_ResignUserPlayers();
// The season's verdict steps, for runs on a scripted season of results
// (the season's code takes them itself when it plays one): the regular
// season's end (manager rating and team awards, attitudes, the clubs'
// wins stored, the history line); after the postseason, as its awards page
// first opens (playoff awards, attitudes, the history line closed); and at
// the season's last dialog (the rating statistics).
void Autopilot_RegularSeasonEnd();
void Autopilot_Postseason();
void Autopilot_SeasonLastDialog();
// The end-of-season main menu's yearly contract step, once a year (the
// record keeps the year it last ran): the contract runs down and an
// extension the owner offers is accepted. -> 1 when the step ran this call.
int Autopilot_YearlyContractStep();
