// After the play: the batter's record and milestone lines, the small lines
// the batter-on-base scene leans on, the play-result scene lines and the
// home-run replay's candidates.
#pragma once

#include <vector>

#include "platform/types.h"

struct Player;

// ---- The batter's records and milestones (Comment_GetBatterRecordLine is
// in selectors.h) ----
// The home-run milestones: career total -> line, scanned whole.
i32 Comment_HomeRunMilestoneLine(i32 careerHomeRuns);

// ---- Batter-on-base support ----
// Each -> 1 when the landing zone at contact is in the set.
i32 Comment_LandedInZoneSetA();
i32 Comment_LandedInZoneSetB();
i32 Comment_LandedInZoneSetC();
i32 Comment_LandedInZoneSetD();
i32 Comment_LandedInZoneSetE();
i32 Comment_LandedInZoneSetF();
i32 Comment_LandedInZoneSetG();
i32 Comment_LandedInZoneSetH();
i32 Comment_LandedInZoneSetI();
i32 Comment_LandedInZoneSetJ();
// The batter's hot or cold zone at the last pitch (-> 1 when it spoke).
i32 CommentSel_BatterZoneLine();
// A line on the kind of hit (2-12; -> 1 when it spoke).
i32 CommentSel_PlayKindLine(i8 playKind);
// The batter's second name variant on kind 5 (-> 1 when it spoke).
i32 Comment_PlayBatterVariantClip2(i8 kind);
// Kept places of the scene's line order; they speak nothing (-> 0).
i32 Comment_BatterClipLineA(i8 kind);
i32 Comment_BatterClipLineB(i8 kind);
i32 Comment_NoLineYet();

// ---- The runners noted at the pitch start, after the play ----
bool Comment_FirstRunnerOnSecond();
bool Comment_FirstRunnerOnThird();
bool Comment_FirstRunnerScored();
bool Comment_SecondRunnerOnThird();
bool Comment_RunnersMovedUpOne();
bool Comment_ThirdRunnerScored();
// The runner on third at the pitch start, else second, else first; null.
Player* Comment_LeadRunnerAtPitchStart();

// ---- Play-result scenes ----
void CommentSel_FieldedByLine();
void CommentSel_GroundOutLine();
void CommentSel_RunScoringGroundOut();
void CommentSel_RunnerHeldLine();

// ---- The home-run replay's candidates (-> a line id, or -1) ----
i32 Comment_BallparkObjectLine();
i32 Comment_HomeRunScoreLine();
i32 Comment_HomeRunDirectionLine();
i32 Comment_HomeRunCountLine();
i32 Comment_HomeRunPitchLine();
i32 Comment_BallparkEvent82Line();
i32 Comment_GrandSlamScoreLine();
i32 Comment_MultiHomerLine();
// A raw clip, or -1; a clip found is used up.
i32 Comment_GetBatterVariantClip3();

// Test hooks: every line id and raw clip these selectors can choose,
// appended (with repeats).
void Comment_ListRecordLineIds(std::vector<i32>* lines);
void Comment_ListPlayResultIds(std::vector<i32>* lines);
