// The confidence changes the "Game Stats" listener makes during a played
// game, by the moment at which each is made. Each names its players
// through the box score (the batter, the fielding block's current pitcher,
// or the line given) and goes through GStats_AdjustConfidence, so none
// acts with the option off, under the quick simulation or in Ziv Azuz.
#pragma once

#include "platform/types.h"

struct GamePlayerLine;

void Confidence_OnStrike(u32 kind);  // 1 swinging, 2 looking
void Confidence_OnBall();
void Confidence_OnWalk();
void Confidence_OnHitByPitch();
void Confidence_OnError();
// Any out: the pitcher's retired-in-a-row count reaching 5, 10, 15, 20.
void Confidence_OnOut();
void Confidence_OnThirdOut();
void Confidence_OnThrowOut(const GamePlayerLine* thrower);
void Confidence_OnRunnerOutDuringPitch(const GamePlayerLine* runner);
void Confidence_OnBatterOut();
void Confidence_OnStrikeout();
// Ends of a turn at bat.
void Confidence_OnSacrificeBunt();
void Confidence_OnOutWithRunnersInScoringPosition();
void Confidence_OnDoublePlay();
void Confidence_OnHit();
// Credits made final.
void Confidence_OnRunBooked(const GamePlayerLine* runner);
void Confidence_OnRbiCredited(const GamePlayerLine* batter);
void Confidence_OnStolenBaseCredited(const GamePlayerLine* runner);
