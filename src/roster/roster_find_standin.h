// Test control of the stand-in of roster_find_standin.cpp (removed with
// it): the candidate every search answers (null: none).
#pragma once

struct PlayerRecord;
void Roster_StandInSetBestForPosition(PlayerRecord* record);
