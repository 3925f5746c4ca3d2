// User achievements and the trophy room: the table of achievement kinds,
// the recording of marks and awards into a profile's user record, and the
// trophy-room screen whose state the room's renderer and the showcase
// camera read each frame.
#pragma once

#include "base/math.h"
#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;

inline constexpr i32 ACHIEVEMENT_KIND_COUNT = 43;
inline constexpr i32 ACHIEVEMENT_NONE = 43;  // no kind: the overview shelf

// Kinds by who earns them: 0-8 season awards of a player, 9-24 season or
// career marks of a team, 25-33 single-game marks of a player, 34-42
// single-game marks of a team.
inline constexpr i32 ACHIEVEMENT_FIRST_TEAM_MARK = 9;
inline constexpr i32 ACHIEVEMENT_FIRST_PLAYER_GAME = 25;
inline constexpr i32 ACHIEVEMENT_FIRST_TEAM_GAME = 34;

// One kind: its display name, where a user record keeps it (byte offsets
// of the i16 level, the char[12] player name (0: the kind keeps no name),
// the i16 team index and the u32 date), the resource model slot of its
// trophy (32-65), and the trophy's shelf place (ft, room coordinates, z up)
// and rotation (degrees about x, y, z).
struct AchievementKind {
  const char* name;
  i16 levelOffset;
  i16 nameOffset;
  i16 teamOffset;
  i16 dateOffset;
  i8 modelSlot;
  f32 shelf[3];
  f32 rotation[3];
};
// Generated from data/screens/trophies.csv (tools/trophytable.py).
extern const AchievementKind gAchievementKinds[ACHIEVEMENT_KIND_COUNT];

// The table's columns; a kind outside 0-42 gives model slot -1 and null.
i32 Achievement_GetModelSlot(i32 kind);
const f32* Achievement_GetShelfPlace(i32 kind);
const f32* Achievement_GetRotation(i32 kind);

// ---- Recording (the callers give the kind) ----

// A single-game mark of a player (kinds 25-33) or of the player's team
// (34-42), called by the box score when a count reaches a level. Only
// level 1 with the counting flag set records, for the profile of the
// player's game side ("NO USER" too; never "CPU", never online). A mark the
// profile already holds is kept as it was; the HUD's trophy prompt is
// raised only when something was stored.
void UserRec_RecordPlayerAward(i32 kind, i32 level, const PlayerRecord* player, i32 counting);
void UserRec_RecordPlayerMark(i32 kind, i32 level, const PlayerRecord* player, i32 counting);
// A season award of a player (kinds 0-8) and a team mark (9-24), for the
// profile that controls the team; stored only above the level held.
void UserRec_RecordSeasonAward(i32 kind, i32 level, const PlayerRecord* player);
void UserRec_RecordTeamMark(i32 kind, i32 level, i32 team);
// The profile index of a game side (the pre-game record's word of side 1
// for any non-zero side, else side 0's).
i32 UserRec_GetSideUser(i32 side);
// The profile index that controls a team in the loaded season (else the
// playoffs), -1 when none.
i32 UserRec_GetTeamUser(i32 team);
// The date as achievements keep it: (year mod 100) x 10000 + day x 100 +
// month, from the console clock.
u32 UserRec_GetDate();

// ---- Reading a user record (null record or kind outside 0-42: nothing) ----

// The low byte of the kind's level (0 = not earned).
i32 UserRec_GetAchievementLevel(const u8* record, i32 kind);
// The kind's player name, at most 11 characters (a static copy the next
// call overwrites), null for kinds without a name.
const char* UserRec_GetAchievementName(const u8* record, i32 kind);
// The team record of the stored team index when it is 0-42, else null.
const u8* UserRec_GetAchievementTeam(const u8* record, i32 kind);
// The stored date (see UserRec_GetDate).
u32 UserRec_GetAchievementDate(const u8* record, i32 kind);

// ---- The trophy room ----

inline constexpr i32 TROPHYROOM_SHELVES = 6;
inline constexpr i32 TROPHYROOM_OVERVIEW = 5;  // the last shelf: no places, no cursor
inline constexpr i32 TROPHYROOM_ROWS = 3;
inline constexpr i32 TROPHYROOM_COLUMNS = 4;
// The kinds on shelves 0-4 by row and column, -1 for an empty place.
extern const i8 kTrophyShelves[TROPHYROOM_OVERVIEW][TROPHYROOM_ROWS][TROPHYROOM_COLUMNS];

// The kind at the cursor, ACHIEVEMENT_NONE on the overview shelf.
i32 TrophyRoom_GetSelectedKind();
// 1 when the kind is the selected one and it is away from its shelf.
int TrophyRoom_IsTrophyOut(i32 kind);
// The shelf (0-5; the showcase camera turns to its point) and its view
// point, where a trophy brought out stands.
i32 TrophyRoom_GetShelf();
Vec3 TrophyRoom_GetShelfView();
i32 TrophyRoom_GetRow();
i32 TrophyRoom_GetColumn();
// The turning trophy's spin (degrees) and the move's progress (0..1).
f32 TrophyRoom_GetSpinAngle();
f32 TrophyRoom_GetMoveFraction();
// The move's ends: out to the camera from the kind's shelf place to the
// shelf's view point, back home the reverse.
void TrophyRoom_GetMoveFrom(i32 kind, f32 out[3]);
void TrophyRoom_GetMoveTo(i32 kind, f32 out[3]);
// The flag that makes the shell's render slot draw the room.
void TrophyRoom_SetActive(int flag);
int TrophyRoom_IsActive();
// The UR_TrophyRoom_Menu handler: (message) -> the answer, null when the
// message is not its own or it lets the menu act.
void* TrophyRoom_MenuHandler(const ScreenMessage& message);
