// What the players and teams on the field ask of the subsystems around
// them. Each is implemented by its owner; until an owner exists a stand-in
// in the owner's folder answers (docs/stand-ins.md).
#pragma once

#include "platform/types.h"

struct GameTeam;
struct Player;
struct PitchingState;
struct CharBody;
struct CharModel;
struct PlayerRecord;

// Umpires and base coaches: the side's two coaches as players of kind 2;
// an umpire character's own number (-1 when it is none).
void BaseCoach_Create(GameTeam* team);
i32 Ump_GetNumber(const CharBody* character);
// The catcher's per-step update.
void Catcher_Update(Player* player);
// Characters: the side's pitching record for its current pitcher; the
// selected slot's pitch type (-1 none); a look rebuilt for the player; a
// base coach's look from the team id and uniform choice; a model's
// sequencer released.
void Motion_SetupPitcher(GameTeam* team);
i32 Motion_GetSelectedPitchKind(const PitchingState* state);
void Look_ApplyPlayer(CharModel* model, const Player* player);
struct PlayerLook;
struct HeadModelHandle;
void Look_Build(PlayerLook* look, HeadModelHandle* head, const PlayerRecord* record, i32 role, i32 team, i32 variant,
                i32 lefty);
void CharModel_ReleaseSequencer(CharModel* model);
// The pitcher's resident delivery motions released when he leaves.
void Pitcher_ReleaseMotions(GameTeam* team, const PlayerRecord* record);
// Substitution screens' computer decisions: a pitching change now (1 when
// made) and the batting side's substitutions for this batter.
int SubScreen_AiConsiderPitchingChange(i32 side);
void SubScreen_AiCheckSubstitutions(i32 side, i32 battingIndex, i32 flag);
