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

// ---- What the resource manager's load sets call ----
struct PlayerRecord;
struct CharModel;
// The uniform letters indexed by a team's uniform index: "halcdef".
const char* Look_GetDefaultPartSet();
// Puts the player-look textures back on their own rasters and records.
void Look_RestoreUniformTextures();
// Binds the player record to the character model, loading and applying
// his look; with force set even when the record is unchanged.
void CharModel_SetPlayer(CharModel* model, const PlayerRecord* record, int force);
