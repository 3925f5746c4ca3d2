// Test controls of the stand-in of team_roster_standin.cpp (removed with
// it): places a player object with a record and a body (null: none) on a
// team; the reset empties the field.
#pragma once

struct GameTeam;
struct Player;
struct PlayerRecord;
struct CharModel;

void Team_StandInPlacePlayer(GameTeam* team, const PlayerRecord* record, Player* player, CharModel* model);
void Team_StandInClearPlaced();
