// The player preview beside the editor's pages: its figure and look, the
// motion cycle and the three poses, the camera's framing and glide, the
// draw into the page's window and the "Loading..." dialog.
#include "screens/editpreview.h"

#include <cstring>

#include "anim/animdata.h"
#include "anim/bat.h"
#include "anim/character.h"
#include "anim/look.h"
#include "anim/motion.h"
#include "base/mem.h"
#include "core/skeleton.h"
#include "base/str_format.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "frontend/drawlist.h"
#include "frontend/optlist.h"
#include "league/playerrecord.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "render/databody.h"
#include "render/drawskin.h"
#include "render/gamerender.h"
#include "render/lights.h"
#include "render/pushbuf.h"
#include "render/pushbuf_look.h"
#include "render/render.h"
#include "resource/rendercam.h"
#include "resource/resource.h"
#include "screens/createdplayers.h"

// ---- Tables ----

const i32 gPreviewCycle[PREVIEW_CYCLE_MOTIONS] = {1216, 1193, 1194, 1195, 1197, 1196, 1198, 1199, 1212, 1214};

// By appearance row: {pose, focus}.
const PreviewFraming gPreviewFraming[3][PREVIEW_FRAMING_ROWS] = {
    // PREVIEW_SET_PITCHERS: the three pitching poses first.
    {{1, 12}, {2, 12}, {3, 12}, {-1, 13}, {0, 13}, {1, 18}, {-1, 20}, {1, 20}, {1, 20}, {1, 20}, {0, 3}, {0, 3},
     {1, 3}},
    // PREVIEW_SET_CATCHERS
    {{1, 12}, {-1, 13}, {-1, 13}, {0, 13}, {1, 18}, {1, 20}, {1, 20}, {0, 20}, {0, 20}, {1, 20}, {0, 3}, {0, 3},
     {1, 3}},
    // PREVIEW_SET_OTHERS
    {{1, 12}, {-1, 13}, {0, 13}, {1, 18}, {-1, 20}, {1, 20}, {1, 20}, {0, 20}, {0, 20}, {1, 20}, {0, 3}, {0, 3},
     {1, 3}},
};

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr f32 kDegreesToRadians = 0.017453292f;
constexpr i32 kFirstBase = 3;
constexpr i32 kFirstBaseRowFrom = 4, kFirstBaseRowTo = 3;
constexpr i32 kStartStance = 113;  // the batting stance's motion before a record is read
// The preview's own animation phase: one figure's sequencer and a few
// motions loaded on demand (bytes).
constexpr u32 PREVIEW_ANIM_HEAP = 256 * 1024;
constexpr u32 PREVIEW_ANIM_BUFFER = 256 * 1024;

// The camera: a narrow lens (radians), the clip planes (the kit's
// centimetres) and the view window, 0.5 x 0.825 scaled by the window's
// share of the 640 x 448 screen.
constexpr f32 kViewAngle = 0.2967f;
constexpr f32 kClipNear = 15.0f, kClipFar = 1500.0f;
constexpr f32 kWindowBase = 0.5f * 0.825f;
constexpr f32 kScreenWidth = 640.0f, kScreenHeight = 448.0f;

// Framing per focus bone (feet from the bone): where the camera looks and
// where its eye stands. The figure faces the eye (+x); the eye stands a
// little above what it frames, closer for the small parts.
struct FocusFraming {
  u8 bone;
  f32 target[3];
  f32 eye[3];
};
constexpr FocusFraming kFocusFraming[] = {
    {PREVIEW_FOCUS_BODY, {0.0f, 0.0f, -0.3f}, {16.0f, -2.5f, 1.5f}},    // the whole figure
    {PREVIEW_FOCUS_HEAD, {0.0f, 0.0f, 0.1f}, {5.0f, -0.8f, 0.5f}},      // the head and cap
    {PREVIEW_FOCUS_ELBOW, {0.0f, 0.0f, -0.2f}, {6.0f, -1.2f, 0.6f}},    // arm and elbow
    {PREVIEW_FOCUS_HAND, {0.0f, 0.0f, 0.0f}, {5.5f, -1.0f, 0.6f}},      // hands, gloves, wrist bands
    {PREVIEW_FOCUS_FOOT, {0.0f, 0.0f, 0.6f}, {6.0f, -1.5f, 2.0f}},      // feet, socks and shoes
};
constexpr i32 kFocusCount = static_cast<i32>(sizeof kFocusFraming / sizeof kFocusFraming[0]);
static_assert(kFocusCount == 5, "one framing per focus bone");

// The model's turn (degrees about x, y, z): the figure faces the eye.
constexpr f32 kModelTurn[3] = {0.0f, 0.0f, 0.0f};

// The preview's light set (rig set 1 while it draws): a warm key light
// from the eye's side and above, a cool fill and a soft sky.
constexpr LightSet kPreviewLights = {
    {-0.55f, -0.55f, -0.63f},         // Inf_dir
    {235.0f, 225.0f, 210.0f, 255.0f}, // Inf_diffuse_color
    {40.0f, 40.0f, 40.0f, 255.0f},    // Inf_bump_specular_color
    8,                                // Inf_bump_specular_power
    {30.0f, 30.0f, 30.0f, 255.0f},    // Inf_flat_specular_color
    16,                               // Inf_flat_specular_power
    {0.0f, 0.0f, 1.0f},               // Hemi_axis
    {120.0f, 125.0f, 140.0f, 255.0f}, // Hemi_top_color
    {70.0f, 62.0f, 55.0f, 255.0f},    // Hemi_bottom_color
    0.55f,                            // Self_shadow_ambient
    1.0f,                             // Skin_sat_factor
    {0.6f, 0.4f, -0.2f},              // Fill_dir
    {60.0f, 70.0f, 90.0f, 255.0f},    // Fill_diffuse_color
};

// The preview: cleared at the shell's start; its figure and camera live
// while it is started. Never saved.
struct Preview {
  PreviewStatus status;
  const PlayerRecord* record;
  i32 initialised;
  CharBody body;
  DrawSkin batSkin;
  BatObject bat;    // in the figure's hand while a motion with a bat plays
  i32 batCreated;
  i32 ownPhase;     // the preview opened the animation phase itself
  i32 aimPending;   // the camera is aimed at once at the next update
  i32 poseMotion[PREVIEW_POSES];
  i32 residentMotion[PREVIEW_POSES];
  u8 poseAtPlay[PREVIEW_POSES];
  char handAtPlay;  // the batting hand the motion was picked with
  i32 stancePlaying;
  LightSet lights;
  LightSet savedLights;
  KitCamera* camera;
  // The window of this frame's draw (raster pixels); set by the sprite
  // request, read by the draw it records.
  i32 window[4];
};
Preview s;

// The record shown: the one handed over, else the editor's working copy.
const PlayerRecord* Shown() { return s.record ? s.record : &EditPlayer_GetState()->work; }

void ClearStatus() {
  s.status = PreviewStatus{};
  s.status.motion = -1;
  s.status.heapMark = -1;
  s.status.camera.up[2] = 1.0f;
}

CharModel* Model() { return &s.body.modelData; }

char BattingHand(const PlayerRecord* r) { return r ? PR_GetChar(r, PR_BATS) : 'R'; }

bool IsPitcher(const PlayerRecord* r) { return r && PR_GetI8(r, PR_POSITION) == 1; }

// The pose motions of the record: the stance, the windup and the stretch
// delivery by the stored indices.
void LookUpPoseMotions() {
  const PlayerRecord* r = Shown();
  s.poseMotion[PREVIEW_POSE_BATTING] = r ? Motion_GetStanceMotion(PR_GetU8(r, PR_BATTING_STANCE)) : kStartStance;
  s.poseMotion[PREVIEW_POSE_WINDUP] = r ? Motion_GetWindupStyleMotion(PR_GetU8(r, PR_WINDUP_STYLE)) : 0;
  s.poseMotion[PREVIEW_POSE_STRETCH] = r ? Motion_GetStretchStyleMotion2(PR_GetU8(r, PR_ARM_SLOT_STYLE)) : 0;
}

// Motions loaded on demand are made resident while the preview may play
// them (only inside the animation phase).
void KeepPoseMotionsResident() {
  if (!Anim_GetInGamePool()) return;
  for (i32 p = 0; p < PREVIEW_POSES; ++p) {
    if (s.residentMotion[p] == s.poseMotion[p]) continue;
    if (s.residentMotion[p] > 0) Anim_ReleaseResident(s.residentMotion[p]);
    s.residentMotion[p] = s.poseMotion[p];
    if (s.residentMotion[p] > 0) Anim_MakeResident(s.residentMotion[p]);
  }
}

void ReleasePoseMotions() {
  for (i32& m : s.residentMotion) {
    if (m > 0 && Anim_GetInGamePool()) Anim_ReleaseResident(m);
    m = 0;
  }
}

// The look of the working copy: the fielder's, the catcher's or the first
// baseman's parts by position, the batter's in the batting pose. The
// front end has no team uniforms loaded: the figure wears the shared
// textures as they are.
void BuildLook() {
  CharModel* model = Model();
  PlayerLook* look = &model->look;
  const PlayerRecord* r = Shown();
  Look_Reset(look);
  if (!r) return;
  const bool batting = s.stancePlaying != 0;
  const i32 lefty = EditPlayer_PreviewMirrored(r, batting ? 1 : 0);
  Look_SelectPartLists(lefty, 0, 0);
  look->skinTexture = model->head.skinTexture;
  Look_SetNameAndNumbers(look, r, 0);
  const i32 position = PR_GetI8(r, PR_POSITION);
  if (batting) Look_ComposeBatter(look, r);
  else if (position == 2) Look_ComposeCatcherNoMask(look, r);
  else if (position == kFirstBase) Look_ComposeFirstBase(look, r);
  else Look_ComposeFielder(look, r);
  look->side = -1;  // no uniform swap
}

void PlayMotion(i32 motion, i32 stance) {
  const i32 mirrored = EditPlayer_PreviewMirrored(Shown(), stance);
  Char_PlayMotion(&s.body, motion, mirrored, 1.0f);
  // The bat goes with the motion: the stance's bat motion, none for the
  // others.
  if (s.batCreated) Bat_PlayForMotion(&s.bat, motion, mirrored, &Model()->drawSkin);
  s.status.motion = motion;
  s.status.mirrored = mirrored;
  s.status.loops = 0;
  std::memcpy(s.poseAtPlay, s.status.pose, sizeof s.poseAtPlay);
  s.handAtPlay = BattingHand(Shown());
  s.stancePlaying = stance;
}

// The next motion: the stretch (pitchers only), the windup, the stance,
// else the cycle's next.
void PlayNextMotion() {
  const u8* pose = s.status.pose;
  if (pose[PREVIEW_POSE_STRETCH] && IsPitcher(Shown()) && s.poseMotion[PREVIEW_POSE_STRETCH] > 0) {
    PlayMotion(s.poseMotion[PREVIEW_POSE_STRETCH], 0);
  } else if (pose[PREVIEW_POSE_WINDUP] && s.poseMotion[PREVIEW_POSE_WINDUP] > 0) {
    PlayMotion(s.poseMotion[PREVIEW_POSE_WINDUP], 0);
  } else if (pose[PREVIEW_POSE_BATTING] && s.poseMotion[PREVIEW_POSE_BATTING] > 0) {
    PlayMotion(s.poseMotion[PREVIEW_POSE_BATTING], 1);
  } else {
    s.status.cyclePosition = (s.status.cyclePosition + 1) % PREVIEW_CYCLE_MOTIONS;
    PlayMotion(gPreviewCycle[s.status.cyclePosition], 0);
  }
  BuildLook();
}

const FocusFraming& FramingOf(u8 bone) {
  for (const FocusFraming& f : kFocusFraming)
    if (f.bone == bone) return f;
  return kFocusFraming[0];
}

void BonePosition(u8 bone, f32 out[3]) {
  Vec3 p{0.0f, 0.0f, 0.0f};
  DrawSkin* skin = &Model()->drawSkin;
  if (skin->sequencer) {
    Mat4 m;
    DrawSkin_GetBoneMatrix(skin, bone, &m);
    p = Vec3{m.m[12], m.m[13], m.m[14]};
  }
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Places the preview camera's frame from the eye and target (feet, z up).
void PlaceCamera(KitCamera* camera) {
  RenderCameraView view{};
  std::memcpy(view.eye, s.status.camera.eye, sizeof view.eye);
  std::memcpy(view.target, s.status.camera.target, sizeof view.target);
  view.fov = kViewAngle;
  view.nearClip = kClipNear * RENDERCAM_KIT_TO_FEET;
  view.farClip = kClipFar * RENDERCAM_KIT_TO_FEET;
  // The eye and target may meet before the first framing: nothing to aim.
  const f32 dx = view.target[0] - view.eye[0], dy = view.target[1] - view.eye[1];
  if (dx * dx + dy * dy < 1e-6f) view.eye[0] += 1.0f;
  Resource_ApplyCameraView(camera, &view);
  Kit_CameraSetNearClip(camera, kClipNear);
  Kit_CameraSetFarClip(camera, kClipFar);
}

void SetPose(i32 which, u8 on) { s.status.pose[which] = on; }

void DestroyCamera() {
  if (!s.camera) return;
  KitRaster* raster = Kit_CameraGetRaster(s.camera);
  KitRaster* depth = Kit_CameraGetZRaster(s.camera);
  KitFrame* frame = Kit_CameraGetFrame(s.camera);
  Kit_CameraSetRaster(s.camera, nullptr);
  Kit_CameraSetZRaster(s.camera, nullptr);
  Kit_CameraSetFrame(s.camera, nullptr);
  Kit_RasterDestroy(raster);
  Kit_RasterDestroy(depth);
  if (frame) Kit_FrameDestroy(frame);
  Kit_CameraDestroy(s.camera);
  s.camera = nullptr;
}

void DrawInsert(void*) {
  EditPlayer_DrawPreviewWindow(s.window[0], s.window[1], s.window[2], s.window[3]);
}

}  // namespace

// ---- Rules ----

const PreviewFraming* EditPlayer_GetPreviewFraming(i32 position, i32 row) {
  if (position == kFirstBase && row == kFirstBaseRowFrom) row = kFirstBaseRowTo;
  if (row < 0 || row >= PREVIEW_FRAMING_ROWS) return nullptr;
  const i32 set = position == 1 ? PREVIEW_SET_PITCHERS : position == 2 ? PREVIEW_SET_CATCHERS : PREVIEW_SET_OTHERS;
  return &gPreviewFraming[set][row];
}

f32 EditPlayer_GlideStep(f32 current, f32 wanted) {
  f32 step = (wanted - current) / PREVIEW_GLIDE_DIVISOR;
  if (step > PREVIEW_GLIDE_MAX_STEP) step = PREVIEW_GLIDE_MAX_STEP;
  if (step < -PREVIEW_GLIDE_MAX_STEP) step = -PREVIEW_GLIDE_MAX_STEP;
  return current + step;
}

void EditPlayer_FormatLoadingText(i32 counter, char* out, u32 capacity) {
  if (!out || capacity == 0) return;
  // Characters 3 and 4 are the layout code that sets colour 4: the dots
  // after it are dimmed, so a bright dot walks along the three.
  constexpr char kColour = 3, kDim = 4;
  if (counter > 30) Str_Format(out, capacity, "Loading%c%c...", kColour, kDim);
  else if (counter > 20) Str_Format(out, capacity, "Loading.%c%c..", kColour, kDim);
  else if (counter > 10) Str_Format(out, capacity, "Loading..%c%c.", kColour, kDim);
  else Str_Format(out, capacity, "Loading...");
}

int EditPlayer_PreviewWantsNextMotion(int ended, i32 loops, int posesChanged, int handChanged) {
  return ended || loops >= PREVIEW_LOOPS_BEFORE_NEXT || posesChanged || handChanged ? 1 : 0;
}

int EditPlayer_PreviewMirrored(const PlayerRecord* record, int stance) {
  if (!record) return 0;
  return PR_GetChar(record, stance ? PR_BATS : PR_THROWS) == 'L' ? 1 : 0;
}

// ---- Life ----

const PreviewStatus* EditPlayer_GetPreviewStatus() { return &s.status; }

void EditPlayer_SetPreviewPlayer(const PlayerRecord* record) { s.record = record; }

void EditPlayer_PreviewInit() {
  if (s.initialised) return;
  const PlayerRecord* keep = s.record;
  EditPlayer_StopPreview(0);
  s = Preview{};
  s.record = keep;
  ClearStatus();
  s.lights = kPreviewLights;
  s.initialised = 1;
}

void EditPlayer_PreviewShutdown() {
  EditPlayer_StopPreview(0);
  DestroyCamera();
  s.initialised = 0;
}

void EditPlayer_StartPreview(i32 reload) {
  if (s.status.started) return;
  if (!s.initialised) EditPlayer_PreviewInit();
  ResourceManager* resources = Main_GetResources();
  const PlayerRecord* r = Shown();
  // A selectable head came with the editor's models: only a reload asks.
  const PlayerRecord* source = s.record ? s.record : EditPlayer_GetState()->source;
  const bool selectable = source && PR_GetChar(source, PR_SELECTABLE_HEAD) == 'Y';
  if (r && (reload || !selectable)) Resource_LoadPlayerHead(resources, r);
  ClearStatus();
  s.status.heapMark = Mem_PushMark();
  // The figure's sequencer and any stance loaded on demand need the
  // animation phase; the front end opens its own inside the mark.
  if (!Anim_GetInGamePool() && Anim_IsSetUp()) {
    Anim_InitInGame(PREVIEW_ANIM_HEAP, PREVIEW_ANIM_BUFFER);
    s.ownPhase = 1;
  }
  DataBody_InitPreviewModelEntries();
  DataBody_CreateAnimators(1);
  if (AnimHierarchy* bat = Anim_GetHierarchy(ANIM_HIER_BAT); bat && bat->boneCount > 0 && Anim_GetInGamePool()) {
    DrawSkin_Create(&s.batSkin, bat, Anim_GetBatBank());
    DataBody_BindBat(&s.batSkin);
    Bat_Create(&s.bat, &s.batSkin);
    s.batCreated = 1;
  }
  // The body: a figure of its own, never in the game's character list.
  CharBody* body = &s.body;
  *body = CharBody{};
  body->kind = 1;
  body->record = r;
  body->scale = 1.0f;
  body->opacity = 255;
  body->model = &body->modelData;
  CharModel_Init(body->model, 1, 0, r, 1.0f);
  if (s.batCreated) Bat_SetHolderLook(&s.bat, &Model()->look);
  Char_SetState(body, 1);
  Model()->detailLevel = CHAR_LEVEL_NEAR;
  Model()->highDetail = 1;
  if (r) CharModel_SetPlayer(Model(), r, 1);
  DrawSkin_SetRotation(&Model()->drawSkin, kModelTurn[0] * kDegreesToRadians, kModelTurn[1] * kDegreesToRadians,
                       kModelTurn[2] * kDegreesToRadians);
  LookUpPoseMotions();
  KeepPoseMotionsResident();
  s.status.started = 1;
  s.status.cyclePosition = 0;
  PlayMotion(gPreviewCycle[0], 0);
  BuildLook();
  // The first update, with the figure's first pose built, aims the camera
  // at the whole figure at once; later framings glide.
  s.aimPending = 1;
}

void EditPlayer_StopPreview(i32 release) {
  if (s.status.started) {
    CharModel* model = Model();
    Look_Destroy(&model->look, 0);
    HeadModel_Release(&model->head);
    Char_SetState(&s.body, CHAR_STATE_INACTIVE);
    CharModel_Release(model);
    s.body = CharBody{};
    if (s.batCreated) {
      DataBody_UnbindBat(&s.batSkin);
      DrawSkin_ReleaseSequencer(&s.batSkin);
      s.batSkin = DrawSkin{};
      s.bat = BatObject{};
      s.batCreated = 0;
    }
    DataBody_DestroyAnimators();
    DataBody_ClearPreviewModelEntries();
    ReleasePoseMotions();
    if (s.ownPhase) Anim_ShutdownInGame();
    s.ownPhase = 0;
    Mem_PopMark(s.status.heapMark);
    DestroyCamera();
    s.lights = kPreviewLights;
    ClearStatus();
  }
  if (release) Resource_ReleaseModelTable(Main_GetResources());
}

void EditPlayer_UpdatePreview() {
  if (!s.status.started) return;
  CharBody* body = &s.body;
  CharModel* model = Model();
  // A changed head or record (the editor's rows) is picked up here.
  if (Shown()) CharModel_SetPlayer(model, Shown(), 0);
  body->record = Shown();
  LookUpPoseMotions();
  KeepPoseMotionsResident();
  // A new frame for the figure, as the game's characters have every step.
  CharModel_ResetAnimation(model);
  Char_AdvanceAnimation(body, 0, kStep);
  if (model->drawSkin.sequencer && AnimSeq_HasWrapped(model->drawSkin.sequencer)) ++s.status.loops;
  DrawSkin_SetRotation(&model->drawSkin, kModelTurn[0] * kDegreesToRadians, kModelTurn[1] * kDegreesToRadians,
                       kModelTurn[2] * kDegreesToRadians);
  const int posesChanged = std::memcmp(s.poseAtPlay, s.status.pose, sizeof s.poseAtPlay) != 0;
  const int handChanged = s.stancePlaying && BattingHand(Shown()) != s.handAtPlay;
  if (EditPlayer_PreviewWantsNextMotion(Char_IsAnimDone(body), s.status.loops, posesChanged, handChanged)) {
    // A new windup or stretch starts the cycle over.
    if (s.poseAtPlay[PREVIEW_POSE_WINDUP] != s.status.pose[PREVIEW_POSE_WINDUP] ||
        s.poseAtPlay[PREVIEW_POSE_STRETCH] != s.status.pose[PREVIEW_POSE_STRETCH])
      s.status.cyclePosition = PREVIEW_CYCLE_MOTIONS - 1;
    PlayNextMotion();
  } else {
    BuildLook();
  }
  DrawSkin_UpdateMatrices(&model->drawSkin, 1);
  // The bat's matrices after the hand it is glued to.
  if (s.batCreated) Bat_Update(&s.bat, kStep);
  if (s.aimPending) {
    s.aimPending = 0;
    f32 bone[3];
    BonePosition(PREVIEW_FOCUS_BODY, bone);
    const FocusFraming& f = FramingOf(PREVIEW_FOCUS_BODY);
    for (int k = 0; k < 3; ++k) {
      s.status.camera.target[k] = bone[k] + f.target[k];
      s.status.camera.eye[k] = bone[k] + f.eye[k];
    }
  }
}

void EditPlayer_FramePreview() {
  if (!s.status.started) return;
  const OptListState* list = OptList_GetState();
  const i32 row = list && list->rows ? OptList_GetCursorRow() : -1;
  const i32 position = Shown() ? PR_GetI8(Shown(), PR_POSITION) : 0;
  const PreviewFraming* framing = EditPlayer_GetPreviewFraming(position, row);
  if (!framing) {
    SetPose(PREVIEW_POSE_BATTING, 0);
    return;
  }
  if (position == 1) {
    for (i32 p = 0; p < PREVIEW_POSES; ++p) SetPose(p, 0);
  }
  switch (framing->pose) {
    case PREVIEW_FRAME_BATTING: SetPose(PREVIEW_POSE_BATTING, 1); break;
    case PREVIEW_FRAME_WINDUP: SetPose(PREVIEW_POSE_WINDUP, 1); break;
    case PREVIEW_FRAME_STRETCH: SetPose(PREVIEW_POSE_STRETCH, 1); break;
    case PREVIEW_FRAME_CYCLE: SetPose(PREVIEW_POSE_BATTING, 0); break;
    default: break;
  }
  f32 bone[3];
  BonePosition(framing->focus, bone);
  const FocusFraming& f = FramingOf(framing->focus);
  PreviewCamera& c = s.status.camera;
  for (int k = 0; k < 3; ++k) {
    c.target[k] = EditPlayer_GlideStep(c.target[k], bone[k] + f.target[k]);
    c.eye[k] = EditPlayer_GlideStep(c.eye[k], bone[k] + f.eye[k]);
  }
}

void EditPlayer_DrawPreview(FlashRtcObject* object) {
  if (!s.status.started || !object || !object->state) return;
  f32 lo[2], hi[2];
  Flash_GetShapeCorners(object, lo, hi);
  // Movie pixels to the raster's: the movie's 640 x 480 is centred on it.
  i32 rasterW = static_cast<i32>(kScreenWidth), rasterH = static_cast<i32>(kScreenHeight);
  if (KitCamera* main = Main_GetCamera())
    if (KitRaster* r = Kit_CameraGetRaster(main)) {
      rasterW = Kit_RasterGetWidth(r);
      rasterH = Kit_RasterGetHeight(r);
    }
  const i32 x0 = static_cast<i32>(lo[0] < hi[0] ? lo[0] : hi[0]) + (rasterW - 640) / 2;
  const i32 y0 = static_cast<i32>(lo[1] < hi[1] ? lo[1] : hi[1]) + (rasterH - 480) / 2;
  i32 w = static_cast<i32>(hi[0] > lo[0] ? hi[0] - lo[0] : lo[0] - hi[0]);
  i32 h = static_cast<i32>(hi[1] > lo[1] ? hi[1] - lo[1] : lo[1] - hi[1]);
  if (w <= 0 || h <= 0) w = PREVIEW_WINDOW_WIDTH, h = PREVIEW_WINDOW_HEIGHT;
  s.window[0] = x0;
  s.window[1] = y0;
  s.window[2] = w;
  s.window[3] = h;
  DrawRecord_SubmitInsert(DrawInsert, nullptr);
}

void EditPlayer_DrawPreviewWindow(i32 x, i32 y, i32 width, i32 height) {
  if (!s.status.started) return;
  KitCamera* main = Kit_CameraGetCurrent();
  if (!main) main = Main_GetCamera();
  KitRaster* parent = main ? Kit_CameraGetRaster(main) : nullptr;
  if (!parent) return;
  // The window inside the raster only.
  const i32 pw = Kit_RasterGetWidth(parent), ph = Kit_RasterGetHeight(parent);
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  if (x + width > pw) width = pw - x;
  if (y + height > ph) height = ph - y;
  if (width <= 0 || height <= 0) return;
  // The page's camera is closed while the preview's draws: placing the
  // preview's camera opens and closes it too, which leaves no camera open,
  // so whether the page's was open is taken before anything else.
  const int mainOpen = Kit_CameraGetCurrent() == main;
  if (mainOpen) Kit_CameraEndUpdate(main);
  // The camera's rasters are windows of the main camera's.
  KitRaster* window = s.camera ? Kit_CameraGetRaster(s.camera) : nullptr;
  if (!window || Kit_RasterGetParent(window) != parent || Kit_RasterGetOffsetX(window) != x ||
      Kit_RasterGetOffsetY(window) != y || Kit_RasterGetWidth(window) != width ||
      Kit_RasterGetHeight(window) != height) {
    DestroyCamera();
    s.camera = Kit_CameraCreate();
    Kit_CameraSetFrame(s.camera, Kit_FrameCreate());
    Kit_CameraSetRaster(s.camera, Kit_RasterCreateSub(parent, x, y, width, height));
    if (KitRaster* depth = Kit_CameraGetZRaster(main))
      Kit_CameraSetZRaster(s.camera, Kit_RasterCreateSub(depth, x, y, width, height));
  }
  PlaceCamera(s.camera);
  Kit_CameraSetViewWindow(s.camera, kWindowBase * static_cast<f32>(width) / kScreenWidth,
                          kWindowBase * static_cast<f32>(height) / kScreenHeight);

  // The states the figure's draw sets, put back as they were afterwards.
  static constexpr int kSavedStates[] = {KIT_RS_CULL_MODE,  KIT_RS_ZTEST,     KIT_RS_ZWRITE,
                                         KIT_RS_SHADE_MODE, KIT_RS_VERTEX_ALPHA, KIT_RS_SRC_BLEND,
                                         KIT_RS_DEST_BLEND, KIT_RS_TEXTURE_FILTER, KIT_RS_TEXTURE_RASTER};
  constexpr int kStates = static_cast<int>(sizeof kSavedStates / sizeof kSavedStates[0]);
  KitStateValue saved[kStates] = {};
  int known[kStates] = {};
  for (int i = 0; i < kStates; ++i) known[i] = Kit_RenderStateGet(kSavedStates[i], &saved[i]);
  u32 alphaTest = 0;
  const int alphaKnown = Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &alphaTest);

  LightSet* players = LightRig_GetSet(&gLightRig, LIGHTSET_PLAYERS);
  if (players) s.savedLights = *players;
  Light_CopyLightSet(&gLightRig, &s.lights, LIGHTSET_PLAYERS);
  if (Kit_CameraBeginUpdate(s.camera)) {
    static constexpr u8 kNone[4] = {0, 0, 0, 0};
    Kit_CameraClear(s.camera, kNone, 2);  // depth only: the page stays behind
    Render_SetCameraStates();
    Kit_DmaFlush();
    Kit_DmaWait();
    PushBuf_BeginPass();
    Kit_TexCacheForgetResidency();
    PushBuf_BeginBatch();
    Light_SelectLightSet(&gLightRig, LIGHTSET_PLAYERS);
    CharModel_Draw(Model(), CHARPASS_MODEL_NEAR, 0);
    if (s.batCreated) Bat_DrawHeld(&s.bat);
    PushBuf_EndBatch();
    // The figure's parts and cells are not left to whatever the push
    // buffer draws next.
    PushBuf_SetMaterialFilter(nullptr, 0);
    PushBuf_SetLook(nullptr);
    Kit_TexCacheForgetResidency();
    PushBuf_EndPass();
    Kit_CameraEndUpdate(s.camera);
  }
  if (players) *players = s.savedLights;
  if (mainOpen) Kit_CameraBeginUpdate(main);
  for (int i = 0; i < kStates; ++i)
    if (known[i]) Kit_RenderStateSet(kSavedStates[i], saved[i]);
  if (alphaKnown) Kit_ConsoleStateSet(KIT_CONSOLE_ALPHA_TEST, alphaTest);
}

int EditPlayer_LoadingDialog(int event, int, char* text) {
  switch (event) {
    case 1:  // the box shows
      s.status.loadingCounter = PREVIEW_LOADING_FRAMES;
      break;
    case 2:  // every later frame it shows
      if (--s.status.loadingCounter <= 0) s.status.loadingCounter = PREVIEW_LOADING_FRAMES;
      if (Resource_LoadSelectableHeads(Main_GetResources())) DMV_CloseDialog();
      break;
    case 3:  // closed
      EditPlayer_StartPreview(0);
      break;
    case 4:
      if (text) EditPlayer_FormatLoadingText(s.status.loadingCounter, text, DIALOG_CUSTOM_TEXT);
      break;
    default: break;
  }
  return 0;
}
