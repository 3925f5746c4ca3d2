// The commentary's notes of the ball in play: what the contact and the
// predicted flight said about the batted ball, what the first calls of the
// play chose, and the catch of the pitch. Reset with the pitch notes at
// every pitch set-up.
#pragma once

#include <vector>

#include "platform/types.h"

struct Player;

struct BallInPlayNotes {
  // Written by the contact (Comment_NoteContact).
  u32 contactA;          // the batted-ball kind of the contact event
  u32 contactB;          // the contact's landing zone
  // Written by the batted-ball call (CommentSel_OnBattedBall).
  u32 kind;              // 0 bunt, 3 and 4 flies, 5 grounder, 6 liner
  f32 landingDistance;   // ft from home plate to the predicted first landing
  f32 landingHeading;    // degrees: 0 the first-base line, 90 the third-base line
  u8 landingZone;
  i32 heightMark;        // the flight's highest point, whole feet
  u32 nearLine;          // lands fair within 5 ft of a foul line
  u32 bounceToWall, flyOffWall, bounceOutOfPark;
  u32 baseSceneNote;     // the batter-on-base scene's note, cleared by the call
  u8 lineVariant;        // 1: the generic line by kind was used
  u8 foulCallNote;       // 2 after a foul-ball line
};
extern BallInPlayNotes gBallInPlayNotes;
// The home-run call note (1 after the home-run flight line spoke, until the
// next batter) is gBatterBattedFlag of comment_state.h; the bases the
// fair-ball call predicts and the fielder of the last catch are pitch notes
// there too, as the base-running lines read them.

void Comment_ResetBallInPlayNotes();

// ---- The batted-ball call's parts ----
// Sets the line-variant byte: 0 on eight draws in ten, else 1. -> the draw.
i32 Comment_DrawBattedBallVariant();
// 1 when the contact's speed value (exit speed / 5) is above 23.
i32 Comment_IsHardHit();
i32 Comment_IsFoulLanding();
// The fair-ball call's estimate of the bases the hit is worth.
i32 Comment_EstimateHitBases();
i32 Comment_LandedInZoneSetK();
i32 Comment_IsDownTheLine();
// The height class of a 5 x 5 cell: top row 1, bottom row 4, else 2.
i32 Comment_PitchHeightClass(i32 cell);

// The batted-ball call's lines (-> 1 when a line was played).
i32 Comment_HighFlyLine(i32 zone);
i32 Comment_LowFlyLine(i32 zone);
i32 Comment_HardGroundBallLine(i32 zone);
i32 Comment_GroundBallLine(i32 zone);
i32 Comment_BattedBallKindLine(u32 kind, i32 zone);
void CommentSel_HomeRunFlight();
void CommentSel_FoulBallFlight(u32 kind, i32 zone, i32 heightMark);
i32 Comment_FoulLineByZone(u32 kind, i32 zone, i32 heightMark);
i32 Comment_FoulLineByKind(u32 kind, i32 zone, i32 heightMark);
i32 Comment_FoulPopIntoStandsLine();
i32 Comment_FoulLinerLine();
i32 Comment_FoulFlyLine();
i32 Comment_FoulBehindZoneLine(i32 zone);
i32 Comment_FoulZoneLine(i32 zone);
// The foul-swing table's line (2384 when no row matches).
i32 Comment_FoulSwingLine();

// Test hooks: every line id and raw clip of the tables and lists above,
// appended (with repeats).
void Comment_ListBattedBallIds(std::vector<i32>* lines, std::vector<i32>* clips);
void Comment_ListFairBallIds(std::vector<i32>* lines);
void Comment_ListCatchIds(std::vector<i32>* lines, std::vector<i32>* clips);
