// Rendering and the ballpark scene: what the engine core calls.
#pragma once

#include "platform/types.h"

struct KitCamera;
struct KitTexture;

// A render-layer camera holder: 0 gets the main camera, 1 the scene camera.
struct RenderCameraHolder {
  KitCamera* camera;
};

// Waits until the vertical-blank counter changes, remembers it, shows the
// holder's camera raster when a holder is given and shows the frame.
void Render_FlipOnVBlank(RenderCameraHolder* holder);
// The in-game render slot of the game, replay, pause and cut-scene modes.
void Game_Render(u32 step, u32 frame, u8 mode, f32 dt);
// Update slot of the SWIPE mode.
void Swipe_UpdateMode(f32 dt);
int PushBuffer_Setup(u32 a, u32 b, u32 c, u32 d);
int SkinPlugin_Attach();
int MatPlugin_Attach();
int TexturePlugin_Attach();
// Registers the renderer's seven pipeline descriptions (ids 0x1001, 0x1002,
// 0x1003, 4, 5, 6, 7) with the kit's pipeline-delivery plugin.
int Render_RegisterPipelineDescriptions();
void Render_SetCameraHolder(int holder, KitCamera* camera);
RenderCameraHolder* Render_GetCameraHolder(int holder);
// Reads a texture by name, ".kvq" then ".dds" along the image path.
KitTexture* TextureReadByName(const char* name, const char* maskName);

// ---- What the in-game initialisation and the game's release call ----
struct GameSettings;
// The scene light rig (one, built at start-up) and its scene lights.
struct LightRig;
extern LightRig gLightRig;
// Prepares the rig when a game initialisation starts.
void LightRig_Prepare(LightRig* rig);
// Removes the rig's existing lights from the world and destroys them.
void LightRig_DestroyLights(LightRig* rig);
// Creates the scene lights (ambient and directionals) for the settings.
void Light_CreateSceneLights(LightRig* rig, GameSettings* settings);
// Steps of the in-game initialisation table: -> next state, 0 when done.
i32 DataBody_RwLoad(i32 state, GameSettings* settings);
i32 Ren_Load(i32 state, GameSettings* settings);
i32 DataBody_InitWorldDrawSkins(i32 state, GameSettings* settings);
i32 DataBody_InitHUDDrawSkins(i32 state, GameSettings* settings);
// Tears the ballpark scene down when a game is left.
void Ren_Unload();
// The in-game model data's set-up call during the initialisation, and its
// release when a game is left.
void DataBody_GameInitHook();
void DataBody_Release();
// Sets up the animated-texture sequences of the current dictionary.
void AnimTex_SetupGame();
// Clears the particle module's state word.
void Particle_ResetState();
// Registers the ballpark dynamic objects' listener "DynamicObjects".
void DynObj_RegisterListener();
