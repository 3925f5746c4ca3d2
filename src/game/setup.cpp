// The game set-up: a step machine that the in-game initialisation calls
// once per update step until it answers 0, and the release of a game.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "camera/camera.h"
#include "core/gameinit.h"
#include "core/skeleton.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/game_local.h"
#include "input/pad.h"
#include "league/neighbours.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/pitching_ai.h"
#include "play/play.h"
#include "render/render.h"
#include "render/shadows.h"
#include "render/texture.h"
#include "roster/lineup.h"
#include "screens/situation.h"
#include "sound/sound.h"

// The game block and the play record: cleared by set-up step 0; never saved.
GameBlock gGame;
PlayState gPlayState;
BatObject gGameBats[2];
const i32 kGameTurnMotions[GAME_TURN_MOTIONS] = {688, 689, 687, 684, 683, 686, 685};
f32 gGameTurnFacings[GAME_TURN_MOTIONS];
MotionGroup* gGameMotionGroups[GAME_MOTION_GROUPS];

namespace {

constexpr f32 GAME_FIELD_OF_VIEW = 0.78539819f;  // pi / 4
// Draw-skins of the bats in the world.
constexpr i32 DRAWSKIN_BAT0 = 21;
constexpr i32 DRAWSKIN_BAT1 = 22;
constexpr i32 ANIMATOR_COUNT = 48;
// The sun that casts the characters' shadows: 20 degrees from straight down
// (kit units), intensity 128, every shadow rendered. The shadow system keeps
// a pointer to it for the game.
const ShadowLight kShadowSun[1] = {{SHADOW_LIGHT_DIRECTIONAL, {0.17101f, -0.9396930f, -0.2961980f}, 0.0f, 128, 0}};
// The strike zone of the pitch trace's first pitch, ft.
constexpr f32 TRAXA_ZONE_TOP = 3.917f;
constexpr f32 TRAXA_ZONE_BOTTOM = 1.833f;
// The in-game save's chunk of the inning state: u32 inning, u32 half, u8
// home-team-batting flag, 3 bytes padding.
constexpr i32 SAVE_CHUNK_GAME = 5;
constexpr u32 SAVE_GAME_SIZE = 12;
constexpr u32 LOCK_FLAGS = 16388;
constexpr u32 PADSLOT_WORD_CONTROL = 3;
constexpr u32 PADSLOT_WORD_CONTROL_COPY = 4;
// Motion events: 26 the catch or release point, 33 the end of the action.
constexpr i32 EVENT_RELEASE = 26;
constexpr i32 EVENT_END = 33;
constexpr f32 MIN_RELEASE_TIME = 0.1666667f;
constexpr i32 MOTION_LONG_REACH = 492;
constexpr i32 BONE_LONG_REACH = 58;
constexpr i32 BONE_HAND = 36;
constexpr f32 PI = 3.14159265f;
// First base, ft.
constexpr f32 FIRST_BASE_X = 89.375f;
constexpr f32 FIRST_BASE_Y = 0.625f;

// The set-up's own word between calls: a loader (team or particles) that
// is still busy. Cleared by step 0.
i32 sLoaderStep = 0;
// The game-active flag: set by the in-game initialisation before step 0,
// cleared by Game_Release. Never saved.
i32 sActive = 0;

void SetPadWord(int slot, u32 word, u32 value) {
  PadSlot* pad = Pad_GetSlot(slot);
  pad->shared[word - 1] = value;
}
u32 GetPadWord(int slot, u32 word) { return Pad_GetSlot(slot)->shared[word - 1]; }

// The inning state of a new, saved or situation game (step 21).
void RestoreInningState() {
  u8 chunk[SAVE_GAME_SIZE] = {};
  i32 inning = 0;
  i32 half = 1;
  i8 homeBatting = 0;
  bool restored = false;
  if (SaveGame_ReadInGameChunk(SAVE_CHUNK_GAME, chunk)) {
    inning = static_cast<i32>(ReadLE32(chunk));
    half = static_cast<i32>(ReadLE32(chunk + 4));
    homeBatting = static_cast<i8>(chunk[8]);
    restored = true;
  } else if (ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION) != 0) {
    const u8* situation = Settings_GetSituation();
    inning = static_cast<i32>(ReadLE32(situation + 4 * SITUATION_WORD_INNING));
    half = static_cast<i32>(ReadLE32(situation + 4 * SITUATION_WORD_HALF));
    homeBatting = half != 0 ? 1 : 0;
    restored = true;
  }
  if (restored) {
    // One half back: the first half-inning change re-enters the saved half.
    half -= 1;
    if (half < 0) {
      half = 1;
      inning -= 1;
    }
  }
  gGame.inning = inning;
  gGame.half = half;
  gGame.homeBatting = homeBatting;
  BattingTeam = homeBatting == 1 ? HomeTeam : VisitorTeam;
  FieldingTeam = homeBatting == 1 ? VisitorTeam : HomeTeam;
}

// Whole frames in t seconds. Event times are stored as fractions of the
// motion, so a time on a frame boundary can come back a hair short of it:
// a thousandth of a frame is allowed for that before truncating.
i32 FramesOf(f32 t) { return static_cast<i32>(60.0f * t + 0.001f); }

// Advances the figure's animation by t with root motion as a step of its
// own (a figure's animation advances once per step).
void AdvanceInNewStep(CharBody* body, f32 t) {
  CharModel_ResetAnimation(body->model);
  Char_AdvanceAnimation(body, 1, t);
}

// Plays a motion on the test figure from the origin toward first base,
// advanced by t seconds with root motion.
void PlayFromOrigin(CharBody* body, i32 motion, f32 t) {
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  CharModel_ResetAnimation(body->model);
  Char_Teleport(body, origin);
  f32 toFirst = std::atan2(FIRST_BASE_Y, FIRST_BASE_X);
  if (toFirst > PI) toFirst = PI;
  if (toFirst < -PI) toFirst = -PI;
  Char_SetFacing(body, toFirst);
  if (motion != 0) Char_PlayMotion(body, motion, 0, 1.0f);
  // A motion shows its first frame on the step it is played and moves from
  // the next one on: the play's own evaluation, then t in a step of its own.
  Char_AdvanceAnimation(body, 1, 0.0f);
  AdvanceInNewStep(body, t);
}

void MeasureMotions() {
  DrawSkin_SetUpdateOnQuery(1);
  CharBody* body = Player_GetCharacter(Team_GetPlayer(Team_Get(0), 0));
  if (body) {
    f32 scale = body->scale;
    body->scale = 1.0f;
    for (MotionGroup* group : gGameMotionGroups) {
      if (!group) continue;
      for (i32 i = 0; i < group->count; ++i) {
        MotionMeasure& m = group->entries[i];
        m.releaseFrame = 0;
        m.length = 0;
        std::memset(m.bonePoint, 0, sizeof m.bonePoint);
        std::memset(m.endPosition, 0, sizeof m.endPosition);
        f32 t = DataBody_GetMotionEventTime(m.motion, EVENT_RELEASE);
        if (t < MIN_RELEASE_TIME) t = MIN_RELEASE_TIME;
        PlayFromOrigin(body, m.motion, t);
        // A bone of the skeleton, not a bone slot: read from the draw skin.
        Vec3 bone;
        DrawSkin_GetBonePosition(&body->modelData.drawSkin, m.motion == MOTION_LONG_REACH ? BONE_LONG_REACH : BONE_HAND,
                                 &bone);
        m.bonePoint[0] = bone.x;
        m.bonePoint[1] = bone.y;
        m.bonePoint[2] = bone.z;
        if (m.motion == MOTION_LONG_REACH) m.bonePoint[1] *= 1.75f;
        m.releaseFrame = FramesOf(t);
        m.length = FramesOf(DataBody_GetMotionDuration(m.motion));
        AdvanceInNewStep(body, DataBody_GetMotionEventTime(m.motion, EVENT_END) - t);
        std::memcpy(m.endPosition, body->position, sizeof m.endPosition);
      }
    }
    body->scale = scale;
    for (int i = 0; i < GAME_TURN_MOTIONS; ++i) {
      PlayFromOrigin(body, kGameTurnMotions[i], DataBody_GetMotionDuration(kGameTurnMotions[i]));
      gGameTurnFacings[i] = body->facing;
    }
  }
  DrawSkin_SetUpdateOnQuery(0);
}

void ClearGame(GameSettings* settings, GameOptions* options) {
  gGame = GameBlock{};
  FieldSlot_ClearAll();
  gGame.settings = settings;
  gGame.options = options;
  gGame.paused = 0;
  gGame.timeScale = gGame.targetTimeScale = gGame.rampFactor = 1.0f;
  gPlayState = PlayState{};
  gPlayState.ballFielder = -1;
  AI_ClearState();
  Game_ResetPlayStateFlags();
  sLoaderStep = 0;
}

}  // namespace

// ---- Records ----

i32 GameSettings_GetTeamId(const GameSettings* settings, i32 block) {
  const u8* bytes = reinterpret_cast<const u8*>(settings->word);
  return static_cast<i8>(bytes[block == 0 ? GAMESETTINGS_OFFSET_TEAM0 : GAMESETTINGS_OFFSET_TEAM1]);
}
i32 GameSettings_GetUniform(const GameSettings* settings, i32 block) {
  const u8* bytes = reinterpret_cast<const u8*>(settings->word);
  return bytes[(block == 0 ? GAMESETTINGS_OFFSET_TEAM0 : GAMESETTINGS_OFFSET_TEAM1) + 1];
}
TeamControl* GameOptions_GetTeam(GameOptions* options, i32 team) {
  return reinterpret_cast<TeamControl*>(options->bytes + (team == 0 ? GAMEOPTIONS_TEAM0 : GAMEOPTIONS_TEAM1));
}
i32 GameOptions_GetWord(const GameOptions* options, u32 offset) {
  return static_cast<i32>(ReadLE32(options->bytes + offset));
}
void GameOptions_SetWord(GameOptions* options, u32 offset, i32 value) {
  WriteLE32(options->bytes + offset, static_cast<u32>(value));
}
i32 TeamControl_GetControl(const TeamControl* team) { return team->bytes[TEAMCONTROL_CONTROL]; }
i32 TeamControl_GetController(const TeamControl* team) {
  return static_cast<i32>(ReadLE32(team->bytes + TEAMCONTROL_CONTROLLER));
}

// ---- The set-up ----

void Game_ApplyPadControl(GameOptions* options) {
  for (int slot = 0; slot < 4; ++slot) SetPadWord(slot, PADSLOT_WORD_CONTROL, 1);
  for (i32 team = 0; team < 2; ++team) {
    const TeamControl* control = GameOptions_GetTeam(options, team);
    i32 slot = TeamControl_GetController(control);
    // Controller indexes come from the stored pregame record: any index
    // outside the six slots is ignored rather than written past them.
    if (slot < 0 || slot >= PAD_SLOT_COUNT) continue;
    SetPadWord(slot, PADSLOT_WORD_CONTROL, static_cast<u32>(TeamControl_GetControl(control)));
  }
  for (int slot = 0; slot < 4; ++slot) SetPadWord(slot, PADSLOT_WORD_CONTROL_COPY, GetPadWord(slot, PADSLOT_WORD_CONTROL));
}

void Game_LockPlayfieldTextures() {
  Look_LockPlayerTextures();
  i32 freeCount, lockedCount;
  Render_GetVramCounts(&freeCount, &lockedCount);
  Sys_Printf("Lock playfield textures: free=%d,locked=%d\n", freeCount, lockedCount);
  for (i32 i = 0; KitTexture* texture = Render_GetPlayfieldTexture(i); ++i) {
    const char* name = Kit_TextureGetName(texture);
    if (!name || std::strncmp(name, "c0", 2) != 0) Tex_LockRasterSet(texture, LOCK_FLAGS);
  }
  Render_GetVramCounts(&freeCount, &lockedCount);
  Sys_Printf("pf: free=%d,locked=%d\n", freeCount, lockedCount);
}

i32 Game_SetupStep(GameSettings* settings, GameOptions* options, i32 step) {
  switch (step) {
    case 0:
      ClearGame(settings, options);
      Char_LocateBallparkMarkers();
      gGame.stepCounter = 0;
      gGame.clock = 0.0f;
      BattingAI_Init();
      Render_UseMainCamera();
      Replay_Clear();
      PlayBase_ClearModeAssignees();
      PitchingAI_ResetLook();
      View_Create(&gGame.view, GAME_FIELD_OF_VIEW);
      MatStack_Create(&gGame.matrixStack, Main_GetCamera(), &gGame.view);
      return 1;
    case 1:
      return sLoaderStep != 0 ? 1 : 2;
    case 2:
      Game_ApplyPadControl(options);
      Bat_Init();
      Bat_Create(&gGameBats[0], DataBody_GetDrawSkin(DRAWSKIN_BAT0));
      Bat_Create(&gGameBats[1], DataBody_GetDrawSkin(DRAWSKIN_BAT1));
      return 3;
    case 3:
      DataBody_CreateAnimators(ANIMATOR_COUNT);
      Motion_ResetRotationCounter();
      Ump_Create();
      Char_InitBenches();
      return 4;
    case 4:
      Traxa_ResetTrail(TRAXA_ZONE_TOP, TRAXA_ZONE_BOTTOM);
      if (settings->word[GAMESETTINGS_WORD_HOME_INDEX] == 0) {
        HomeTeam = Team_Get(0);
        VisitorTeam = Team_Get(1);
      } else {
        HomeTeam = Team_Get(1);
        VisitorTeam = Team_Get(0);
      }
      return 5;
    case 5:
      return 6;
    case 6:
      return 9;
    case 9:
      Bullpen_Init();
      Injury_RegisterListener();
      Team_Init(Team_Get(0), reinterpret_cast<const u8*>(settings->word) + GAMESETTINGS_OFFSET_TEAM0,
                GameOptions_GetTeam(options, 0));
      [[fallthrough]];
    case 10:
      sLoaderStep = Team_NextSetupStep(Team_Get(0), sLoaderStep);
      return sLoaderStep != 0 ? 10 : 12;
    case 12:
      return 13;
    case 13:
      return 15;
    case 15:
      Team_Init(Team_Get(1), reinterpret_cast<const u8*>(settings->word) + GAMESETTINGS_OFFSET_TEAM1,
                GameOptions_GetTeam(options, 1));
      [[fallthrough]];
    case 16:
      sLoaderStep = Team_NextSetupStep(Team_Get(1), sLoaderStep);
      return sLoaderStep != 0 ? 16 : 17;
    case 17:
      return 18;
    case 18:
      Look_LoadTeamUniforms(GameSettings_GetTeamId(settings, 0), GameSettings_GetUniform(settings, 0),
                            GameSettings_GetTeamId(settings, 1), GameSettings_GetUniform(settings, 1));
      return 19;
    case 19:
      sLoaderStep = 0;
      Game_LockPlayfieldTextures();
      return 20;
    case 20:
      sLoaderStep = 0;
      return 21;
    case 21:
      Ball_Reset(&gBall);
      RestoreInningState();
      Game_RequestPlayState(PLAYSTATE_HALF_START);
      Cutscene_Init();
      ActionReplay_Init();
      Coll_BuildFenceZones(settings->word[GAMESETTINGS_WORD_BALLPARK]);
      [[fallthrough]];
    case 22:
      sLoaderStep = 0;
      return 24;
    case 24:
      sLoaderStep = Particles_InitStep(sLoaderStep);
      return sLoaderStep != 0 ? 24 : 25;
    case 25:
      ShadowSys_SetLights(kShadowSun, 1);
      [[fallthrough]];
    case 26:
      Transition_Init();
      return 29;
    case 29:
      Audio_PreloadGameEffects();
      GameInit_ClearSubPhase();
      Fielder_FillMotionGroups(gGameMotionGroups);
      MeasureMotions();
      return 30;
    default:  // 30 and above; 7, 8, 11, 14, 23, 27 and 28 are never reached
      return 0;
  }
}

void Game_ReleaseCharacters() {
  DrawSkin_ReleaseSequencer(DataBody_GetDrawSkin(DRAWSKIN_BAT0));
  DrawSkin_ReleaseSequencer(DataBody_GetDrawSkin(DRAWSKIN_BAT1));
}

void Game_Release() {
  gGame.paused = 0;
  Light_DestroySceneLights(&gLightRig);
  Particles_Release();
  Transition_Release();
  Audio_ReleaseGameEffects();
  Game_ReleaseCharacters();
  Audio_ReleaseInGameSets();
  Char_ReleaseAll();
  DataBody_DestroyAnimators();
  Team_Release(Team_Get(0));
  Team_Release(Team_Get(1));
  sActive = 0;
}

void Game_SetActive(i32 flag) { sActive = flag; }
i32 Game_IsActive() { return sActive; }
void Game_SetKeepCount(i32 flag) { gGame.keepCount = flag; }
i32 Game_GetKeepCount() { return gGame.keepCount; }
