// The in-game picture: the render slot of the in-game modes, the frame
// renderer with its order of passes, the scene render states of the render
// camera, the character pass, and the two front-end scene frames (trophy
// room and the shell's ballpark background). Main thread only, after the
// frame's update steps.
#pragma once

#include <vector>

#include "platform/types.h"

struct Ball;
struct CharBody;

// Render slot of every in-game mode (GAME, SLOMO, CUTSCENE2, ACTIONREPLAY,
// PAUSE, INSTANTREPLAY2, SWIPE, LASTPITCH, TRAXA, CUTSCENE_EDITOR). In GAME
// with play state 8 nothing is drawn and nothing is flipped (the previous
// picture stays); otherwise one GameRender_Frame.
void GameRender_ModeRender(u32 step, u32 frame, u8 mode, f32 dt);
// One in-game picture: clear, shadow textures, the opaque scene in one
// push-buffer batch, flares, projected shadows, particles, the transition
// overlay, the HUD and the flip on the next vertical blank.
void GameRender_Frame(u32 step, u32 frame, f32 dt);
// A frame the host does not draw (a headless run draws only the pictures
// it writes): what the in-game frame carries to the next one still moves
// on, as if it had been drawn: the shadow textures of this frame and the
// shadows following their casters. Nothing else of the frame is done.
void GameRender_FrameNotDrawn(u32 frame);

// The front end's scenes behind its movie; they end the camera update but
// do not flip (the screen's render slot flips after its movie).
void TrophyRoom_RenderFrame();
void ShellScene_RenderFrame();

// Begins the render camera's update and applies the scene render states.
// -> 1, or 0 when the update did not begin (no state is set then).
i32 Render_BeginSceneCamera();
// Cull back faces, depth test and write on, Gouraud, vertex alpha on, the
// scene blend (source alpha over inverse source alpha), bilinear filter.
void Render_SetCameraStates();

// The character pass: every character drawn this frame, opaque ones first,
// translucent ones (opacity below 255) after them in list order, each with
// its opacity as the push buffer's alpha override; the override is 255
// afterwards.
void CharPass_DrawAll();
// Draws one character (when it exists and is drawn this frame) with the
// model of its detail level; shadow 1 draws it untextured with the lowest
// detail model (a shadow caster).
void CharPass_DrawChar(CharBody* character, i32 shadow);
// The in-game model id of a character: 8 for an umpire, 2 for a shadow
// caster, else 0 at detail level 0, 1 at level 5 and 2 at any other.
i32 CharPass_ModelForChar(const CharBody* character, i32 detailLevel, i32 shadow);
// The character being drawn (null outside a character draw): the draw
// callbacks of the character model read it.
CharBody* CharPass_GetDrawnChar();

// Model ids of the in-game model table the pass chooses from.
inline constexpr i32 CHARPASS_MODEL_NEAR = 0;    // player_d00
inline constexpr i32 CHARPASS_MODEL_MIDDLE = 1;  // player_d05
inline constexpr i32 CHARPASS_MODEL_FAR = 2;     // player_d07
inline constexpr i32 CHARPASS_MODEL_UMPIRE = 8;  // ump_d00

// 1 between the frame renderer's batch begin and end: draw code that runs
// both inside and outside a batch opens one of its own only when this is 0.
extern u32 gRenderBatchOpen;

// The Traxa views: LASTPITCH or TRAXA, SWIPE entered from TRAXA, PAUSE
// entered from LASTPITCH. The character pass, the shadow textures, the
// projected shadows and the opaque ball skip themselves in them.
i32 GameRender_IsTraxaView();

// Characters the character pass has drawn (shadow casters not counted)
// since the last call; the count starts again at 0.
i32 GameRender_TakeCharactersDrawn();

// ---- A trace of one frame's passes (diagnostics and tests) ----
// Steps of GameRender_Frame in their order (1-28); a character draw of the
// character pass is recorded as GAMERENDER_TRACE_CHAR; the front-end
// frames record one entry each.
enum : u8 {
  GAMERENDER_CLEAR = 1,
  GAMERENDER_BEGIN_PASS,
  GAMERENDER_SHADOW_TEXTURES,
  GAMERENDER_BEGIN_CAMERA,
  GAMERENDER_DRAIN_DMA,
  GAMERENDER_DROP_RESIDENCY,
  GAMERENDER_BEGIN_BATCH,
  GAMERENDER_OPTION_ON,
  GAMERENDER_MAIN_OBJECT,
  GAMERENDER_DEPTH_WRITE,
  GAMERENDER_BALLPARK,
  GAMERENDER_BALL_OPAQUE,
  GAMERENDER_CHARACTERS,
  GAMERENDER_OPTION_AGAIN,
  GAMERENDER_DYNAMIC_OBJECTS,
  GAMERENDER_BATS,
  GAMERENDER_MARKERS,
  GAMERENDER_CATCH_MARKER,
  GAMERENDER_END_BATCH,
  GAMERENDER_BAT_BONES,
  GAMERENDER_END_PASS,
  GAMERENDER_FLARES,
  GAMERENDER_SHADOWS,
  GAMERENDER_PARTICLES,
  GAMERENDER_END_CAMERA,
  GAMERENDER_TRANSITION,
  GAMERENDER_HUD,
  GAMERENDER_FLIP,
  GAMERENDER_STEP_COUNT = GAMERENDER_FLIP,
  GAMERENDER_TRACE_CHAR = 100,
  GAMERENDER_TRACE_TROPHY_ROOM,  // a front-end frame of the trophy room
  GAMERENDER_TRACE_SHELL_SCENE,  // a front-end frame of the shell's ballpark
};
// One entry. Steps: detail 1 when the step did its work, 0 when it skipped
// it (shadow textures and catch marker), for the markers 1 the replay
// markers and 0 the field markers and the second ball. Character draws:
// the character, its model id, and the push buffer's alpha override and
// textures-off option as they were during the draw.
struct GameRenderTraceEntry {
  u8 step;
  i32 detail;
  const CharBody* character;
  i32 model;
  i32 alphaOverride;
  i32 texturesOff;
};
// Records into the vector while it is set (null stops recording).
void GameRender_SetTrace(std::vector<GameRenderTraceEntry>* trace);

// ---- The passes of the frame built beside it ----
// The ballpark: the scene states, then the ballpark clump.
void Render_DrawBallpark();
