// The sportsmanship record of an online match: both players' pause and
// pitch clocks and their counts of unsporting play. One instance, reset
// when a team is chosen for a match and when a forfeit is declined; never
// saved.
#pragma once

#include "platform/types.h"

struct EventMessage;

// The ten counters of a player, in this order.
enum SportCounter : i32 {
  SPORT_PICKOFFS_AT_BAT,
  SPORT_PICKOFFS_INNING,
  SPORT_PICKOFFS_GAME,
  SPORT_HIT_BATTERS_INNING,
  SPORT_HIT_BATTERS_GAME,
  SPORT_WALKS_INNING,
  SPORT_WALKS_GAME,
  SPORT_SELECTION_TIMEOUTS,
  SPORT_DELIVERY_TIMEOUTS,
  SPORT_DISCONNECTS,
  SPORT_COUNTER_COUNT,
};
enum SportOffence : i32 {
  SPORT_OFFENCE_PICKOFF,
  SPORT_OFFENCE_HIT_BATTER,
  SPORT_OFFENCE_WALK,
  SPORT_OFFENCE_SELECTION,
  SPORT_OFFENCE_DELIVERY,
  SPORT_OFFENCE_DISCONNECT,
  SPORT_OFFENCE_COUNT,
};

struct SportsmanshipRecord {
  f32 localPauseTime;   // s
  f32 selectionTime;    // s
  f32 deliveryTime;     // s
  f32 remotePauseTime;  // s
  i32 local[SPORT_COUNTER_COUNT];
  i32 remote[SPORT_COUNTER_COUNT];
  u8 outOfPauseTimeHandled;
  u8 extensionUsed;     // this pitch
  u8 offenderIsLocal;   // working flag of the last count
};

const SportsmanshipRecord& Sportsmanship_GetRecord();
void HUD_ResetForfeitCounters();
void Sportsmanship_ExtendDeliveryTime();
void Sportsmanship_CountDisconnect();
void HUD_CountDisconnect();
