// The ballpark database ("STADIUMDB.stats"), the ballpark markers and the
// ballpark collision queries: record layouts and operations.
#pragma once

#include "platform/types.h"
#include "render/render.h"

struct KitWorld;
struct KitWorldSector;
struct KitTriangle;

// ---------------------------------------------------------------------------
// StadiumRecord: one 320-byte row of "STADIUMDB.stats" (after the 12-byte
// stats header), little endian. Bytes not listed are not read.
// ---------------------------------------------------------------------------
inline constexpr u32 STADIUM_NAME = 1;             // char[65], zero-terminated
inline constexpr u32 STADIUM_NAME_SIZE = 65;
inline constexpr u32 STADIUM_PATH_SIZE = 86;       // the file stem at STADIUM_RECORD_PATH (66)
inline constexpr u32 STADIUM_NUMBER = 152;         // i32 printed after the name by the online report
inline constexpr u32 STADIUM_ROOF = 157;           // 'O' open air
inline constexpr u32 STADIUM_FACTOR = 160;         // f32 ballpark factor of the quick simulation
inline constexpr u32 STADIUM_ORIENTATION = 164;    // i8, steps of 22.5 degrees
inline constexpr u32 STADIUM_WIND_SPEED = 162;     // + month (3 April .. 10 November): mph
inline constexpr u32 STADIUM_WIND_DIRECTION = 170; // + month: steps of 22.5 degrees
inline constexpr u32 STADIUM_FENCES = 182;         // i16 x 8, feet, entry 0 on the third-base line
inline constexpr u32 STADIUM_WALLS = 198;          // i8 x 8, feet
inline constexpr u32 STADIUM_CENTRE_DEPTH = 208;   // f32 feet
inline constexpr u32 STADIUM_OUTFIELD = 212;       // 9 rows x 3 fielders x {i16 distance, i8 angle, u8}
inline constexpr u32 STADIUM_OUTFIELD_ROWS = 9;
inline constexpr u32 STADIUM_OUTFIELD_ROW_SIZE = 12;
inline constexpr i32 STADIUM_DEFAULT_ROW = 20;
static_assert(STADIUM_OUTFIELD + STADIUM_OUTFIELD_ROWS * STADIUM_OUTFIELD_ROW_SIZE == STADIUM_RECORD_SIZE);
static_assert(STADIUM_RECORD_PATH + STADIUM_PATH_SIZE == STADIUM_NUMBER);
static_assert(STADIUM_NAME + STADIUM_NAME_SIZE == STADIUM_RECORD_PATH);
static_assert(sizeof(StadiumRecord) == STADIUM_RECORD_SIZE);

// Reads the whole entry "STADIUMDB.stats" of the open statistics archive
// into a game-heap block ("StadiumDB"). A missing entry, or a header whose
// count does not fit the entry, is refused through Err_Error and leaves no
// database (every lookup then answers null).
void Stadium_LoadDB(int archive);
// The same over a table already in memory (the block stays in use; the
// last byte of every row's name and stem is made a terminator). -> 1, 0
// (no database) when the header's count does not fit.
int Stadium_LoadDBFromMemory(u8* block, u32 size);
// Row index; -1 gives row 20; any other index outside the rows reads row 0.
// Null when no database is loaded.
const StadiumRecord* Stadium_GetRecord(i32 index);
i32 Stadium_GetCount();
// The team's home ballpark: the signed byte 8 of its team record.
i32 Stadium_GetTeamStadiumIndex(i32 team);
const StadiumRecord* Stadium_GetTeamRecord(i32 team);
// Field readers of a record.
const char* Stadium_GetName(const StadiumRecord* record);
const char* Stadium_GetPath(const StadiumRecord* record);
i32 Stadium_GetFenceDistance(const StadiumRecord* record, i32 k);  // k 0-7
i32 Stadium_GetWallHeight(const StadiumRecord* record, i32 k);
f32 Stadium_GetCentreFieldDepth(const StadiumRecord* record);
// A fielder's default spot of an outfield alignment (row 0-8; fielder 0
// left, 1 centre, 2 right): (d cos a, d sin a, 0), the centre fielder's 45
// degrees shaded to 44 for a left-handed batter and 46 otherwise.
void Stadium_GetOutfieldSpot(const StadiumRecord* record, i32 row, i32 fielder, int batterBatsLeft, f32 out[3]);
// Forgets the loaded database (tests; the game never frees it).
void Stadium_ForgetDB();

// ---------------------------------------------------------------------------
// Markers: 18 named spots of the ballpark, placed on the marker polygons of
// the collision world at every game set-up.
// ---------------------------------------------------------------------------
inline constexpr int STADIUM_MARKER_COUNT = 18;
struct StadiumMarker {
  char name[32];
  u32 id;              // the surface code of the marker's polygons
  f32 defaultPos[3];   // feet
  u32 found;           // 1 when the loaded ballpark has a polygon with the id
  f32 pos[3];          // the live position
};
static_assert(sizeof(StadiumMarker) == 64);
enum StadiumMarkerIndex : int {
  STADIUM_MARKER_BENCH_HOMELEFT = 0,
  STADIUM_MARKER_BENCH_HOMERIGHT = 1,
  STADIUM_MARKER_BENCH_AWAYLEFT = 2,
  STADIUM_MARKER_BENCH_AWAYRIGHT = 3,
  STADIUM_MARKER_ONDECK_HOME = 4,
  STADIUM_MARKER_ONDECK_AWAY = 5,
  STADIUM_MARKER_DUGOUTSTEPS_HOME = 6,
  STADIUM_MARKER_DUGOUTSTEPS_AWAY = 7,
  STADIUM_MARKER_CAM_CENTERFIELD = 15,
};

// Visits the ballpark's collision world (the resource manager's) at game
// set-up: keeps its sector and user data for the queries and places the
// markers. Without a world the markers keep their defaults.
void Stadium_InitWorld();
// The same for a given world (tests, benchmarks); null forgets the sector.
void Stadium_InitWorldFrom(KitWorld* world);
void Stadium_InitSector(KitWorldSector* sector);
void Stadium_PlaceMarkers(KitWorldSector* sector);
// The marker's live position (only the low byte of the argument is used).
const f32* Stadium_GetMarkerPosition(i32 marker);
const StadiumMarker* Stadium_GetMarker(i32 marker);

// ---------------------------------------------------------------------------
// Collision queries (feet, z up).
// ---------------------------------------------------------------------------
enum StadiumSurface : u8 {
  STADIUM_SURFACE_NULL = 0,
  STADIUM_SURFACE_DIRT = 1,
  STADIUM_SURFACE_GRASS = 2,
  STADIUM_SURFACE_BRICK = 3,
  STADIUM_SURFACE_FENCE = 4,
  STADIUM_SURFACE_PAD = 5,
  STADIUM_SURFACE_IVY = 6,
  STADIUM_SURFACE_CROWD = 7,
  STADIUM_SURFACE_HOME_RUN = 8,
  STADIUM_SURFACE_FOUL_POLE = 9,
  STADIUM_SURFACE_CAMERA = 10,
  STADIUM_SURFACE_SHADOW = 18,
  STADIUM_SURFACE_THROW_THROUGH = 19,
  STADIUM_SURFACE_DUGOUT_STEPS_HOME = 20,
  STADIUM_SURFACE_DUGOUT_STEPS_AWAY = 21,
  STADIUM_SURFACE_AUDIO_FIRST = 30,
  STADIUM_SURFACE_AUDIO_LAST = 41,
};
inline constexpr int STADIUM_SURFACE_COUNT = 70;
struct StadiumSurfaceInfo {
  f32 friction;     // share of the sliding speed a bounce removes
  f32 restitution;  // scales the rebound
  char name[32];
};
const StadiumSurfaceInfo* Stadium_GetSurfaceInfo(u8 surface);  // code 70 and above read row 0

inline constexpr f32 STADIUM_BALL_RADIUS = 0.12102417f;
inline constexpr f32 STADIUM_WALL_RAY_LENGTH = 600.0f;

struct StadiumQuery {
  u8 mode;  // 0 nearest, 1 farthest
  u32 skipCamera;
  u32 skipGround;
  u32 skipObjects;
  f32 best;
  u8 surface;
  f32 normal[3];
  f32 corner[3][3];
};
struct StadiumWallHit {
  f32 distance;
  u8 surface;
  f32 normal[3];
  f32 top;
};

void Stadium_InitCollisionQuery(StadiumQuery* query, u8 mode, u32 skipCamera, u32 skipGround, u32 skipObjects);
// The surface code of a polygon of the collision sector (0 without one).
u8 Stadium_GetTriangleSurface(i32 polygon);
void Stadium_CastWallRay(const f32 position[3], StadiumWallHit* out, f32 heading);
f32 Stadium_GetGroundHeight(const f32 position[2], u8* surface);
void Stadium_GetGroundNormal(const f32 position[2], f32 normal[3], u8* surface);
void Stadium_QuerySphere(const f32 centre[3], StadiumQuery* query, f32 radius);
// Line query over the collision world with the common callback.
void Stadium_QueryLine(const f32 from[3], const f32 to[3], StadiumQuery* query);
int Stadium_IsPathBlocked(const f32 from[3], const f32 to[3]);

// ---------------------------------------------------------------------------
// The ball and the players against the ballpark.
// ---------------------------------------------------------------------------
struct Ball;
struct Player;
// A wall ray along the game ball's flight, from 10 ft behind it and 2 ft
// above the ground under it (the crowd's reaction finds the wall it flies
// toward).
void Stadium_CastWallRayBehindBall(StadiumWallHit* out);
// Keeps a fielder 2.5 ft out of the walls: pushes his character out along
// up to 16 wall rays and records how hard he ran into the wall (the
// fielder part's wall contact and normal).
void Stadium_PushPlayerOffWalls(Player* player);
// The game ball's ballpark check, once a step after the ball moved: its
// bounce and, on the first contact of a batted ball, the call (fair, foul,
// home run); the ground-rule double, the ball below the field and the
// rolling foul.
void Stadium_UpdateBallCollision(Ball* ball);
// Home run: the runners' award, then play state 20.
void Stadium_CallHomeRun();
// Ground-rule double: two bases, play state 21, event 48.
void Stadium_CallGroundRuleDouble();
