// The in-game picture: the render slot, the frame renderer and its passes,
// the scene render states and the character pass; the front end's two
// scene frames.
#include "render/gamerender.h"

#include <cstdint>

#include "anim/anim.h"
#include "anim/bat.h"
#include "anim/character.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "core/skeleton.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud_draw.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "render/ballpass.h"
#include "render/drawskin.h"
#include "render/frame.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "render/scene.h"
#include "render/shadows.h"
#include "render/stadiumlights.h"
#include "render/trophyroom.h"

u32 gRenderBatchOpen = 0;

namespace {

// The play state in which GAME shows the previous picture (reset for the
// next batter or play).
constexpr u8 PLAY_STATE_RESET = 8;

// Scene blend settings (the kit's source alpha over inverse source alpha);
// nothing changes them.
u32 sSceneSourceBlend = 5;
u32 sSceneDestinationBlend = 6;

// Clear colours (RGBA): the in-game frame, the trophy room, the shell scene.
constexpr u8 kGameClear[4] = {0, 0, 0, 255};
constexpr u8 kTrophyClear[4] = {0, 0, 0, 255};
constexpr u8 kShellClear[4] = {0, 0, 0, 255};
constexpr int CLEAR_IMAGE_AND_DEPTH = 3;

// Push-buffer options the passes set.
constexpr i32 OPTION_NO_GS_DECOMPRESSION = 1;
constexpr i32 OPTION_TEXTURES_OFF = 2;
constexpr i32 OPTION_ALPHA_OVERRIDE = 4;

CharBody* sDrawnChar = nullptr;
i32 sCharactersDrawn = 0;
std::vector<GameRenderTraceEntry>* sTrace = nullptr;

void Trace(u8 step, i32 detail = 1) {
  if (sTrace) sTrace->push_back(GameRenderTraceEntry{step, detail, nullptr, 0, 0, 0});
}

void* OptionValue(i32 v) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v)); }
i32 OptionByte(void* v) { return static_cast<i32>(reinterpret_cast<std::uintptr_t>(v) & 0xFF); }

RenderCameraHolder* RenderHolder() { return Render_GetCameraHolder(0); }

void Clear(const u8 rgba[4]) { Kit_CameraClear(Main_GetCamera(), rgba, CLEAR_IMAGE_AND_DEPTH); }

// The kit's packets must be done before the push buffer's own stream runs
// (one scratchpad chunk and one device between them). The scratchpad copy
// of a kick finishes inside the kick here, so nothing else waits.
void DrainKitDma() {
  Kit_DmaFlush();
  Kit_DmaWait();
  Kit_DmaFlush();
  Kit_DmaWait();
}

void BeginFrameBatch() {
  gRenderBatchOpen = 1;
  PushBuf_BeginBatch();
}

void EndFrameBatch() {
  gRenderBatchOpen = 0;
  PushBuf_EndBatch();
}

}  // namespace

void GameRender_SetTrace(std::vector<GameRenderTraceEntry>* trace) { sTrace = trace; }

CharBody* CharPass_GetDrawnChar() { return sDrawnChar; }

i32 GameRender_TakeCharactersDrawn() {
  const i32 n = sCharactersDrawn;
  sCharactersDrawn = 0;
  return n;
}

i32 GameRender_IsTraxaView() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  const u8 previous = AppDir_GetPreviousMode(&gAppDirector);
  if (mode == APPDIR_MODE_LASTPITCH || mode == APPDIR_MODE_TRAXA) return 1;
  if (mode == APPDIR_MODE_SWIPE && previous == APPDIR_MODE_TRAXA) return 1;
  if (mode == APPDIR_MODE_PAUSE && previous == APPDIR_MODE_LASTPITCH) return 1;
  return 0;
}

void GameRender_ModeRender(u32 step, u32 frame, u8, f32 dt) {
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_GAME && Game_GetPlayState() == PLAY_STATE_RESET) return;
  GameRender_Frame(step, frame, dt);
}

void GameRender_FrameNotDrawn(u32 frame) {
  const AppMode& m = gAppDirector.table[gAppDirector.current];
  if (m.render != GameRender_ModeRender) return;
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_GAME && Game_GetPlayState() == PLAY_STATE_RESET) return;
  DrawSkin_SetUpdateOnQuery(0);
  if (!GameRender_IsTraxaView()) ShadowSys_UpdateNotDrawn(frame);
  Render_FollowShadowPass(frame);
  Particles_NotDrawn();
}

void Render_UseMainCamera() { Render_SetCameraHolder(0, Main_GetCamera()); }

void Render_SetCameraStates() {
  Kit_RenderStateSet(KIT_RS_CULL_MODE, 2);
  Kit_RenderStateSet(KIT_RS_ZTEST, 1);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Kit_RenderStateSet(KIT_RS_SHADE_MODE, 2);
  Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, sSceneSourceBlend);
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, sSceneDestinationBlend);
  Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
}

i32 Render_BeginSceneCamera() {
  if (!Render_CameraBeginUpdate(RenderHolder())) return 0;
  Render_SetCameraStates();
  return 1;
}

void GameRender_Frame(u32, u32 frame, f32) {
  const bool traxa = GameRender_IsTraxaView() != 0;
  const u8 mode = AppDir_GetMode(&gAppDirector);

  Clear(kGameClear);
  Trace(GAMERENDER_CLEAR);
  PushBuf_BeginPass();
  Trace(GAMERENDER_BEGIN_PASS);
  // The shadow textures skip themselves in the Traxa views; the frame
  // keeps to that too, so no shadow texture is rendered there whatever
  // the shadow system does.
  if (!traxa) ShadowSys_Update(frame);
  Trace(GAMERENDER_SHADOW_TEXTURES, traxa ? 0 : 1);
  // A camera update that did not begin leaves the states as they were;
  // the frame issues every pass either way.
  Render_BeginSceneCamera();
  Trace(GAMERENDER_BEGIN_CAMERA);
  DrainKitDma();
  Trace(GAMERENDER_DRAIN_DMA);
  // The push buffer uploads its own textures: whatever the kit believes
  // resident may be overwritten by them.
  Kit_TexCacheForgetResidency();
  Trace(GAMERENDER_DROP_RESIDENCY);

  BeginFrameBatch();
  Trace(GAMERENDER_BEGIN_BATCH);
  PushBuf_SetOption(OPTION_NO_GS_DECOMPRESSION, OptionValue(0));
  Trace(GAMERENDER_OPTION_ON);
  DynamicObj_RenderMain();
  Trace(GAMERENDER_MAIN_OBJECT);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Trace(GAMERENDER_DEPTH_WRITE);
  Render_DrawBallpark();
  Trace(GAMERENDER_BALLPARK);
  BallPass_Draw(&gBall, 0);
  Trace(GAMERENDER_BALL_OPAQUE);
  Trace(GAMERENDER_CHARACTERS);
  CharPass_DrawAll();
  PushBuf_SetOption(OPTION_NO_GS_DECOMPRESSION, OptionValue(0));
  Trace(GAMERENDER_OPTION_AGAIN);
  DynamicObj_RenderAll(7);
  Trace(GAMERENDER_DYNAMIC_OBJECTS);
  Bat_DrawSwingTrail(&gGameBats[0]);
  Bat_DrawSwingTrail(&gGameBats[1]);
  Trace(GAMERENDER_BATS);
  const bool replayMarkers = mode == APPDIR_MODE_INSTANTREPLAY2 || mode == APPDIR_MODE_CUTSCENE_EDITOR;
  if (replayMarkers) {
    ReplayMarkers_Draw();
  } else {
    BallPass_Draw(&gBall, 1);
    FieldMarkers_Draw();
  }
  Trace(GAMERENDER_MARKERS, replayMarkers ? 1 : 0);
  const bool catchMarker = ActionReplay_IsPlaying() == 0;
  if (catchMarker) CatchMarker_Draw();
  Trace(GAMERENDER_CATCH_MARKER, catchMarker ? 1 : 0);
  EndFrameBatch();
  Trace(GAMERENDER_END_BATCH);
  Bat_SetBonePositions(&gGameBats[0]);
  Bat_SetBonePositions(&gGameBats[1]);
  Trace(GAMERENDER_BAT_BONES);
  PushBuf_EndPass();
  Trace(GAMERENDER_END_PASS);

  StadiumLights_DrawFlares(nullptr);
  Trace(GAMERENDER_FLARES);
  Render_DrawShadowPass(frame);
  Trace(GAMERENDER_SHADOWS);
  Particles_Render();
  Trace(GAMERENDER_PARTICLES);
  Render_CameraEndUpdate(RenderHolder());
  Trace(GAMERENDER_END_CAMERA);
  Transition_Render();
  Trace(GAMERENDER_TRANSITION);
  HUD_RenderWithHudCamera();
  Trace(GAMERENDER_HUD);
  Render_FlipOnVBlank(RenderHolder());
  Trace(GAMERENDER_FLIP);
}

void CharPass_DrawAll() {
  if (GameRender_IsTraxaView()) return;
  // Translucent characters wait until every opaque one is in the batch, so
  // they blend over them; the list holds every listed character, so none
  // is drawn out of turn however many are translucent (order kept).
  CharBody* deferred[CHAR_LIST_CAPACITY];
  i32 deferredCount = 0;
  const i32 count = Char_GetCount();
  for (i32 i = 0; i < count; ++i) {
    CharBody* c = Char_Get(i);
    // The camera looks out of this figure's head: drawing the body would
    // fill the view with its inside. Its shadow pass still draws it.
    if (!c || !c->drawThisFrame || c->firstPerson) continue;
    if (c->opacity == 255)
      CharPass_DrawChar(c, 0);
    else if (deferredCount < CHAR_LIST_CAPACITY)
      deferred[deferredCount++] = c;
  }
  for (i32 i = 0; i < deferredCount; ++i) {
    PushBuf_SetOption(OPTION_ALPHA_OVERRIDE, OptionValue(deferred[i]->opacity));
    CharPass_DrawChar(deferred[i], 0);
  }
  PushBuf_SetOption(OPTION_ALPHA_OVERRIDE, OptionValue(255));
}

i32 CharPass_ModelForChar(const CharBody* character, i32 detailLevel, i32 shadow) {
  if (character && character->model && character->model->kindCopy == 3) return CHARPASS_MODEL_UMPIRE;
  if (shadow) return CHARPASS_MODEL_FAR;
  if (detailLevel == CHAR_LEVEL_NEAR) return CHARPASS_MODEL_NEAR;
  if (detailLevel == CHAR_LEVEL_MIDDLE) return CHARPASS_MODEL_MIDDLE;
  return CHARPASS_MODEL_FAR;
}

void CharPass_DrawChar(CharBody* character, i32 shadow) {
  if (!character || !character->drawThisFrame || !character->model) return;
  sDrawnChar = character;
  const i32 model = CharPass_ModelForChar(character, character->model->detailLevel, shadow);
  void* const savedTextures = PushBuf_GetOption(OPTION_TEXTURES_OFF);
  PushBuf_SetOption(OPTION_TEXTURES_OFF, OptionValue(shadow));
  if (sTrace)
    sTrace->push_back(GameRenderTraceEntry{GAMERENDER_TRACE_CHAR, shadow, character, model,
                                           OptionByte(PushBuf_GetOption(OPTION_ALPHA_OVERRIDE)),
                                           OptionByte(PushBuf_GetOption(OPTION_TEXTURES_OFF))});
  CharModel_Draw(character->model, model, shadow);
  if (!shadow) ++sCharactersDrawn;
  PushBuf_SetOption(OPTION_TEXTURES_OFF, savedTextures);
  sDrawnChar = nullptr;
}

namespace {

// The front-end frames: the scene inside one batch of its own pass.
template <typename DrawFn>
void FrontEndFrame(const u8 clear[4], DrawFn draw) {
  Clear(clear);
  Render_BeginSceneCamera();
  DrainKitDma();
  PushBuf_BeginPass();
  Kit_TexCacheForgetResidency();
  BeginFrameBatch();
  draw();
  EndFrameBatch();
  Kit_TexCacheForgetResidency();
  PushBuf_EndPass();
  Render_CameraEndUpdate(RenderHolder());
}

}  // namespace

void TrophyRoom_RenderFrame() {
  Trace(GAMERENDER_TRACE_TROPHY_ROOM);
  FrontEndFrame(kTrophyClear, [] { TrophyRoom_Draw(); });
}

void ShellScene_RenderFrame() {
  Trace(GAMERENDER_TRACE_SHELL_SCENE);
  FrontEndFrame(kShellClear, [] {
    Render_DrawBallpark();
    Render_DrawShellScene();
  });
}
