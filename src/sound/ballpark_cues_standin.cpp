// Stand-ins for the organ's, announcer's and umpire's cue choosers until
// they exist: logged (a batter as his lineup position, -1 none), nothing
// plays.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "sound/ballpark_cues.h"

// Passes each cue request to StandIn_Log under its own name and plays nothing. The strike and ball
// counts and the batter's lineup position go along as the logged number, and a null batter is
// accepted and logged as -1. No state is kept here, so the calls may come in any order.
void OrganPA_AnnounceBatter(Player* player) {
  StandIn_Log("OrganPA_AnnounceBatter", player ? player->lineupPosition : -1);
}
void OrganPA_ResetAtBat() { StandIn_Log("OrganPA_ResetAtBat"); }
void OrganPA_OnPitchStart() { StandIn_Log("OrganPA_OnPitchStart"); }
void OrganPA_OnPitch() { StandIn_Log("OrganPA_OnPitch"); }
i32 OrganPA_MaybeHomeChant() {
  StandIn_Log("OrganPA_MaybeHomeChant");
  // 0 tells the caller that no chant played.
  return 0;
}
void OrganPA_MaybeInningChant() { StandIn_Log("OrganPA_MaybeInningChant"); }
void OrganPA_PlaySceneChant() { StandIn_Log("OrganPA_PlaySceneChant"); }
void OrganPA_PlayAnnouncerLine() { StandIn_Log("OrganPA_PlayAnnouncerLine"); }
void OrganPA_CallStrike(i32 strikes) { StandIn_Log("OrganPA_CallStrike", strikes); }
void OrganPA_CallBall(i32 balls) { StandIn_Log("OrganPA_CallBall", balls); }
void OrganPA_CallOut() { StandIn_Log("OrganPA_CallOut"); }
void OrganPA_CallFoul() { StandIn_Log("OrganPA_CallFoul"); }
void OrganPA_OnStrikeout() { StandIn_Log("OrganPA_OnStrikeout"); }
void OrganPA_OnEvent15() { StandIn_Log("OrganPA_OnEvent15"); }
