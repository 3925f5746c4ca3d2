// The trophy room behind UR_TrophyRoom_Menu: a cursor over six shelves of
// the selected profile's trophies. An earned trophy can be brought to the
// camera, where it turns, and sent back. The room's renderer and the
// showcase camera read the state below every frame.
#include <cstdio>

#include "base/math.h"
#include "camera/camera.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell_scene.h"
#include "league/teamdb.h"
#include "resource/resource.h"
#include "screens/profile.h"
#include "screens/trophy.h"

const i8 kTrophyShelves[TROPHYROOM_OVERVIEW][TROPHYROOM_ROWS][TROPHYROOM_COLUMNS] = {
    {{25, 26, 27, -1}, {28, 29, 30, -1}, {31, 32, 33, -1}},  // single-game marks of a player
    {{0, 1, 2, -1}, {3, 4, 5, -1}, {6, 7, 8, -1}},           // season awards
    {{18, 16, 17, -1}, {19, -1, 20, -1}, {21, 22, 23, 24}},  // the club's year
    {{-1, 9, -1, -1}, {10, 11, 12, -1}, {13, 14, 15, -1}},   // the team's season marks
    {{34, 35, 36, -1}, {37, 38, 39, -1}, {40, 41, 42, -1}},  // single-game marks of a team
};

namespace {

constexpr f32 kMoveSeconds = 0.5f;       // shelf to camera and back
constexpr f32 kSpinDegreesPerSecond = 90.0f;
constexpr f32 kViewDistance = 3.5f;      // ft from the eye toward the shelf's point
constexpr f32 kViewEyeRise = 3.0f;       // ft: the direction is taken from above the eye

// The trophy room's screen state: set up by the menu's start; never saved.
struct TrophyRoomState {
  i32 shelf = 0, row = 0, column = 1;
  u8 out = 0;     // a trophy is away from its shelf or on its way
  u8 moving = 0;
  u8 big = 0;     // the trophy is, or is going, at the camera
  u8 active = 0;  // the shell draws the room
  f32 spin = 0.0f;
  f32 progress = 0.0f, distance = 0.0f;
  u16 pending = 0;  // the TrophyPlate_floop marker to play next, 0 none
  Vec3 views[TROPHYROOM_SHELVES] = {};
};
TrophyRoomState s;

i32 Wrap(i32 value, i32 count) { return ((value % count) + count) % count; }

i32 KindAt(i32 shelf, i32 row, i32 column) {
  if (shelf < 0 || shelf >= TROPHYROOM_OVERVIEW) return -1;
  return kTrophyShelves[shelf][row][column];
}

// Steps along the row to the next place that holds a kind; every row holds
// one, and a row has four places, so four tries always find it.
void StepColumn(i32 delta) {
  if (s.shelf == TROPHYROOM_OVERVIEW) return;
  for (i32 tries = 0; tries < TROPHYROOM_COLUMNS; ++tries) {
    s.column = Wrap(s.column + delta, TROPHYROOM_COLUMNS);
    if (KindAt(s.shelf, s.row, s.column) >= 0) return;
  }
}

// The column stays when the new row holds a kind there, else moves left to
// the nearest one.
void StepRow(i32 delta) {
  if (s.shelf == TROPHYROOM_OVERVIEW) return;
  s.row = Wrap(s.row + delta, TROPHYROOM_ROWS);
  s.column += 1;
  StepColumn(-1);
}

void StepShelf(i32 delta) {
  s.shelf = Wrap(s.shelf + delta, TROPHYROOM_SHELVES);
  if (s.shelf == TROPHYROOM_OVERVIEW) return;
  s.row += 1;
  StepRow(-1);
}

// Each shelf's view point: 3.5 ft from the eye toward the camera's preset
// point, as seen from 3 ft above the eye.
void ComputeShelfViews() {
  const Vec3* base = GameCam_GetPresetBase();
  const Vec3 centre = base ? *base : Vec3{0.0f, 0.0f, 0.0f};
  const Vec3 above{centre.x, centre.y, centre.z + kViewEyeRise};
  for (i32 i = 0; i < TROPHYROOM_SHELVES; ++i) {
    const Vec3* point = GameCam_GetPresetPoint(i);
    if (!point) {
      s.views[i] = centre;
      continue;
    }
    Vec3 d = Vec3_Sub(*point, above);
    Vec3_Normalize(&d);
    s.views[i] = Vec3_Add(centre, Vec3_Scale(d, kViewDistance));
  }
}

const u8* SelectedProfile() { return Profile_GetSelectedUser(); }

void CopyPoint(const f32* from, f32 out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = from ? from[i] : 0.0f;
}

f32 MoveDistance(i32 kind) {
  f32 from[3], to[3];
  TrophyRoom_GetMoveFrom(kind, from);
  TrophyRoom_GetMoveTo(kind, to);
  return Vec3_Distance(Vec3{from[0], from[1], from[2]}, Vec3{to[0], to[1], to[2]});
}

// Starts the trophy's way toward the flag's side: out to the camera when
// big is now set, back home when clear.
void StartMove() {
  s.distance = MoveDistance(TrophyRoom_GetSelectedKind());
  s.progress = 0.0f;
  s.moving = 1;
  s.out = 1;
  if (s.big) {
    s.pending = SYM_TR_SmallToBig;
    s.spin = 0.0f;
  } else {
    s.pending = SYM_TR_BigToSmall;
  }
}

void StartScreen() {
  Shell_SetBackgroundSceneOn(0);
  GameCam_SetMode(GAMECAM_SHOWCASE);
  TrophyRoom_SetActive(1);
  s.shelf = 0;
  s.row = 0;
  s.column = 1;
  s.spin = 0.0f;
  ComputeShelfViews();
  s.moving = s.out = s.big = 0;
  s.progress = s.distance = 0.0f;
  s.pending = SYM_TrophyPanel_In;
}

void EndScreen() {
  TrophyRoom_SetActive(0);
  Resource_UnloadTrophySet(Main_GetResources());
  GameCam_SetMode(GAMECAM_STUDIO_TOUR);
  Shell_SetBackgroundSceneOn(1);
}

// One frame of the trophy that is out: it turns, travels and, once home,
// is back on its shelf.
void StepFrame(f32 t) {
  if (!s.out) return;
  s.spin += kSpinDegreesPerSecond * t;  // a turn in four seconds
  if (s.spin > 360.0f) s.spin -= 360.0f;
  if (!s.moving) {
    if (!s.big) {
      s.out = 0;
      s.spin = 0.0f;
    }
    return;
  }
  s.progress += t * s.distance / kMoveSeconds;
  if (s.progress >= s.distance) {
    s.progress = s.distance;
    s.moving = 0;
  }
}

void* Consume() { return Screen_ReplyInt(-1); }

void* Advance() {
  const i32 kind = TrophyRoom_GetSelectedKind();
  if (!s.moving && s.shelf != TROPHYROOM_OVERVIEW && UserRec_GetAchievementLevel(SelectedProfile(), kind) > 0) {
    s.big = s.big ? 0 : 1;
    StartMove();
  }
  return Consume();
}

// Back leaves the menu unless a trophy stands at the camera: that one goes
// home first.
void* Back() {
  if (s.moving || s.shelf == TROPHYROOM_OVERVIEW) return nullptr;
  s.big = s.big ? 0 : 1;
  if (s.big) return nullptr;
  StartMove();
  return Consume();
}

void* PlayPendingTransition(const ScreenMessage& m) {
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  if (!object) return nullptr;
  if (s.pending) {
    Flash_ClipGotoFrame(object, Flash_FindMarkerFrame(nullptr, s.pending, Flash_GetClipCharacter(object)));
    Flash_SetClipPlaying(object, 1);
    s.pending = 0;
  }
  return object;
}

void* TrophyName() {
  const i32 kind = TrophyRoom_GetSelectedKind();
  return Screen_ReplyText(kind == ACHIEVEMENT_NONE ? " " : gAchievementKinds[kind].name);
}

// "Name (Team) - mm/dd/yy" for a player's trophy, "Team - mm/dd/yy" for a
// team's, a blank when the profile has not earned it.
void* TrophyStats() {
  static char text[96];
  const i32 kind = TrophyRoom_GetSelectedKind();
  const u8* record = SelectedProfile();
  const u8* team = UserRec_GetAchievementTeam(record, kind);
  const char* name = UserRec_GetAchievementName(record, kind);
  const i32 level = UserRec_GetAchievementLevel(record, kind);
  if (!team || !level) return Screen_ReplyText(" ");
  const u32 date = UserRec_GetAchievementDate(record, kind);
  const i32 month = static_cast<i32>(date % 100), day = static_cast<i32>(date / 100 % 100),
            year = static_cast<i32>(date / 10000 % 100);
  const char* teamName = reinterpret_cast<const char*>(team + TR_NAME);
  if (name)
    std::snprintf(text, sizeof text, "%s (%.16s) - %02d/%02d/%02d", name, teamName, month, day, year);
  else
    std::snprintf(text, sizeof text, "%.16s - %02d/%02d/%02d", teamName, month, day, year);
  return Screen_ReplyText(text);
}

}  // namespace

i32 TrophyRoom_GetSelectedKind() {
  const i32 kind = KindAt(s.shelf, s.row, s.column);
  return kind < 0 ? ACHIEVEMENT_NONE : kind;
}

int TrophyRoom_IsTrophyOut(i32 kind) { return kind == TrophyRoom_GetSelectedKind() && s.out ? 1 : 0; }

i32 TrophyRoom_GetShelf() { return s.shelf; }
Vec3 TrophyRoom_GetShelfView() { return s.views[s.shelf]; }
i32 TrophyRoom_GetRow() { return s.row; }
i32 TrophyRoom_GetColumn() { return s.column; }
f32 TrophyRoom_GetSpinAngle() { return s.spin; }

f32 TrophyRoom_GetMoveFraction() {
  // A trophy already where it goes has no way to travel.
  return s.distance > 0.0f ? s.progress / s.distance : 1.0f;
}

void TrophyRoom_GetMoveFrom(i32 kind, f32 out[3]) {
  const Vec3 v = TrophyRoom_GetShelfView();
  const f32 view[3] = {v.x, v.y, v.z};
  CopyPoint(s.big ? Achievement_GetShelfPlace(kind) : view, out);
}

void TrophyRoom_GetMoveTo(i32 kind, f32 out[3]) {
  const Vec3 v = TrophyRoom_GetShelfView();
  const f32 view[3] = {v.x, v.y, v.z};
  CopyPoint(s.big ? view : Achievement_GetShelfPlace(kind), out);
}

void TrophyRoom_SetActive(int flag) {
  s.active = flag ? 1 : 0;
  Shell_SetTrophyRoomOn(s.active);
}

int TrophyRoom_IsActive() { return s.active; }

void* TrophyRoom_MenuHandler(const ScreenMessage& m) {
  if (m.menu != SYM_UR_TrophyRoom_Menu) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen: StartScreen(); return nullptr;
    case SYM_endOfScreen: EndScreen(); return nullptr;
    case SYM_startOfFrame: StepFrame(m.frameTime); return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
      if (!s.out) StepColumn(m.kind == SYM_rightButton ? 1 : -1);
      return Consume();
    case SYM_downButton:
    case SYM_upButton:
      if (!s.out) StepRow(m.kind == SYM_downButton ? 1 : -1);
      return Consume();
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      // The shelf changes only once the camera has finished turning.
      if (!s.out && !GameCam_IsPresetMoving()) StepShelf(m.kind == SYM_rightTrigger ? 1 : -1);
      return Consume();
    case SYM_whiteButton:
    case SYM_blackButton: return Consume();
    case SYM_advanceButton:
    case SYM_actionButton: return Advance();
    case SYM_BackButton: return Back();
    case SYM_filmLoopInfoRequest:
      return m.object == SYM_TrophyPlate_floop ? PlayPendingTransition(m) : nullptr;
    case SYM_stringDataRequest:
      if (m.object == SYM_Trophy_field) return TrophyName();
      if (m.object == SYM_Trophystats_field) return TrophyStats();
      return nullptr;
    default: return nullptr;
  }
}
