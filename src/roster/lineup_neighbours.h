// What the lineups, the lineup builder, the rotation and the checks ask of
// the subsystems around them. Each is implemented by its owner; until an
// owner exists a stand-in in the owner's folder answers (docs/stand-ins.md).
// Replay_ClearAvailable is in camera/camera.h.
#pragma once

#include "platform/types.h"

struct PlayerRecord;
struct GameTeam;
struct Player;
struct CharModel;

// Game state: the team's on-field player whose record is that one (null
// when none); a player's character body (null when he has none) and the
// record he plays from.
Player* Team_FindPlayerByRoster(GameTeam* team, const PlayerRecord* record);
CharModel* Player_GetCharModel(Player* player);
PlayerRecord* Player_GetRecord(const Player* player);

// Substitution screens: their lineup-changed flag.
void SubScreen_MarkLineupChanged();

// Characters: binds a record and its look to a character model.
void CharModel_BindPlayer(CharModel* model, const PlayerRecord* record);

// Resources: loads a player's head and binds it to his model (forced).
void Resources_LoadPlayerHead(const PlayerRecord* record, CharModel* model);

// Roster moves: the best healthy candidate of a club for a position code
// (bench flag 1: the club's own bench), null when none.
PlayerRecord* Roster_FindBestForPosition(i32 team, i32 position, int bench);
