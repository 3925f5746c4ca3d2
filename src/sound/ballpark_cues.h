// The organ's, announcer's and umpire's cue choosers as the audio routing
// calls them on play events.
#pragma once

#include "platform/types.h"

struct Player;

void OrganPA_AnnounceBatter(Player* player);
void OrganPA_ResetAtBat();
void OrganPA_OnPitchStart();
void OrganPA_OnPitch();
// -> 1 when a chant played.
i32 OrganPA_MaybeHomeChant();
void OrganPA_MaybeInningChant();
void OrganPA_PlaySceneChant();
void OrganPA_PlayAnnouncerLine();
void OrganPA_CallStrike(i32 strikes);
void OrganPA_CallBall(i32 balls);
void OrganPA_CallOut();
void OrganPA_CallFoul();
// Hooks of the strikeout and the game's first play; they play nothing.
void OrganPA_OnStrikeout();
void OrganPA_OnEvent15();
