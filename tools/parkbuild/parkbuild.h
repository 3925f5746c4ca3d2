// The ballpark builder: reads a ballpark's readable description
// (data/ballpark/<stem>.park, docs/formats/park.md) and generates its
// collision world (".bsp", docs/formats/bsp.md): ground, walls, fence,
// home-run surface, foul poles, stands, net and marker polygons, in feet
// with z up and home plate at the origin. The league builder reads the
// same description for the ballpark database's numbers, so the database
// and the geometry agree.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/types.h"

// Surface codes the generator writes (the low byte of each triangle's user word).
enum ParkSurface : u32 {
  PARK_SURFACE_DIRT = 1,
  PARK_SURFACE_GRASS = 2,
  PARK_SURFACE_BRICK = 3,
  PARK_SURFACE_FENCE = 4,
  PARK_SURFACE_PAD = 5,
  PARK_SURFACE_CROWD = 7,
  PARK_SURFACE_HOME_RUN = 8,
  PARK_SURFACE_FOUL_POLE = 9,
  PARK_SURFACE_THROW_THROUGH = 19,
};

inline constexpr int PARK_FENCE_POINTS = 8;

struct ParkMarker {
  u32 id;  // the marker's surface code (11-16, 20, 21)
  f32 x, y;
};

struct ParkOutfielder {
  i16 distance;  // feet from home plate
  i8 angle;      // degrees from the first-base line
};

struct ParkSpec {
  std::string name;
  int floorOnly = 0;   // "floor SIZE": a square floor and nothing else
  f32 floorSize = 0;
  f32 fences[PARK_FENCE_POINTS] = {};  // entry k at 90 - k x 90/7 degrees from the first-base line
  f32 walls[PARK_FENCE_POINTS] = {};
  f32 foulWallOffset = 0, foulWallHeight = 0;
  f32 backstopDistance = 60, backstopHeight = 0;
  f32 standsHeight = 0, standsDepth = 0;
  f32 netHeight = 0;
  f32 poleHeight = 0, poleWidth = 0;
  f32 infieldRadius = 0, pathWidth = 0, trackWidth = 0;
  f32 centreFieldDepth = 0;
  ParkOutfielder outfield[3] = {};  // left, centre, right fielder of the normal alignment
  f32 cellSize = 10;
  std::vector<ParkMarker> markers;
};

// The generated world: corners, triangles (material 0) and a user word per triangle.
struct ParkMesh {
  std::vector<KitV3> vertices;
  std::vector<KitTriangle> triangles;
  std::vector<u32> surfaces;
};

// Parses a ".park" text. False with "line N: ..." when it is malformed.
bool ParkBuild_Parse(const std::string& text, ParkSpec* out, std::string* error);
bool ParkBuild_ReadFile(const std::string& path, ParkSpec* out, std::string* error);
// Generates the geometry; cellSize > 0 overrides the park's ground cell
// size (the dense variant the benchmarks use). False when the corners do
// not fit the format's 65,536.
bool ParkBuild_Generate(const ParkSpec& spec, f32 cellSize, ParkMesh* out, std::string* error);
// A world holding the mesh (the caller destroys it), or the ".bsp" bytes.
KitWorld* ParkBuild_MakeWorld(const ParkMesh& mesh);
bool ParkBuild_WriteBsp(const ParkMesh& mesh, std::vector<u8>* out);
// The direction of fence point k in radians from the first-base line.
f32 ParkBuild_FenceAngle(int k);

// The ballpark's visual model for the time of day (night 0 or 1), from the
// same description as its collision world: a mesh source for the model
// compiler (docs/formats/meshsrc.md; kit units) or the compiled model.
bool ParkBuild_VisualSource(const ParkSpec& spec, int night, std::string* out, std::string* error);
bool ParkBuild_WriteVisual(const ParkSpec& spec, int night, std::vector<u8>* out, std::string* error);
// The shadow ground model: the ground's triangles (dirt and grass) in feet
// with z up, as the collision world has them.
bool ParkBuild_ShadowGroundSource(const ParkSpec& spec, std::string* out, std::string* error);
bool ParkBuild_WriteShadowGround(const ParkSpec& spec, std::vector<u8>* out, std::string* error);

// The ballpark's scenery for the time of day: the models that move during
// a game, each a model source (kitbuild dff) with a key-frame hierarchy on
// its root and an animation source (kitbuild anm) whose nodes follow the
// frames below the root depth first; the board has no animation.
enum ParkSceneryItem_ : int {
  PARK_SCENERY_SCENE = 0,  // the scene object "{day|night}01": pennants and an airship (loops all game)
  PARK_SCENERY_FLAG = 1,   // "flag": the flag beside the scoreboard (loops)
  PARK_SCENERY_HOMERUN = 2,  // "homerun": the home-run banner (played once)
  PARK_SCENERY_BOARD = 3,  // "board": the panel of the scoreboard sequence
  PARK_SCENERY_ITEMS = 4
};
struct ParkSceneryItem {
  const char* name;
  f32 duration;  // seconds of its animation; 0: none
};
extern const ParkSceneryItem kParkSceneryItems[PARK_SCENERY_ITEMS];
bool ParkBuild_ScenerySource(const ParkSpec& spec, int night, int item, std::string* model, std::string* animation,
                             std::string* error);
// The compiled files (the animation left empty for the board).
bool ParkBuild_WriteScenery(const ParkSpec& spec, int night, int item, std::vector<u8>* model,
                            std::vector<u8>* animation, std::string* error);
