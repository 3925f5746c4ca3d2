// A change of the sides' control during a game.
#pragma once

struct GameOptions;

// Each side's control flag and controller index from the set-up's two
// TeamControl halves into the teams' own records, then the controllers'
// control words (Game_ApplyPadControl).
void Team_ApplyControlSetup(GameOptions* setup);
