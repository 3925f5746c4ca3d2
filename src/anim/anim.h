// Animation and characters: what the engine core calls.
#pragma once

// The global switch that makes bone queries bring a stale draw-skin up to
// date first; the mode director clears it around every update and render.
void DrawSkin_SetUpdateOnQuery(int flag);
int DrawSkin_GetUpdateOnQuery();

// The in-game animation memory and the initialisation hook.
#include "platform/types.h"

// The animation module's hook in the in-game initialisation's mode
// handlers; it does nothing.
void Anim_GameInitStep();
// Sets up the in-game animation memory: heaps, the dynamic-loading buffer
// (sizes in bytes) and the residency reset.
void Anim_InitInGame(u32 heapSize, u32 bufferSize);
// Releases the in-game animation memory when a game is left.
void Anim_ShutdownInGame();

struct KitClump;
// For every atomic of the clump that carries skin data, installs the
// player-look callback that picks the body part's texture cells.
void Look_HookSkinAtomics(KitClump* clump);
// Start-up: the twelve shared player textures from the system dictionary.
void Look_InitTextures();

// ---- What the resource manager's load sets call ----
struct PlayerRecord;
struct CharModel;
// The uniform letters indexed by a team's uniform index: "halcdef".
const char* Look_GetDefaultPartSet();
// Puts the shared player textures back on their own rasters and records.
void Look_RestoreTextures();

// ---- Characters and bats, as the game in progress drives them ----
struct GameTeam;
#include "anim/character.h"
#include "anim/bench.h"

// The two bats: 0 the batter's, 1 the on-deck hitter's.
#include "anim/bat.h"

// Remembers both teams' (team, variant) pairs and reads their uniform sets.
void Look_LoadTeamUniforms(i32 homeTeam, i32 homeVariant, i32 awayTeam, i32 awayVariant);
// Locks the ten player texture sets of each team in video memory.
void Look_LockPlayerTextures();
// The action picker's motion-rotation counter back to 0.
void Motion_ResetRotationCounter();
